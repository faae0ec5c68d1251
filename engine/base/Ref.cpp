/*
 * Deletes objects when their count reaches zero, and lets a release be put off by queueing it in
 * the one current pool.
 */
#include "engine/base/Ref.h"

#include <algorithm>
#include <cassert>
#include <cstdio>

namespace eng {

namespace {
AutoreleasePool* g_pool = nullptr;
}

Ref::~Ref() = default;

void Ref::release()
{
    assert(m_refs > 0);
    if (--m_refs == 0) delete this;
}

Ref* Ref::autorelease()
{
    if (g_pool) {
        g_pool->add(this);
    } else {
        // No pool: nobody would ever drop this reference, so say so loudly in
        // debug builds instead of leaking silently.
        std::fprintf(stderr, "engine: autorelease() with no pool\n");
        assert(false && "autorelease without a pool");
    }
    return this;
}

AutoreleasePool::~AutoreleasePool()
{
    // Draining comes before the pool is unset, so objects autoreleased by destructors on the way
    // still find it if it is current.
    drain();
    if (g_pool == this) g_pool = nullptr;
}

void AutoreleasePool::drain()
{
    while (!m_objects.empty()) {
        // The queue is swapped out first because a release may queue more objects, and growing the
        // vector being walked would invalidate the loop. The outer loop picks up those newcomers.
        std::vector<Ref*> batch;
        batch.swap(m_objects);
        for (Ref* r : batch)
            r->release();
    }
}

bool AutoreleasePool::contains(const Ref* r) const
{
    return std::find(m_objects.begin(), m_objects.end(), r) != m_objects.end();
}

AutoreleasePool* AutoreleasePool::current()
{
    return g_pool;
}
void AutoreleasePool::setCurrent(AutoreleasePool* pool)
{
    g_pool = pool;
}

} // namespace eng

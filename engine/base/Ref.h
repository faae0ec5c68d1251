#pragma once
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

/// Intrusive reference count. A new object starts with one reference owned by
/// whoever called `new`; `autorelease()` hands that reference to the current
/// pool, which drops it when it is drained at the end of the frame.
class Ref {
public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++m_refs; }
    /// Drops one reference; deletes the object when none is left.
    void release();
    /// Queues one release for the next pool drain. Returns this for chaining.
    Ref* autorelease();
    uint32_t referenceCount() const { return m_refs; }

private:
    uint32_t m_refs = 1;
};

/// Owning smart pointer over a Ref: retains on copy, releases on destruction.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_p(p)
    {
        if (m_p) m_p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr()
    {
        if (m_p) m_p->release();
    }
    RefPtr& operator=(RefPtr o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    bool operator==(const RefPtr& o) const { return m_p == o.m_p; }
    bool operator==(const T* o) const { return m_p == o; }

    /// Takes over a reference the caller already owns (no extra retain).
    static RefPtr adopt(T* p)
    {
        RefPtr r;
        r.m_p = p;
        return r;
    }

private:
    T* m_p = nullptr;
};

/// The pool of pending releases. There is one per engine context; the
/// director drains it after every frame.
class AutoreleasePool {
public:
    ~AutoreleasePool();
    void add(Ref* r) { m_objects.push_back(r); }
    /// Releases everything queued so far (objects queued while draining are
    /// released too).
    void drain();
    size_t size() const { return m_objects.size(); }
    bool contains(const Ref* r) const;

    static AutoreleasePool* current();
    static void setCurrent(AutoreleasePool* pool);

private:
    std::vector<Ref*> m_objects;
};

} // namespace eng

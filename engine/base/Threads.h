#pragma once

// Whether the engine may start threads of its own. A web build without
// thread support (or any build with MAREL_NO_THREADS) has none: work the
// engine would hand to a worker is then done on the calling thread, and
// locks guard nothing.
#if defined(MAREL_NO_THREADS) || (defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__))
#define MAREL_THREADS 0
#else
#define MAREL_THREADS 1
#endif

#if MAREL_THREADS
#include <mutex>
#include <thread>
#endif

namespace eng {

#if MAREL_THREADS
using Mutex = std::mutex;
using ThreadId = std::thread::id;
inline ThreadId currentThread()
{
    return std::this_thread::get_id();
}
#else
/// One thread only: nothing to guard.
struct Mutex {
    void lock() {}
    void unlock() {}
    bool try_lock() { return true; }
};
/// One thread only: every id is the same.
struct ThreadId {
    bool operator==(const ThreadId&) const = default;
};
inline ThreadId currentThread()
{
    return {};
}
#endif

/// std::lock_guard for the mutex above (which may be the one-thread kind).
template <class M> class LockGuard {
public:
    explicit LockGuard(M& m) : m_mutex(m) { m_mutex.lock(); }
    ~LockGuard() { m_mutex.unlock(); }
    LockGuard(const LockGuard&) = delete;
    LockGuard& operator=(const LockGuard&) = delete;

private:
    M& m_mutex;
};

} // namespace eng

#include "engine/base/Log.h"

#include "engine/base/Threads.h"
#include "engine/base/Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <vector>

namespace eng {

namespace {
// Any thread may log; the trace takes its own lock.
std::atomic<Trace*> g_trace{nullptr};
std::atomic<bool> g_stderr{true};

// The sink is swapped under the lock and called outside it, so a slow sink
// never holds up a thread replacing it. Never destroyed: a line logged while
// the process exits still finds it.
struct SinkSlot {
    Mutex mutex;
    std::shared_ptr<const LogSink> sink; ///< null: the default
};
SinkSlot& sinkSlot()
{
    static auto* slot = new SinkSlot();
    return *slot;
}

std::shared_ptr<const LogSink> currentSink()
{
    SinkSlot& slot = sinkSlot();
    LockGuard<Mutex> lock(slot.mutex);
    return slot.sink;
}

std::string vformat(const char* fmt, va_list ap)
{
    // Measuring uses up the list it is given, so it runs on a copy and `ap` is still fresh for the
    // second pass.
    va_list copy;
    va_copy(copy, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    // One byte more than the text, for the terminator: "abc" gives n = 3 and a buffer of 4.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt, ap);
    return std::string(buf.data(), static_cast<size_t>(n));
}
} // namespace

std::string format(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    return s;
}

void stderrLogSink(const char* line)
{
    if (g_stderr.load()) std::fprintf(stderr, "%s\n", line); // one call: lines never interleave
}

void logLine(const std::string& text)
{
    if (std::shared_ptr<const LogSink> sink = currentSink()) {
        (*sink)(text.c_str());
    } else {
        stderrLogSink(text.c_str());
    }
    if (Trace* trace = g_trace.load()) trace->emit("log", {{"text", text}});
}

void log(const char* fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    logLine(s);
}

void setLogSink(LogSink sink)
{
    auto next = sink ? std::make_shared<const LogSink>(std::move(sink)) : nullptr;
    SinkSlot& slot = sinkSlot();
    LockGuard<Mutex> lock(slot.mutex);
    slot.sink.swap(next); // the old sink goes outside the lock
}

void setLogTrace(Trace* trace)
{
    g_trace.store(trace);
}
void setLogToStderr(bool on)
{
    g_stderr.store(on);
}

} // namespace eng

/*
 * Turns printf-style calls into one finished string, then hands it to stderr and to the attached
 * trace, either of which may be off. Both switches are atomics, so one thread may log while
 * another changes them.
 */
#include "engine/base/Log.h"

#include "engine/base/Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {

namespace {
// Any thread may log; the trace takes its own lock.
std::atomic<Trace*> g_trace{nullptr};
std::atomic<bool> g_stderr{true};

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

void logLine(const std::string& text)
{
    if (g_stderr.load()) std::fprintf(stderr, "%s\n", text.c_str()); // one call: lines never interleave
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

void setLogTrace(Trace* trace)
{
    g_trace.store(trace);
}
void setLogToStderr(bool on)
{
    g_stderr.store(on);
}

} // namespace eng

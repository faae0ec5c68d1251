#pragma once
#include <string>

namespace eng {

class Trace;

/// printf-style debug line to stderr (and to the trace, as a "log" event,
/// when one is attached). Lines never end with a newline of their own. Safe
/// to call from any thread.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& text);

/// printf-style formatting into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// The trace that log lines are copied to (null: none). Set by the host.
void setLogTrace(Trace* trace);
/// Silences the stderr copy (tests keep stderr for failures only).
void setLogToStderr(bool on);

} // namespace eng

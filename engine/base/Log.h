#pragma once
#include <functional>
#include <string>

namespace eng {

class Trace;

/// printf-style debug line, handed to the log sink (and copied to the trace,
/// as a "log" event, when one is attached). Lines never end with a newline of
/// their own. Safe to call from any thread.
void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logLine(const std::string& text);

/// printf-style formatting into a std::string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

/// Where every log line is written: a host may send them elsewhere (the
/// system log on Android). Called with the whole line, no newline, on the
/// thread that logged, possibly several threads at once. The trace copy is
/// made whatever the sink.
using LogSink = std::function<void(const char* line)>;
/// Replaces the sink; an empty one restores the default. Lines logged while
/// the sink is being replaced go to the old or the new one, each line whole.
void setLogSink(LogSink sink);
/// The default sink: the line to stderr, unless `setLogToStderr(false)`.
void stderrLogSink(const char* line);

/// The trace that log lines are copied to (null: none). Set by the host.
void setLogTrace(Trace* trace);
/// Silences the default sink (tests keep stderr for failures only).
void setLogToStderr(bool on);

} // namespace eng

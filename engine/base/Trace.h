#pragma once
#include "engine/base/Threads.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

/// One observable event: what happened (`ev`) plus named fields, stamped with
/// the virtual time at which it happened. Written as one JSON object a line.
struct TraceEvent {
    using Value = std::variant<std::string, int64_t, double, bool>;
    double t = 0;
    std::string ev;
    std::vector<std::pair<std::string, Value>> fields;

    const Value* find(std::string_view key) const;
    std::string str(std::string_view key) const; ///< "" when absent or not a string
    int64_t integer(std::string_view key) const; ///< 0 when absent or not an integer
    bool flag(std::string_view key) const;       ///< false when absent
    double number(std::string_view key) const;   ///< integers widen; 0 when absent
    std::string toJson() const;
};

/// Collects trace events; optionally streams them to a file as they happen.
/// The clock is whatever the host says (the headless host's virtual time).
///
/// Any thread may emit (the host bridge may be called from the host's own
/// threads): events are appended and written whole, one at a time. The clock
/// belongs to the thread that set it; an event from another thread carries
/// the time last read on that thread.
class Trace {
public:
    using Field = std::pair<std::string, TraceEvent::Value>;

    /// Called on the engine's thread, which then owns the clock.
    void setClock(std::function<double()> clock);
    double now() const;

    void emit(std::string ev, std::vector<Field> fields = {});

    /// Streams every later event to `path` (truncates). Each event goes to
    /// the file whole as it happens (nothing waits in a buffer, so a process
    /// that dies keeps every event up to its end). False when the file cannot
    /// be opened, with the reason in `fileError()`.
    bool openFile(const std::string& path);
    /// Closes the file; false when it failed to take every event.
    bool closeFile();
    /// Why the trace file could not be opened or written ("" while it takes
    /// everything). The first failure sticks; later events are not written.
    std::string fileError() const;

    /// The events so far. The reference is for the engine's thread while no
    /// other thread emits (tests, after joining); `snapshot()` is a copy taken
    /// under the lock.
    const std::vector<TraceEvent>& events() const { return m_events; }
    std::vector<TraceEvent> snapshot() const;
    void clear();
    /// Keeping events in memory costs a little per event; long demo runs that
    /// only stream to a file can turn it off.
    void setKeepInMemory(bool keep);

    ~Trace();

private:
    void writeLine(const std::string& line);
    mutable Mutex m_mutex;
    std::function<double()> m_clock;
    ThreadId m_clockThread;
    mutable std::atomic<double> m_lastTime{0};
    std::vector<TraceEvent> m_events;
    int m_fd = -1;
    std::string m_fileError;
    bool m_keep = true;
};

std::string jsonEscape(std::string_view s);

} // namespace eng

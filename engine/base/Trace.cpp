/*
 * Turns named events into JSON lines, writes them to a file descriptor and can also keep them in
 * memory. An event is stamped with the clock, then under one mutex serialised, written and stored,
 * so lines from several threads never mix. The typed getters look a field up by name and fall back
 * to an empty or zero value. A write failure closes the file and its reason is kept until the next
 * open, while collection in memory goes on.
 */
#include "engine/base/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace eng {

std::string jsonEscape(std::string_view s)
{
    std::string out;
    out.reserve(s.size() + 2);
    // Unsigned matters: where char is signed, UTF-8 bytes such as 0xC3 would be negative, pass the
    // `< 0x20` test and be escaped instead of copied through.
    for (unsigned char ch : s) {
        switch (ch) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (ch < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", ch);
                out += buf;
            } else {
                out += static_cast<char>(ch);
            }
        }
    }
    return out;
}

const TraceEvent::Value* TraceEvent::find(std::string_view key) const
{
    // With duplicate keys the first one wins, though `toJson` writes them all. The pointer aims
    // into `fields`, so changing that vector can invalidate it.
    for (const auto& [k, v] : fields)
        if (k == key) return &v;
    return nullptr;
}

std::string TraceEvent::str(std::string_view key) const
{
    const Value* v = find(key);
    if (v && std::holds_alternative<std::string>(*v)) return std::get<std::string>(*v);
    return {};
}

int64_t TraceEvent::integer(std::string_view key) const
{
    const Value* v = find(key);
    if (v && std::holds_alternative<int64_t>(*v)) return std::get<int64_t>(*v);
    return 0;
}

bool TraceEvent::flag(std::string_view key) const
{
    const Value* v = find(key);
    return v && std::holds_alternative<bool>(*v) && std::get<bool>(*v);
}

double TraceEvent::number(std::string_view key) const
{
    const Value* v = find(key);
    if (!v) return 0;
    if (std::holds_alternative<double>(*v)) return std::get<double>(*v);
    if (std::holds_alternative<int64_t>(*v)) return static_cast<double>(std::get<int64_t>(*v));
    return 0;
}

std::string TraceEvent::toJson() const
{
    char tbuf[32];
    std::snprintf(tbuf, sizeof tbuf, "%.2f", t);
    std::string out = std::string("{\"t\":") + tbuf + ",\"ev\":\"" + jsonEscape(ev) + "\"";
    for (const auto& [k, v] : fields) {
        out += ",\"" + jsonEscape(k) + "\":";
        if (std::holds_alternative<std::string>(v)) {
            out += "\"" + jsonEscape(std::get<std::string>(v)) + "\"";
        } else if (std::holds_alternative<int64_t>(v)) {
            out += std::to_string(std::get<int64_t>(v));
        } else if (std::holds_alternative<double>(v)) {
            char buf[32];
            // Six significant digits: 1234567.0 is written as 1.23457e+06, so the file can be less
            // exact than the event in memory.
            std::snprintf(buf, sizeof buf, "%g", std::get<double>(v));
            out += buf;
        } else {
            out += std::get<bool>(v) ? "true" : "false";
        }
    }
    out += "}";
    return out;
}

void Trace::setClock(std::function<double()> clock)
{
    LockGuard<Mutex> lock(m_mutex);
    m_clock = std::move(clock);
    m_clockThread = currentThread();
}

double Trace::now() const
{
    // The clock reads state of the engine's thread; other threads take the
    // time it last showed.
    if (currentThread() == m_clockThread && m_clock) {
        const double t = m_clock();
        m_lastTime.store(t, std::memory_order_relaxed);
        return t;
    }
    // Zero until the clock's own thread has read it once.
    return m_lastTime.load(std::memory_order_relaxed);
}

void Trace::emit(std::string ev, std::vector<Field> fields)
{
    // Stamped before the lock is taken, so events from different threads may be stored slightly
    // out of time order.
    TraceEvent e{now(), std::move(ev), std::move(fields)};
    std::string line;
    LockGuard<Mutex> lock(m_mutex);
    if (m_fd >= 0) {
        line = e.toJson();
        line += '\n';
        writeLine(line);
    }
    // Must come after the write, since the move empties `e`. An event whose write failed is still
    // kept here.
    if (m_keep) m_events.push_back(std::move(e));
}

std::vector<TraceEvent> Trace::snapshot() const
{
    LockGuard<Mutex> lock(m_mutex);
    return m_events;
}

void Trace::clear()
{
    LockGuard<Mutex> lock(m_mutex);
    m_events.clear();
}

void Trace::setKeepInMemory(bool keep)
{
    LockGuard<Mutex> lock(m_mutex);
    m_keep = keep;
}

// Called with the lock held. One write a line: a short trace costs a system
// call per event, and no event is ever lost in a buffer.
void Trace::writeLine(const std::string& line)
{
    size_t done = 0;
    while (done < line.size()) {
        // A write may take only part: if 60 of 100 bytes go out, the next pass sends the remaining
        // 40 from offset 60.
        ssize_t n = ::write(m_fd, line.data() + done, line.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The reason is read before `close`, which may overwrite errno.
            m_fileError = n < 0 ? std::strerror(errno) : "the file takes no more";
            ::close(m_fd);
            m_fd = -1;
            return;
        }
        done += size_t(n);
    }
}

bool Trace::openFile(const std::string& path)
{
    LockGuard<Mutex> lock(m_mutex);
    if (m_fd >= 0) ::close(m_fd);
    m_fileError.clear();
    m_fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOCTTY | O_CLOEXEC, 0644);
    if (m_fd < 0) m_fileError = std::strerror(errno);
    return m_fd >= 0;
}

bool Trace::closeFile()
{
    LockGuard<Mutex> lock(m_mutex);
    // After a failed write the descriptor is already -1, so nothing is closed twice and the
    // earlier reason still makes the result false.
    if (m_fd >= 0 && ::close(m_fd) != 0 && m_fileError.empty()) m_fileError = std::strerror(errno);
    m_fd = -1;
    return m_fileError.empty();
}

std::string Trace::fileError() const
{
    LockGuard<Mutex> lock(m_mutex);
    return m_fileError;
}

Trace::~Trace()
{
    closeFile();
}

} // namespace eng

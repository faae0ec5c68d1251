#pragma once
// Reads a trace written by `marel --trace`: one JSON object a line, each with
// the virtual time "t" and the kind "ev".
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

struct TraceEvent { // NOLINT(bugprone-exception-escape): copying a JSON value may allocate
    double t = 0;
    std::string ev;
    nlohmann::json fields; ///< the whole line

    /// The field as text: strings as they are, other values as JSON; empty
    /// when the line has no such field.
    std::string text(const std::string& key) const;
};

class TraceReader {
public:
    /// False, with `error` naming the line, when the file cannot be read or a
    /// line is not a JSON object with a number "t" and a string "ev".
    bool read(const std::string& path, std::string& error);

    const std::vector<TraceEvent>& events() const { return m_events; }
    /// Every event of kind `ev`.
    std::vector<TraceEvent> of(const std::string& ev) const;
    /// Times of the events of kind `ev` whose `key` reads `value`.
    std::vector<double> times(const std::string& ev, const std::string& key, const std::string& value) const;

private:
    std::vector<TraceEvent> m_events;
};

} // namespace e2e

/*
 * Loads a trace into memory line by line and answers queries by scanning it. A query sees what the
 * last read() stored, in file order. times() compares through text(), so a number or boolean
 * matches by its JSON spelling.
 */
#include "tests/e2e/TraceReader.h"

#include <fstream>

namespace e2e {

std::string TraceEvent::text(const std::string& key) const
{
    auto it = fields.find(key);
    if (it == fields.end()) return {};
    // A string comes back without its quotes, while dump() turns the number 7 into "7" and false
    // into "false".
    return it->is_string() ? it->get<std::string>() : it->dump();
}

bool TraceReader::read(const std::string& path, std::string& error)
{
    // Clearing first lets one reader be reused without mixing two traces.
    m_events.clear();
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    int lineNo = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNo;
        TraceEvent e;
        // The false turns exceptions off: broken JSON or a blank line gives a discarded value,
        // which the check below reports with its line number.
        e.fields = nlohmann::json::parse(line, nullptr, false);
        const auto t = e.fields.is_object() ? e.fields.find("t") : e.fields.end();
        const auto ev = e.fields.is_object() ? e.fields.find("ev") : e.fields.end();
        if (e.fields.is_discarded() || !e.fields.is_object() || t == e.fields.end() || !t->is_number() ||
            ev == e.fields.end() || !ev->is_string()) {
            error = path + " line " + std::to_string(lineNo) + " is not a trace event: " + line.substr(0, 120);
            return false;
        }
        e.t = t->get<double>();
        e.ev = ev->get<std::string>();
        m_events.push_back(std::move(e));
    }
    return true;
}

std::vector<TraceEvent> TraceReader::of(const std::string& ev) const
{
    std::vector<TraceEvent> out;
    for (const TraceEvent& e : m_events)
        if (e.ev == ev) out.push_back(e);
    return out;
}

std::vector<double> TraceReader::times(const std::string& ev, const std::string& key, const std::string& value) const
{
    std::vector<double> out;
    for (const TraceEvent& e : m_events)
        if (e.ev == ev && e.fields.contains(key) && e.text(key) == value) out.push_back(e.t);
    return out;
}

} // namespace e2e

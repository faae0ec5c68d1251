/*
 * Turns the text of an input script into a list of events sorted by time. Each line is stripped of
 * its comment, split into words and checked in order: time, command, then the arguments of that
 * command. The first line that fails a check ends the parse with a message that quotes it.
 */
#include "engine/platform/headless/Script.h"

#include "engine/base/Number.h"
#include "engine/director/EventDispatcher.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace eng {

namespace {
// Design coordinates well off any screen still make sense (a drag past the
// edge); beyond this they are typing mistakes, and beyond float range they
// would turn into infinities.
constexpr double kMaxCoordinate = 1e6;
// Error messages repeat at most this much of a bad line.
constexpr size_t kMaxQuoted = 80;

// A line of 200 characters comes back as its first 80 in quotes, with the dots outside the closing
// quote to show the cut.
std::string shortQuote(const std::string& text)
{
    if (text.size() <= kMaxQuoted) return "\"" + text + "\"";
    return "\"" + text.substr(0, kMaxQuoted) + "\"...";
}

// Leaves `out` untouched when `s` is not a number.
bool readNumber(const std::string& s, double& out)
{
    auto v = parseNumber<double>(s);
    if (v) out = *v;
    return v.has_value();
}
} // namespace

bool parseScript(const std::string& text, std::vector<ScriptEvent>& out, std::string& error)
{
    // After a failure `out` holds the events of the lines before the bad one, still in file order,
    // so callers must go by the return value.
    out.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Without a '#', find() gives npos and substr() takes the whole line. `raw` is kept whole
        // for the error message.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        // Blank and comment-only lines make no event but have been counted, so reported line
        // numbers match the text.
        if (w.empty()) continue;
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(lineNo) + ": " + why + ": " + shortQuote(raw);
            return false;
        };
        ScriptEvent ev;
        ev.line = lineNo;
        if (!readNumber(w[0], ev.time) || ev.time < 0) return fail("bad time");
        if (w.size() < 2) return fail("missing command");
        const std::string& cmd = w[1];
        if (cmd == "tap" || cmd == "down" || cmd == "move" || cmd == "up") {
            ev.kind = cmd == "tap"    ? ScriptEvent::Kind::Tap
                      : cmd == "down" ? ScriptEvent::Kind::Down
                      : cmd == "move" ? ScriptEvent::Kind::Move
                                      : ScriptEvent::Kind::Up;
            double x, y;
            // The word count is checked first because w[2] and w[3] are read next.
            if (w.size() != 4) return fail("expected x and y");
            if (!readNumber(w[2], x) || !readNumber(w[3], y)) return fail("bad coordinate");
            if (std::abs(x) > kMaxCoordinate || std::abs(y) > kMaxCoordinate) return fail("coordinate out of range");
            ev.point = {float(x), float(y)};
        } else if (cmd == "key") {
            ev.kind = ScriptEvent::Kind::Key;
            if (w.size() != 3) return fail("expected one key");
            if (w[2] == "back") {
                ev.key = kKeyBack;
            } else {
                double code;
                // Read as a double so that 1.5 is refused (its floor is 1) instead of being cut to
                // 1, and range-checked before the cast to int.
                if (!readNumber(w[2], code) || code != std::floor(code) || code < 0 || code > 100000)
                    return fail("bad key code");
                ev.key = int(code);
            }
        } else if (cmd == "background" || cmd == "foreground") {
            if (w.size() != 2) return fail("unexpected words after " + cmd);
            ev.kind = cmd == "background" ? ScriptEvent::Kind::Background : ScriptEvent::Kind::Foreground;
        } else {
            return fail("unknown command " + shortQuote(cmd));
        }
        out.push_back(ev);
    }
    // Lines may come in any time order. The sort is stable, so a "down" and an "up" at the same
    // time stay in the order written.
    std::stable_sort(out.begin(), out.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.time < b.time; });
    return true;
}

} // namespace eng

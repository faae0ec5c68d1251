// The input script parser: any text either parses into events with sane
// times and coordinates, or is refused with a short message.
#include "engine/platform/headless/Script.h"
#include "tools/fuzz/FuzzTarget.h"

#include <cmath>
#include <string>
#include <vector>

MAREL_FUZZ_TARGET(script)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<eng::ScriptEvent> events;
    std::string error;
    if (!eng::parseScript(text, events, error)) {
        MAREL_FUZZ_CHECK(!error.empty());
        MAREL_FUZZ_CHECK(error.size() < 300); // quotes at most 80 characters of the line
        return 0;
    }
    double last = 0;
    for (const eng::ScriptEvent& e : events) {
        MAREL_FUZZ_CHECK(std::isfinite(e.time) && e.time >= last);
        MAREL_FUZZ_CHECK(std::isfinite(e.point.x) && std::isfinite(e.point.y));
        last = e.time;
    }
    return 0;
}

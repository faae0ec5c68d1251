// The settings file parser: any bytes either parse or are refused, and what
// parses writes back to the same values.
#include "engine/storage/Settings.h"
#include "tools/fuzz/FuzzTarget.h"

#include <map>
#include <string>

MAREL_FUZZ_TARGET(settings)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, int32_t> values;
    if (!eng::Settings::parse(text, values)) return 0;
    std::map<std::string, int32_t> again;
    MAREL_FUZZ_CHECK(eng::Settings::parse(eng::Settings::serialize(values), again));
    MAREL_FUZZ_CHECK(again == values);
    return 0;
}

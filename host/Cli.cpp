#include "host/Cli.h"

#include "host/Game.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace game {

namespace {
constexpr double kMaxSeconds = 24 * 3600;
constexpr int kMaxWindow = 8192;

bool toDouble(const std::string& s, double& v)
{
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(v);
}

bool toUnsigned(const std::string& s, unsigned long long& v)
{
    if (s.empty() || s[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtoull(s.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}
} // namespace

const char* cliUsage()
{
    return "usage: marel [--headless] [--seconds S] [--script FILE] [--trace FILE]\n"
           "             [--screenshot T:FILE.png]... [--size WxH] [--seed N]\n"
           "             [--data-dir DIR] [--start SCENE]\n";
}

bool parseCli(const std::vector<std::string>& args, CliOptions& o, std::string& error)
{
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            if (!toDouble(v, o.seconds) || o.seconds < 0 || o.seconds > kMaxSeconds) {
                error = "bad value for --seconds: \"" + v + "\"";
                return false;
            }
        } else if (a == "--script") {
            if (!value(o.script)) return false;
        } else if (a == "--trace") {
            if (!value(o.trace)) return false;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            auto colon = v.find(':');
            double t = 0;
            if (colon == std::string::npos || colon + 1 >= v.size() || !toDouble(v.substr(0, colon), t) || t < 0) {
                error = "bad value for --screenshot (want T:file.png): \"" + v + "\"";
                return false;
            }
            o.shots.emplace_back(t, v.substr(colon + 1));
        } else if (a == "--size") {
            if (!value(v)) return false;
            auto x = v.find('x');
            unsigned long long w = 0, h = 0;
            if (x == std::string::npos || !toUnsigned(v.substr(0, x), w) || !toUnsigned(v.substr(x + 1), h) ||
                w < 1 || h < 1 || w > kMaxWindow || h > kMaxWindow) {
                error = "bad value for --size (want WxH): \"" + v + "\"";
                return false;
            }
            o.width = int(w);
            o.height = int(h);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            unsigned long long s = 0;
            if (!toUnsigned(v, s) || s > 0xFFFFFFFFull) {
                error = "bad value for --seed: \"" + v + "\"";
                return false;
            }
            o.seed = uint32_t(s);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return false;
            if (o.dataDir.empty()) {
                error = "--data-dir needs a directory";
                return false;
            }
        } else if (a == "--start") {
            if (!value(o.start)) return false;
            if (!findScene(o.start)) {
                error = "unknown scene for --start: \"" + o.start + "\"";
                return false;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return false;
        }
    }
    return true;
}

} // namespace game

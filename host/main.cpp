// `marel`: the game on the desktop (an SDL window) or headless (virtual
// clock, scripted input, trace, offscreen screenshots).
#include "app/AppDelegate.h"
#include "engine/audio/recording/RecordingAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/platform/headless/HeadlessHost.h"
#include "engine/platform/sdl/SdlHost.h"
#include "engine/storage/Settings.h"
#include "host/Cli.h"
#include "host/Game.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {

constexpr int kExitBadUsage = 2;
constexpr int kExitFailure = 1;

AppDelegate::SceneFactory firstScene(const game::CliOptions& o)
{
    if (!o.start.empty()) return game::findScene(o.start);
    return [] { return game::createFirstScene(); };
}

int runHeadless(const game::CliOptions& o)
{
    std::vector<eng::ScriptEvent> script;
    if (!o.script.empty()) {
        std::string text, error;
        if (!game::readScriptFile(o.script, text, error)) {
            std::fprintf(stderr, "marel: %s\n", error.c_str());
            return kExitBadUsage;
        }
        if (!eng::parseScript(text, script, error)) {
            std::fprintf(stderr, "marel: %s: %s\n", game::shortQuote(o.script).c_str(), error.c_str());
            return kExitBadUsage;
        }
    }
    std::string dataDir;
    if (std::string error; !game::resolveDataDir(o, dataDir, error)) {
        std::fprintf(stderr, "marel: %s\n", error.c_str());
        return kExitBadUsage;
    }

    eng::HeadlessHost::Options ho;
    ho.window = {float(o.width), float(o.height)};
    ho.engine.assetDirs = {game::builtinAssetDir()};
    ho.engine.writablePath = dataDir;
    ho.engine.seed = o.seed;
    ho.engine.audio = std::make_unique<eng::RecordingAudioEngine>();
    ho.drawOnlyShotFrames = true;
    if (!o.shots.empty()) {
        std::string why;
        ho.engine.renderer = eng::makeOffscreenGles2Renderer(ho.window, &why);
        if (!ho.engine.renderer)
            std::fprintf(stderr, "marel: no offscreen GL context (%s); screenshots will fail\n", why.c_str());
    }
    eng::HeadlessHost host(std::move(ho));
    if (!o.trace.empty() && !host.engine().trace().openFile(o.trace)) {
        std::fprintf(stderr, "marel: cannot write trace %s (%s)\n", game::shortQuote(o.trace).c_str(),
                     host.engine().trace().fileError().c_str());
        return kExitBadUsage;
    }
    host.engine().trace().setKeepInMemory(false);
    host.queue(script);
    for (const auto& [t, path] : o.shots)
        host.queueScreenshot(t, path);

    game::registerRoutes();
    AppDelegate app(firstScene(o));
    host.launch(app);
    host.advance(o.seconds);

    std::vector<std::string> errors = host.errors();
    game::finishRun(host.engine().settings(), host.engine().trace(), o.trace, errors);
    int rc = 0;
    for (const auto& e : errors) {
        std::fprintf(stderr, "marel: %s\n", e.c_str());
        rc = kExitFailure;
    }
    std::printf("marel: ran %.2f s headless", o.seconds);
    if (!o.trace.empty() && host.engine().trace().fileError().empty()) std::printf("; trace in %s", o.trace.c_str());
    std::printf("\n");
    for (const auto& p : host.screenshotsWritten())
        std::printf("marel: screenshot %s\n", p.c_str());
    return rc;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    game::CliOptions o;
    std::string error;
    if (!game::parseCli(args, o, error)) {
        std::fprintf(stderr, "marel: %s\n%s", error.c_str(), game::cliUsage());
        return kExitBadUsage;
    }
    if (o.help) {
        std::printf("%s", game::cliUsage());
        return 0;
    }
    if (o.headless) return runHeadless(o);
    std::string dataDir;
    if (std::string error; !game::resolveDataDir(o, dataDir, error)) {
        std::fprintf(stderr, "marel: %s\n", error.c_str());
        return kExitBadUsage;
    }
    return eng::runDesktop(o.width, o.height, dataDir, game::builtinAssetDir(), o.seed, [&o] {
        game::registerRoutes();
        return std::make_unique<AppDelegate>(firstScene(o));
    });
}

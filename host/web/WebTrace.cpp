// The test page's way to the game's trace: the events the headless program
// writes with --trace, one JSON object a line, stamped with the clock the
// page steps (whole 1/60 s frames), so the two runs compare line by line;
// and which picture set the game loads.
#include "engine/base/Trace.h"
#include "engine/core/Engine.h"
#include "engine/render/TextureCache.h"

#include <string>

namespace {
double g_virtualSeconds = 0;
std::string g_text;
} // namespace

/// From now on events are kept (a player's page keeps none) and stamped
/// with the time given to marel_web_trace_clock. Called right after launch,
/// so the launch's own events are not among them. Returns 0 before launch.
extern "C" int marel_web_trace_start(void)
{
    eng::Engine* engine = eng::Engine::get();
    if (!engine) return 0;
    engine->trace().setKeepInMemory(true);
    engine->trace().setClock([] { return g_virtualSeconds; });
    return 1;
}

/// The virtual time of the events that follow.
extern "C" void marel_web_trace_clock(double seconds)
{
    g_virtualSeconds = seconds;
}

/// Every event so far as JSON lines; valid until the next call.
extern "C" const char* marel_web_trace_text(void)
{
    g_text.clear();
    if (eng::Engine* engine = eng::Engine::get()) {
        for (const eng::TraceEvent& e : engine->trace().snapshot()) {
            g_text += e.toJson();
            g_text += '\n';
        }
    }
    return g_text.c_str();
}

/// The picture set the game loads (1 or 2), chosen at launch from the
/// window's height; 0 before launch. The page loads that set's package.
extern "C" int marel_web_picture_scale(void)
{
    eng::Engine* engine = eng::Engine::get();
    return engine ? engine->textures().contentScale() : 0;
}

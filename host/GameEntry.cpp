// libgame's C entry points: each forwards to the one launched game::Library.
// Every call but the audio pull belongs to the thread that launched the game;
// the audio pull may come from the host's audio thread at any time, so the
// library's lifetime is guarded for it.
#include "host/GameEntry.h"

#include "engine/base/Log.h"
#include "host/Library.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {

struct Embedded {
    std::unique_ptr<game::Library> lib;
    std::optional<uint32_t> seed;
    std::string start;
    /// Held by the audio pull while it renders and by launch and shutdown
    /// while they change `lib`.
    std::mutex audio;
};

Embedded& embedded()
{
    static Embedded e;
    return e;
}

/// The launched game when called from its thread; null otherwise.
game::Library* gameOn(const char* entryPoint)
{
    game::Library* lib = embedded().lib.get();
    if (!lib || !lib->onGameThread(entryPoint)) return nullptr;
    return lib;
}

} // namespace

void game::setFirstScene(const std::string& name)
{
    embedded().start = name;
}

extern "C" void marel_seed(unsigned seed)
{
    Embedded& e = embedded();
    if (e.lib) {
        eng::log("Library: marel_seed after launch ignored (the seed is taken at launch)");
        return;
    }
    e.seed = seed;
}

extern "C" int marel_launch(const char* assetDir, const char* dataDir, int w, int h)
{
    Embedded& e = embedded();
    if (e.lib) {
        eng::log("Library: marel_launch while the game runs ignored");
        return 0;
    }
    if (!assetDir || !dataDir) {
        eng::log("Library: marel_launch needs an asset folder and a data folder");
        return 0;
    }
    game::Library::Options o;
    o.assetDir = assetDir;
    o.dataDir = dataDir;
    o.width = w;
    o.height = h;
    o.seed = e.seed;
    o.start = e.start;
    auto lib = game::Library::launch(o);
    if (!lib) return 0;
    std::lock_guard<std::mutex> hold(e.audio);
    e.lib = std::move(lib);
    return 1;
}

extern "C" void marel_background(void)
{
    if (auto* lib = gameOn("marel_background")) lib->background();
}

extern "C" void marel_foreground(void)
{
    if (auto* lib = gameOn("marel_foreground")) lib->foreground();
}

extern "C" void marel_touch(int phase, int id, float x, float y)
{
    if (auto* lib = gameOn("marel_touch")) lib->touch(phase, id, x, y);
}

extern "C" void marel_key(int keyCode)
{
    if (auto* lib = gameOn("marel_key")) lib->key(keyCode);
}

extern "C" void marel_frame(float seconds)
{
    if (auto* lib = gameOn("marel_frame")) lib->frame(seconds);
}

extern "C" void marel_resize(int width, int height)
{
    if (auto* lib = gameOn("marel_resize")) lib->resize(width, height);
}

extern "C" void marel_surface_lost(void)
{
    if (auto* lib = gameOn("marel_surface_lost")) lib->surfaceLost();
}

extern "C" int marel_audio_open(int sampleRate, int channels)
{
    Embedded& e = embedded();
    if (!e.lib) {
        eng::log("Library: marel_audio_open before launch refused");
        return 0;
    }
    auto* lib = gameOn("marel_audio_open");
    return lib && lib->audioOpen(sampleRate, channels) ? 1 : 0;
}

extern "C" void marel_audio_render(float* out, int frames)
{
    if (!out || frames <= 0) return;
    Embedded& e = embedded();
    std::lock_guard<std::mutex> hold(e.audio);
    if (e.lib) {
        e.lib->audioRender(out, frames);
    } else {
        // Nothing opened the sound, so its channel count is unknown: the
        // first `frames` samples, which every buffer of that many frames holds.
        std::fill(out, out + frames, 0.0f);
    }
}

extern "C" void marel_shutdown(void)
{
    Embedded& e = embedded();
    if (!e.lib || !e.lib->onGameThread("marel_shutdown")) return;
    std::unique_ptr<game::Library> lib;
    {
        std::lock_guard<std::mutex> hold(e.audio);
        lib = std::move(e.lib);
    }
    lib.reset(); // flushes the settings
    e.seed.reset();
}

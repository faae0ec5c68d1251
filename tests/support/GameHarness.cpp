/*
 * Builds the app on a headless host for tests and turns its trace into lists a test can compare.
 * Construction resets the globals, settles the data directory, moves the engine settings into the
 * host, picks the first scene and, unless told otherwise, launches. Input and time then go through
 * the host, and results are read back from the engine's trace.
 */
#include "tests/support/GameHarness.h"

#include "app/AppDelegate.h"
#include "app/Globals.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "host/Game.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifndef MAREL_SOURCE_DIR
#define MAREL_SOURCE_DIR "."
#endif

#ifndef MAREL_TEST_ASSET_DIR
#define MAREL_TEST_ASSET_DIR "build/assets"
#endif

namespace testsupport {

TempDir::TempDir()
{
    std::string tmpl = (std::filesystem::temp_directory_path() / "marel-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a mutable buffer; the
    // slash can only follow afterwards.
    if (!::mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    m_path = tmpl + "/";
}

TempDir::~TempDir()
{
    std::error_code ec;
    // With an error_code a failed removal throws no filesystem error, which would end the process
    // on leaving a destructor.
    std::filesystem::remove_all(m_path, ec);
}

std::string assetDir()
{
    // A variable set to nothing counts as unset.
    if (const char* env = std::getenv("MAREL_ASSET_DIR"); env && *env) return env;
    return MAREL_TEST_ASSET_DIR;
}

void writeFixturePng(const std::string& path, int w, int h, eng::Color4B c)
{
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = c.r;
        px[i + 1] = c.g;
        px[i + 2] = c.b;
        px[i + 3] = c.a;
    }
    if (!eng::writePng(path, w, h, px)) throw std::runtime_error("cannot write fixture " + path);
}

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : m_options(std::move(options))
{
    game::resetGlobals();
    eng::setLogToStderr(false);
    if (m_options.dataDir.empty()) {
        m_temp = std::make_unique<TempDir>();
        m_dataDir = m_temp->path();
    } else {
        // m_temp stays null here, so the caller's directory outlives the harness and a second one
        // can start on its files.
        m_dataDir = m_options.dataDir;
    }
    eng::HeadlessHost::Options ho;
    ho.window = m_options.window;
    ho.engine.assetDirs = {assetDir()};
    ho.engine.writablePath = m_dataDir;
    ho.engine.seed = m_options.seed;
    auto audio = std::make_unique<eng::RecordingAudioEngine>();
    // Taken before the move: ownership goes to the engine settings and this pointer only borrows.
    m_audio = audio.get();
    ho.engine.audio = std::move(audio);
    m_host = std::make_unique<eng::HeadlessHost>(std::move(ho));
    game::registerRoutes();
    AppDelegate::SceneFactory first;
    if (!m_options.start.empty()) {
        first = game::findScene(m_options.start);
        if (!first) throw std::runtime_error("unknown scene " + m_options.start);
    } else {
        first = [] { return game::createFirstScene(); };
    }
    m_app = std::make_unique<AppDelegate>(first);
    if (m_options.launch) launch();
}

GameHarness::~GameHarness()
{
    // Left alone, members go in reverse order of declaration, the app before the host that was
    // launched with it.
    m_host.reset();
    m_app.reset();
    eng::setLogToStderr(true);
}

void GameHarness::launch()
{
    m_host->launch(*m_app);
}

std::string GameHarness::queueWalkthrough(const std::string& name)
{
    const std::string path = std::string(MAREL_SOURCE_DIR) + "/tools/walkthroughs/" + name;
    std::ifstream in(path);
    if (!in) return "cannot read " + path;
    std::stringstream text;
    text << in.rdbuf();
    std::vector<eng::ScriptEvent> script;
    std::string error;
    // The whole script is parsed before anything is queued, so a bad line queues nothing.
    if (!eng::parseScript(text.str(), script, error)) return path + ": " + error;
    m_host->queue(script);
    return {};
}

void GameHarness::advanceTo(double t)
{
    // At 1.5 s, a target of 2 advances by 0.5 s.
    if (t > now()) m_host->advance(t - now());
}

std::vector<eng::TraceEvent> GameHarness::events(const std::string& ev) const
{
    std::vector<eng::TraceEvent> out;
    for (const auto& e : m_host->engine().trace().events())
        if (e.ev == ev) out.push_back(e);
    return out;
}

std::vector<std::string> GameHarness::effectFiles() const
{
    std::vector<std::string> out;
    for (const auto& e : events("effect"))
        out.push_back(e.str("file"));
    return out;
}

} // namespace testsupport

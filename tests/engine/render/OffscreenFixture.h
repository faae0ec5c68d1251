#pragma once
// A tiny engine context drawing into a real offscreen GLES2 context, with a
// temporary asset directory for pictures the tests paint themselves.
#include "engine/core/Engine.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/egl/OffscreenGles2Renderer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace rtest {

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

inline bool near(Rgba c, Rgba want, int tolerance = 8)
{
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}

inline std::ostream& operator<<(std::ostream& os, Rgba c)
{
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

constexpr Rgba kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255}, kBlack{0, 0, 0, 255},
    kWhite{255, 255, 255, 255};

/// A temporary directory removed with its contents.
class TempDir {
public:
    TempDir()
    {
        std::string tmpl = (std::filesystem::temp_directory_path() / "marel-r-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        m_path = mkdtemp(buf.data()) ? std::string(buf.data()) + "/" : std::string();
    }
    ~TempDir()
    {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

/// Engine + offscreen renderer + running empty scene. The window and design
/// size are equal (one design point = one pixel) unless a test says otherwise.
class OffscreenFixture : public ::testing::Test {
protected:
    static constexpr float kTick = 1.0f / 60;

    void SetUp() override { makeEngine({64, 48}, {64, 48}); }
    void TearDown() override { engine.reset(); }

    /// Skips the test when this machine cannot make a GL context.
    void makeEngine(eng::Size window, eng::Size design)
    {
        engine.reset();
        std::string why;
        auto renderer = eng::makeOffscreenGles2Renderer(window, &why);
        if (!renderer) GTEST_SKIP() << "no offscreen GLES2 context: " << why;
        eng::EngineConfig cfg;
        cfg.renderer = std::move(renderer);
        cfg.assetDirs = {dir.path()};
        cfg.writablePath = dir.path();
        cfg.seed = 7;
        cfg.viewFactory = [window](const std::string& title) {
            auto* v = new eng::GLView(title, window);
            v->autorelease();
            return v;
        };
        engine = std::make_unique<eng::Engine>(std::move(cfg));
        auto* view = eng::GLView::create("test");
        view->setDesignResolutionSize(design.width, design.height, eng::ResolutionPolicy::FIXED_HEIGHT);
        engine->director().setOpenGLView(view);
        scene = eng::Scene::create();
        engine->director().runWithScene(scene);
        frame();
    }

    void frame(int n = 1)
    {
        for (int i = 0; i < n; ++i)
            engine->director().mainLoop(kTick);
        grab();
    }

    void grab() { ASSERT_TRUE(engine->renderer().readPixels(width, height, rgba)); }

    /// Pixel at window (x, y) with y counted up from the bottom.
    Rgba at(int x, int y) const
    {
        if (x < 0 || y < 0 || x >= width || y >= height) return {-1, -1, -1, -1};
        const uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }

    /// Writes a PNG into the asset directory, colour per pixel from `paint`
    /// (x right, y down from the picture's top row).
    void picture(const std::string& name, int w, int h, const std::function<eng::Color4B(int, int)>& paint)
    {
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                eng::Color4B c = paint(x, y);
                uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = c.a;
            }
        }
        ASSERT_TRUE(eng::writePng(dir.path() + name, w, h, px));
    }
    void solid(const std::string& name, int w, int h, eng::Color4B c)
    {
        picture(name, w, h, [c](int, int) { return c; });
    }
    /// Left half red, right half blue.
    void halves(const std::string& name, int w, int h)
    {
        picture(name, w, h,
                [w](int x, int) { return x < w / 2 ? eng::Color4B(255, 0, 0, 255) : eng::Color4B(0, 0, 255, 255); });
    }

    TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    eng::Scene* scene = nullptr;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

} // namespace rtest

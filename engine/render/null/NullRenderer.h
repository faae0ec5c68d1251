/*
 * Counts quads and fills per frame instead of issuing them. beginFrame zeroes the running counts
 * and endFrame copies them, so the last-frame getters keep reporting the finished frame while the
 * next one is being counted.
 */
#pragma once
#include "engine/render/Renderer.h"

namespace eng {

/// Draws nothing; counts what it was given (headless runs and tests).
class NullRenderer : public Renderer {
public:
    void beginFrame(Size, Size) override
    {
        m_quads = 0;
        m_fills = 0;
    }
    void drawQuad(Texture*, const QuadVertex (&)[4], BlendFunc) override { ++m_quads; }
    void fillScreen(Color4B) override { ++m_fills; }
    void endFrame() override
    {
        m_lastQuads = m_quads;
        m_lastFills = m_fills;
    }
    int quadsLastFrame() const override { return m_lastQuads; }
    int fillsLastFrame() const { return m_lastFills; }

private:
    int m_quads = 0, m_lastQuads = 0, m_fills = 0, m_lastFills = 0;
};

} // namespace eng

/*
 * Turns the action's progress into heights for a grid's vertices. Starting binds the effect to the
 * target holder and gives it a grid of the wanted cell count; updates then write one height per
 * vertex, and stopping or destruction unbinds. The holder is not owned, so the binding lets either
 * side clear the link when it goes first.
 */
#include "engine/actions/WaveEffect.h"

#include "engine/base/Log.h"
#include "engine/scene/GridHolder.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
/// Phase change per design point along x + y: neighbouring vertices move
/// slightly out of step, which makes the ripple travel.
constexpr float kPhasePerPoint = 0.01f;
} // namespace

WaveEffect* WaveEffect::create(float duration, Size gridSize, unsigned waves, float amplitude)
{
    auto* a = new WaveEffect();
    a->initWithDuration(duration);
    a->m_columns = std::max(1, int(gridSize.width));
    a->m_rows = std::max(1, int(gridSize.height));
    a->m_waves = waves;
    a->m_amplitude = amplitude;
    a->autorelease();
    return a;
}

WaveEffect::~WaveEffect()
{
    if (m_holder) m_holder->unbindEffect(this);
}

void WaveEffect::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    auto* holder = dynamic_cast<GridHolder*>(target);
    // Restarted on another target, the effect must leave the old holder before the pointer to it
    // is overwritten.
    if (m_holder && m_holder != holder) m_holder->unbindEffect(this);
    m_holder = holder;
    if (m_holder) m_holder->bindEffect(this);
    if (!m_holder) {
        log("WaveEffect: runs only on a GridHolder; ignored");
        return;
    }
    if (!m_holder->hasGrid() || m_holder->gridColumns() != m_columns || m_holder->gridRows() != m_rows)
        m_holder->setGrid(m_columns, m_rows);
}

void WaveEffect::update(float t)
{
    if (!m_holder || !m_holder->hasGrid()) return;
    // With 2 waves the phase runs from 0 to 4π; whole waves end at the height they began, so a
    // repeat does not jump.
    const float phase = 2 * kPi * float(m_waves) * t;
    // A row of n cells has n + 1 vertices, hence <=: 4 × 3 cells give 5 × 4 = 20.
    for (int i = 0; i <= m_columns; ++i) {
        for (int j = 0; j <= m_rows; ++j) {
            Vec2 p = m_holder->restPosition(i, j);
            float z = std::sin(phase + (p.x + p.y) * kPhasePerPoint) * m_amplitude * m_amplitudeRate;
            m_holder->setVertexHeight(i, j, z);
        }
    }
}

void WaveEffect::stop()
{
    if (m_holder) m_holder->unbindEffect(this);
    m_holder = nullptr;
    ActionInterval::stop();
}

} // namespace eng

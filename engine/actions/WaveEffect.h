#pragma once
#include "engine/actions/Action.h"
#include "engine/scene/GridHolder.h"

namespace eng {

/// Ripples a GridHolder's children like the surface of water: every grid
/// vertex rises and falls as sin(2π · waves · progress + (x + y) · 0.01) ·
/// amplitude, so `waves` full waves pass over `duration` seconds. Wrap it in
/// RepeatForever to keep the water moving. Runs only on a GridHolder; the
/// grid is removed when the effect stops or is removed from the node.
class WaveEffect : public ActionInterval, public GridHolder::Effect {
public:
    /// `gridSize` in cells (columns × rows), `amplitude` in design points.
    static WaveEffect* create(float duration, Size gridSize, unsigned waves, float amplitude);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    /// Called by the holder when it dies first.
    void holderGone() override { m_holder = nullptr; }
    ~WaveEffect() override;

    void setAmplitudeRate(float r) { m_amplitudeRate = r; }
    float getAmplitudeRate() const { return m_amplitudeRate; }

private:
    int m_columns = 1, m_rows = 1;
    unsigned m_waves = 1;
    float m_amplitude = 0;
    float m_amplitudeRate = 1;
    GridHolder* m_holder = nullptr;
};

} // namespace eng

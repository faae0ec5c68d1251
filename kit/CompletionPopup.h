#pragma once
#include "kit/DesignSpace.h"

#include <functional>
#include <string>

namespace eng {
class Button;
}

namespace kit {

/// The level-complete popup: a dimming background and a frame that drops in
/// from above with three buttons, home (to the level map), next (the next
/// level; after the last, the ending) and replay (a new copy of the level).
/// Completing stops every other input of the layer, plays the fanfare and
/// stores the progress, and marks the level finished for the map. A member of
/// the layer; the nodes belong to the layer.
class CompletionPopup {
public:
    using SceneFactory = std::function<eng::Scene*()>;

    explicit CompletionPopup(DesignLayer& layer) : m_layer(layer) {}

    /// Background and frame, out of sight; `replay` makes the level again.
    void build(SceneFactory replay);
    /// Input of the layer off, `completeSound` then "Well_Done.mp3", progress
    /// stored and flushed, a burst, and the popup in over 2 s.
    void show(const char* completeSound);
    /// Click handlers: to the level map or a new copy of the level, through a
    /// 1 s fade. Each button works once (tag 1 → 2).
    void homeClick(eng::Button* button);
    void replayClick(eng::Button* button);
    void nextClick(eng::Button* button);

    /// The store key that marks level n (1-based) finished; the map reads it.
    static std::string finishedKey(int level);
    /// The scene the last level's next button leads to.
    static constexpr const char* kEndingScene = "Ending_Screen";

    eng::Sprite* background() const { return m_background; }
    eng::Sprite* frame() const { return m_frame; }
    eng::Button* homeButton() const { return m_home; }
    eng::Button* replayButton() const { return m_replay; }
    eng::Button* nextButton() const { return m_next; }

private:
    /// Plays the click, pops the button; false when it was clicked before.
    bool press(eng::Button* button);

    DesignLayer& m_layer;
    SceneFactory m_replayScene;
    eng::Sprite* m_background = nullptr;
    eng::Sprite* m_frame = nullptr;
    eng::Button* m_home = nullptr;
    eng::Button* m_replay = nullptr;
    eng::Button* m_next = nullptr;
};

} // namespace kit

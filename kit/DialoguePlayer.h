#pragma once
#include "kit/CaptionWords.h"
#include "kit/DesignSpace.h"
#include "kit/Dialogue.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Label;
}

namespace kit {

/// Plays a scene's conversation (a kit::Dialogue) on the talk panel at the
/// bottom of its layer: line by line the caption fades in, the speaker's sign
/// shows on their side, their lips move and their voice plays; after the
/// line's seconds it fades out and the next line follows 1 s later. After the
/// last line the panel fades out and the ending hook runs. While a line is up
/// its caption lights the word being spoken (kit::CaptionWords).
///
/// Steps are scheduled on the layer as "Talk_Show" and "Talk_Stop". A member
/// of that layer; the dialogue table must outlive it (levels keep it as a
/// constant); the nodes belong to the layer.
class DialoguePlayer {
public:
    struct Hooks {
        std::function<void(int line)> lineShown; ///< at the start of each line (1-based)
        std::function<void()> ended;             ///< after the last line
    };

    explicit DialoguePlayer(DesignLayer& layer) : m_layer(layer) {}

    /// Takes the lines (null: no conversation, nothing is built or played).
    void setDialogue(const Dialogue* dialogue);
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    /// The talk panel with its caption and sign, hidden, above the scene.
    void build();
    /// The lips nodes of the left-hand and right-hand speakers (either may be null).
    void setSpeakerLips(eng::Sprite* left, eng::Sprite* right);
    /// Schedules the first line.
    void start(float delaySeconds);

    /// Shows the line whose number is the line counter.
    void show();
    /// Ends the current line and schedules what follows.
    void stop();

    eng::Sprite* panel() const { return m_panel; }
    eng::Sprite* sign() const { return m_sign; }
    eng::Label* caption() const { return m_caption; }
    int32_t lineCounter() const { return m_line; }
    /// 1 while the right-hand speaker talks, 0 for the left-hand one.
    uint8_t speakerFlag() const { return m_speaker; }
    /// The caption text of line `slot` (empty for 0 and past the last line).
    const std::string& text(int slot) const;

private:
    void showCaption(const std::string& text);

    DesignLayer& m_layer;
    const Dialogue* m_dialogue = nullptr;
    Hooks m_hooks;
    eng::Sprite* m_panel = nullptr;
    eng::Sprite* m_sign = nullptr;
    eng::Label* m_caption = nullptr;
    eng::Sprite* m_leftLips = nullptr;
    eng::Sprite* m_rightLips = nullptr;
    int32_t m_line = 1;
    float m_lineSeconds = 0;
    uint8_t m_speaker = 1;
    /// Slot k holds line k's caption; slot 0 stays empty.
    std::vector<std::string> m_texts;
    CaptionWords m_words{m_layer};
};

} // namespace kit

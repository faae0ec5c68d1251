/*
 * Plays a conversation as two steps that book each other on the layer: show() puts up the current
 * line with its voice, sign and lips, and stop() ends it when its seconds are over and books the
 * next show() after a gap. The line number, counted from 1, is the state carried between them.
 * Call setDialogue() before build(), which makes no nodes without a dialogue, and build() before
 * the first line is shown.
 */
#include "kit/DialoguePlayer.h"

#include "engine/actions/Action.h"
#include "engine/scene/Label.h"
#include "kit/Sound.h"

namespace kit {

namespace {
constexpr int kTalkPanelZ = 10;
// Fades and the gap between two lines.
constexpr float kTalkFadeSeconds = 0.5f;
constexpr float kLineGapSeconds = 1.0f;
constexpr eng::Vec2 kLeftSignAt{140, 150}, kRightSignAt{630, 150};
// The caption: 30 pt white text wrapped at 600, violet rim, black drop shadow.
constexpr float kCaptionPoints = 30, kCaptionWidth = 600;
constexpr eng::Color4B kCaptionOutline{141, 56, 236, 100};
constexpr int kCaptionOutlineWidth = 1;
constexpr eng::Size kCaptionShadowOffset{2, -2};
constexpr eng::Vec2 kCaptionAt{377, 91};
} // namespace

void DialoguePlayer::setDialogue(const Dialogue* dialogue)
{
    // Only the pointer is kept, so the dialogue must outlive its playing.
    m_dialogue = dialogue;
    m_line = 1;
    m_speaker = 1;
    // Slot 0 is an empty filler, so that slot k holds line k: three lines make four slots.
    m_texts.assign(1, std::string());
    if (!dialogue) return;
    for (const DialogueLine& line : dialogue->lines)
        m_texts.emplace_back(line.text());
}

const std::string& DialoguePlayer::text(int slot) const
{
    // A static empty string gives out-of-range slots something lasting to refer to.
    static const std::string kNone;
    return slot >= 1 && size_t(slot) < m_texts.size() ? m_texts[size_t(slot)] : kNone;
}

void DialoguePlayer::build()
{
    if (!m_dialogue) return;
    m_panel = eng::Sprite::create(kTalkPanel);
    m_panel->setAnchorPoint({0.5f, 0});
    m_panel->setPosition(m_layer.D(512, 0));
    m_layer.scaled(m_panel);
    m_panel->setOpacity(0);
    m_layer.addChild(m_panel, kTalkPanelZ);

    m_caption = eng::Label::createWithTTF(text(1), kCaptionFont, kCaptionPoints, {kCaptionWidth, 0},
                                          eng::TextHAlignment::CENTER);
    m_caption->setTextColor(eng::Color4B::WHITE);
    m_caption->enableOutline(kCaptionOutline, kCaptionOutlineWidth);
    m_caption->enableShadow(eng::Color4B::BLACK, kCaptionShadowOffset, 0);
    m_caption->setPosition(kCaptionAt);
    m_caption->setOpacity(0);
    m_panel->addChild(m_caption);

    m_sign = eng::Sprite::create(kLeftSign);
    m_sign->setAnchorPoint({0.5f, 0});
    // Picture and place are provisional; show() sets both before it fades the sign in.
    m_sign->setPosition(kRightSignAt);
    m_sign->setOpacity(0);
    m_panel->addChild(m_sign);
}

void DialoguePlayer::setSpeakerLips(eng::Sprite* left, eng::Sprite* right)
{
    m_leftLips = left;
    m_rightLips = right;
}

void DialoguePlayer::start(float delaySeconds)
{
    m_layer.scheduleOnce([this](float) { show(); }, delaySeconds, "Talk_Show");
}

void DialoguePlayer::showCaption(const std::string& text)
{
    m_caption->setString(text);
    m_caption->runAction(eng::FadeIn::create(kTalkFadeSeconds));
}

void DialoguePlayer::show()
{
    const int k = m_line;
    if (!m_dialogue || k < 1 || k > m_dialogue->count()) return;
    const DialogueLine& line = m_dialogue->lines[size_t(k - 1)];
    // `line` refers into the dialogue's vector, so this hook must not alter the lines.
    if (m_hooks.lineShown) m_hooks.lineShown(k);

    showCaption(text(k));
    // Comes after showCaption(), because the timings are matched against the words the label
    // holds.
    m_words.start(m_caption, line.voice);
    if (k == 1) m_panel->runAction(eng::FadeIn::create(kTalkFadeSeconds));
    Talk_Sound(line.voice);
    // A clip missing from the caption table gives 0 seconds, so its stop() is booked with no
    // delay.
    m_lineSeconds = line.seconds();

    if (m_dialogue->rightSpeaks(k)) {
        m_speaker = 1;
        m_sign->setTexture(m_dialogue->rightSign);
        m_sign->setPosition(kRightSignAt);
        if (m_rightLips) runLips(m_rightLips, m_dialogue->rightLips);
    } else {
        m_speaker = 0;
        m_sign->setTexture(kLeftSign);
        m_sign->setPosition(kLeftSignAt);
        if (m_leftLips) runLips(m_leftLips, m_dialogue->leftLips);
    }
    m_sign->runAction(eng::FadeIn::create(kTalkFadeSeconds));
    m_layer.scheduleOnce([this](float) { stop(); }, m_lineSeconds, "Talk_Stop");
}

void DialoguePlayer::stop()
{
    if (!m_dialogue) return;
    clearVoiceSlot();
    m_words.stop();
    if (m_leftLips) restLips(m_leftLips, m_dialogue->leftLips);
    if (m_rightLips) restLips(m_rightLips, m_dialogue->rightLips);
    ++m_line;
    // Tested after the increment: with three lines, the third stop() makes m_line 4 and ends the
    // talk. Being an equality, it holds only once per run, so a stray later stop() does not repeat
    // the ended hook.
    if (m_line == m_dialogue->count() + 1) {
        // Between two lines the caption and its sign stay until the next
        // line replaces them; after the last, everything goes.
        m_caption->runAction(eng::FadeOut::create(kTalkFadeSeconds));
        m_sign->runAction(eng::FadeOut::create(kTalkFadeSeconds));
        m_panel->runAction(eng::FadeOut::create(kTalkFadeSeconds));
        // Runs as the fade-outs begin, while the panel is still visible.
        if (m_hooks.ended) m_hooks.ended();
    } else {
        m_layer.scheduleOnce([this](float) { show(); }, kLineGapSeconds, "Talk_Show");
    }
}

} // namespace kit

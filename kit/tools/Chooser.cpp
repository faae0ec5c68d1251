/*
 * Takes the player through the categories one by one. buildRows() and buildTray() create the
 * nodes; a tap on the offered button goes through took() to Thumb_Show(), choose() puts a variant
 * on the bound nodes, and Thumb_Close() moves to the next step or calls the finished hook.
 * m_category, m_open and Task_Step change together in setStep(). Both build calls must come before
 * any touch, since opening, closing and hit tests use the nodes directly.
 */
#include "kit/tools/Chooser.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "kit/Answers.h"
#include "kit/Sound.h"
#include "kit/TapArea.h"
#include "kit/tools/ToolStage.h"

namespace kit {

namespace {
// Draw order on the layer.
constexpr int kRowPanelZ = 3;
constexpr int kTrayZ = 4;
constexpr int kButtonZ = 5;
constexpr int kCloseZ = 10;
constexpr int kRowZ = 50;
constexpr const char* kCloseSound = "Tap_6.mp3";
constexpr const char* kChoiceBurst = "ALL_Clean.plist";
// An open row: the hint on its first thumbnail if nothing is chosen for a
// while; after a choice, on the close button, and the row closes by itself
// if nothing touches the scene.
constexpr float kThumbHintSeconds = 6;
constexpr const char* kThumbHintKey = "Row_Thumb_Hint";
constexpr const char* kCloseHintKey = "Row_Close_Hint";
constexpr const char* kAutoCloseKey = "Row_Auto_Close";
} // namespace

Chooser::Chooser(ToolStage& stage, const Member& member) : ToolMechanic(stage, 1, nullptr), m_member(member) {}

void Chooser::reset()
{
    setStep(1, false);
    Thumb_Column = int32_t(m_member.firstColumn);
}

void Chooser::setStep(int k, bool open)
{
    m_category = k;
    m_open = open;
    // For category 3 this is 3 while offered and 31 while open. With at most six categories the
    // offered values end at 7 and the open ones begin at 11, so they never meet.
    Task_Step = open ? openState(k) : k;
}

int Chooser::pageSize() const
{
    // With no page size given, a page is as large as the category limit, so page 0 holds every
    // button and no page turn happens.
    return m_member.pageSize > 0 ? m_member.pageSize : kMaxCategories;
}

void Chooser::bind(int k, std::vector<eng::Sprite*> nodes)
{
    m_bound.at(size_t(k - 1)) = std::move(nodes);
}

// --- building -------------------------------------------------------------------

void Chooser::buildRows()
{
    const StageScale s = m_stage.stageScale();
    // A row is drawn like a picture, at the pictures' one scale, so its
    // thumbnails stay on the row panel behind them.
    const float ps = s.ps;

    Row_Panel = eng::Sprite::create(m_member.rowPanel);
    Row_Panel->setAnchorPoint({0.5f, 0});
    Row_Panel->setPosition(s.park());
    s.apply(Row_Panel);
    m_stage.addToStage(Row_Panel, kRowPanelZ);

    const int rows = categoryCount();
    for (int k = 1; k <= rows; ++k) {
        eng::ScrollView* r = eng::ScrollView::create();
        r->setPosition(s.D(m_member.rowParkedAt));
        r->setAnchorPoint({0.5f, 0.5f});
        r->setContentSize({m_member.rowView.width * ps, m_member.rowView.height * ps});
        r->setDirection(eng::ScrollView::Direction::HORIZONTAL);
        r->setBounceEnabled(true);
        r->setScrollBarEnabled(false);
        r->setInnerContainerSize({m_member.rowInner.width * ps, m_member.rowInner.height * ps});
        r->setInnerContainerPosition({m_member.rowInnerX * ps, 0});
        // A finger on the open row (a tap between thumbnails, a drag to
        // scroll it) keeps it open as any other touch does.
        r->setTouchObserver([this](eng::EventDispatcher::TouchPhase) { anyTouch(); });
        m_stage.addToStage(r, kRowZ);
        Row[size_t(k - 1)] = r;
    }

    // One pass per thumbnail number, across every row, then the next column.
    Thumb_Column = int32_t(m_member.firstColumn);
    // Thumb_Column moves on only after number v is placed in each row, so equal numbers share one
    // x. With firstColumn 100 and columnStep 150, thumbnail 3 stands at 400 before scaling by ps.
    // Both values lose any fraction in the int32_t casts.
    for (int v = 1; v <= kVariants; ++v) {
        for (int k = 1; k <= rows; ++k) {
            const std::string picture = category(k).thumbFormat(v);
            eng::Button* b = eng::Button::create(picture, picture);
            b->setTouchEnabled(true);
            b->ignoreContentAdaptWithSize(false);
            b->setPosition({ps * float(Thumb_Column), ps * m_member.thumbY});
            s.apply(b);
            b->addClickEventListener([this, k, v](eng::Button*) { choose(k, v); });
            row(k)->addChild(b, 0);
            Thumb[size_t(k - 1)][size_t(v - 1)] = b;
        }
        Thumb_Column += int32_t(m_member.columnStep);
    }
    // A thumbnail takes touches past its picture, up to the midline to the
    // next one in its row.
    for (int k = 1; k <= rows; ++k) {
        for (eng::Button* b : Thumb[size_t(k - 1)])
            kit::makeTapTarget(b);
    }

    Close_BTN = eng::Button::create(m_member.closeButton, m_member.closeButton);
    Close_BTN->setTouchEnabled(true);
    Close_BTN->ignoreContentAdaptWithSize(false);
    Close_BTN->setPosition(s.D(m_member.closeParkedAt));
    s.apply(Close_BTN);
    Close_BTN->addClickEventListener([this](eng::Button*) { closeClicked(); });
    // closeClicked() ignores the button until Thumb_Show() sets kCloseLive.
    Close_BTN->setTag(kCloseDone);
    kit::makeTapTarget(Close_BTN);
    m_stage.addToStage(Close_BTN, kCloseZ);
}

void Chooser::buildTray()
{
    const StageScale s = m_stage.stageScale();
    Tray = eng::Sprite::create(m_member.tray);
    Tray->setAnchorPoint(m_member.trayAnchor);
    Tray->setPosition(s.D(m_member.trayAt));
    s.apply(Tray);
    m_stage.addToStage(Tray, kTrayZ);

    for (int k = 1; k <= categoryCount(); ++k) {
        eng::Sprite* b = eng::Sprite::create(m_member.buttonFormat(k));
        b->setPosition(s.park());
        s.apply(b);
        b->setTag(kButtonReady);
        m_stage.addToStage(b, kButtonZ);
        kit::makeTapTarget(b);
        Button_Cat[size_t(k - 1)] = b;
    }
    placePage(0);
}

void Chooser::placePage(int page) const
{
    // Pages count from 0 and categories from 1. With three buttons a page, page 1 begins at
    // category 4, and with five categories the loop stops after 5.
    const int first = page * pageSize() + 1;
    for (int k = first; k < first + pageSize() && k <= categoryCount(); ++k)
        button(k)->setPosition(m_stage.stageScale().D(category(k).buttonAt));
}

void Chooser::parkPage(int page) const
{
    const int first = page * pageSize() + 1;
    for (int k = first; k < first + pageSize() && k <= categoryCount(); ++k)
        button(k)->setPosition(m_stage.stageScale().park());
}

void Chooser::showHint()
{
    if (const int k = offered()) showHint(k);
}

void Chooser::showHint(int k)
{
    m_stage.hintPulse(category(k).buttonAt);
}

// rowAt is the centre of the view, so half the view is taken off to reach its left and lower
// edges. With rowAt.x 500, a view 800 wide and firstColumn 100, x is 500 - 400 + 100 = 200.
eng::Vec2 Chooser::firstThumbAt() const
{
    // Thumbnail 1 once the row has slid to its start: the row's left edge
    // plus the thumbnail's column.
    return {m_member.rowAt.x - m_member.rowView.width / 2 + m_member.firstColumn,
            m_member.rowAt.y - m_member.rowView.height / 2 + m_member.thumbY};
}

void Chooser::stopRowHints()
{
    m_stage.stageUnschedule(kThumbHintKey);
    m_stage.stageUnschedule(kCloseHintKey);
    m_stage.stageUnschedule(kAutoCloseKey);
}

void Chooser::armAutoClose()
{
    // The timer closes through closeClicked(), so it gives the same press and sound as a tap and
    // does nothing once the button is no longer live.
    m_stage.stageOnce([this](float) { closeClicked(); }, kAutoCloseSeconds, kAutoCloseKey);
}

// --- steps ------------------------------------------------------------------------

int Chooser::openCategory() const
{
    return m_open ? m_category : 0;
}

int Chooser::offered() const
{
    return !m_open && m_category >= 1 && m_category <= categoryCount() ? m_category : 0;
}

void Chooser::anyTouch()
{
    // Any touch keeps an open row with a choice open a while longer.
    if (openCategory() && m_chosen) armAutoClose();
}

bool Chooser::takes(int k, eng::Vec2 at) const
{
    const eng::Sprite* b = button(k);
    return kit::tapped(b, at) && b->getTag() == kButtonReady;
}

void Chooser::took(int k)
{
    // The step must be open first, because Thumb_Show() reads openCategory() and returns at once
    // on 0.
    setStep(k, true);
    Thumb_Show();
}

bool Chooser::tookTouch() const
{
    return holds(m_stage.stageTouch());
}

bool Chooser::holds(eng::Vec2 at) const
{
    for (int k = 1; k <= categoryCount(); ++k)
        if (kit::tapped(button(k), at)) return true;
    return openCategory() != 0 && Row_Panel->getBoundingBox().containsPoint(at);
}

void Chooser::Thumb_Show()
{
    const int k = openCategory();
    if (!k) return;
    const StageScale s = m_stage.stageScale();
    Close_BTN->setTag(kCloseLive);
    Close_BTN->setPosition(s.D(m_member.closeAt));
    eng::ScrollView* r = row(k);
    r->setPosition(s.D(m_member.rowAt));
    r->scrollToLeft(m_member.slideSeconds, true);
    Row_Panel->setPosition(s.D(m_member.rowPanelAt));
    // Each opening starts without a choice, and until one is made no auto-close timer is armed.
    m_chosen = false;
    m_stage.stageOnce([this](float) { m_stage.hintPulse(firstThumbAt()); }, kThumbHintSeconds, kThumbHintKey);
}

void Chooser::choose(int k, int v)
{
    // A click from a row that is not open is dropped, as are numbers outside the table.
    if (k < 1 || k > categoryCount() || v < 1 || v > kVariants || openCategory() != k) return;
    kit::press(thumbnail(k, v), m_stage.stageScale().ps);
    kit::playEffect(category(k).sound);
    m_stage.burst(nullptr, kChoiceBurst);
    const std::string picture = category(k).sceneFormat(v);
    for (eng::Sprite* n : m_bound[size_t(k - 1)]) {
        n->setVisible(true);
        n->setTexture(picture);
    }
    m_chosen = true;
    m_stage.stageUnschedule(kThumbHintKey);
    m_stage.hintPark();
    m_stage.stageOnce([this](float) { m_stage.hintPulse(m_member.closeAt); }, kCloseHintSeconds, kCloseHintKey);
    armAutoClose();
}

void Chooser::closeClicked()
{
    // The tag lets one close through per opening: Thumb_Close() sets kCloseDone, so a second click
    // or a late timer stops here.
    if (Close_BTN->getTag() != kCloseLive) return;
    kit::press(Close_BTN, m_stage.stageScale().ps);
    kit::playEffect(kCloseSound);
    Thumb_Close();
}

void Chooser::Thumb_Close()
{
    const eng::Vec2 park = m_stage.stageScale().park();
    // The timers go too, or a hint or auto-close set for this row could fire during the next step.
    stopRowHints();
    m_chosen = false;
    m_stage.hintPark();
    Close_BTN->setTag(kCloseDone);
    Close_BTN->setPosition(park);
    for (int k = 1; k <= categoryCount(); ++k)
        row(k)->setPosition(park);
    Row_Panel->setPosition(park);

    // With no row open, the call only parks the nodes and leaves the step as it was.
    const int k = openCategory();
    if (!k) return;
    // The step moves on before showHint() asks offered(), so the pulse lands on the next button.
    setStep(k + 1, false);
    if (k == categoryCount()) {
        // Every step is done: the tray and its last page go.
        Tray->setPosition(park);
        // This is the page of the last category: with five categories and three a page, 4 / 3
        // gives page 1.
        parkPage((k - 1) / pageSize());
        if (m_hooks.finished) m_hooks.finished();
        return;
    }
    // With three a page, closing category 3 parks page 0 and places page 1, while closing 4 turns
    // no page. The last category has returned above, so the next page holds at least one button.
    if (k % pageSize() == 0) {
        parkPage(k / pageSize() - 1);
        placePage(k / pageSize());
    }
    showHint();
}

} // namespace kit

#pragma once
#include "engine/base/IntFormat.h"
#include "engine/base/Types.h"
#include "kit/tools/ToolMechanic.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace eng {
class Button;
class ScrollView;
class Sprite;
} // namespace eng

namespace kit {

class ToolStage;

/// Decorating by choice: category buttons on the tray at the right edge, one
/// offered at a time with a pulsing hint. A tap on the offered button opens
/// that category's row of thumbnails, a horizontal scroll view that slides in
/// from its far end; every tap on a thumbnail puts that variant on the scene
/// at once (the category's bound nodes take its picture), and the close button
/// ends the step and offers the next category. The tray shows one page of
/// buttons at a time; the next page replaces it after the page's last step.
///
/// The mechanic's state is the category now offered and whether its row is
/// open; its Task_Step says both in the game's one number: k while category k
/// is offered, 10·k + 1 while its row is open, and the first value after the
/// last category once every step is closed. A level describes its categories
/// in a Member table. The mechanic reaches the level only through its
/// ToolStage and lives as long as the level layer; its nodes belong to that
/// layer.
class Chooser final : public ToolMechanic {
public:
    static constexpr int kMaxCategories = 6;
    static constexpr int kVariants = 8;

    /// One category: its button, its thumbnails and what a choice changes.
    struct Category {
        eng::Vec2 buttonAt;         ///< design point on the tray while its page shows
        eng::IntFormat thumbFormat; ///< thumbnail picture, formatted with the variant
        eng::IntFormat sceneFormat; ///< picture the bound nodes take, formatted with the variant
        const char* sound;          ///< played on every choice
    };

    struct Member {
        const char* tray; ///< the panel the buttons sit on
        eng::Vec2 trayAt; ///< design point
        eng::Vec2 trayAnchor;
        eng::IntFormat buttonFormat; ///< category button picture, formatted with k
        int pageSize;                ///< buttons shown at a time (0 or less: all of them)
        const char* rowPanel;        ///< the panel under the open row
        eng::Vec2 rowPanelAt;        ///< design point while a row is open
        eng::Vec2 rowAt;             ///< design point of the open row's centre
        eng::Vec2 rowParkedAt;       ///< design point of every closed row
        eng::Size rowView;           ///< design units
        eng::Size rowInner;          ///< design units
        float rowInnerX;             ///< design x of the inner container at creation
        float firstColumn;           ///< design x of thumbnail 1 in the row
        float columnStep;            ///< design units between two thumbnails
        float thumbY;                ///< design y of the thumbnails in the row
        float slideSeconds;          ///< the opening slide to thumbnail 1
        const char* closeButton;
        eng::Vec2 closeAt;                ///< design point while a row is open
        eng::Vec2 closeParkedAt;          ///< design point before the first opening
        std::vector<Category> categories; ///< at most kMaxCategories
    };

    /// What the level adds: the hand-over after the last category is closed.
    struct Hooks {
        std::function<void()> finished;
    };

    // Tags: buttons stay answerable; the close button is live between opening and closing.
    static constexpr int kButtonReady = 1;
    static constexpr int kCloseLive = 1, kCloseDone = 2;
    /// After a choice: the hint on the close button, and the row closing by
    /// itself when nothing has touched the scene for this long.
    static constexpr float kCloseHintSeconds = 4;
    static constexpr float kAutoCloseSeconds = 8;

    /// `member` must outlive the mechanic (levels keep it as a constant).
    Chooser(ToolStage& stage, const Member& member);

    /// Category 1 offered, the thumbnail column back at its start.
    void reset() override;
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    /// Nodes that show category k's chosen variant. The first is always shown
    /// by a choice; the rest too, as each is made visible when chosen.
    void bind(int k, std::vector<eng::Sprite*> nodes);

    /// The row panel, the rows with their thumbnails (one pass per thumbnail
    /// number across all rows), and the close button.
    void buildRows();
    /// The tray and the category buttons, the first page in place.
    void buildTray();
    /// The pulsing hint on the button of the category now offered.
    void showHint();

    /// Whether `at` (stage units) is on a category button or an open row.
    bool holds(eng::Vec2 at) const;
    bool tookTouch() const override;

    /// Opens the row of the category that is open.
    void Thumb_Show();
    /// Closes every row and hands over to the next step.
    void Thumb_Close();
    /// A thumbnail's click: variant v of category k (only while its row is open).
    void choose(int k, int v);
    /// The close button's click.
    void closeClicked();

    int categoryCount() const { return std::min(int(m_member.categories.size()), kMaxCategories); }
    const Category& category(int k) const { return m_member.categories.at(size_t(k - 1)); }
    eng::Sprite* button(int k) const { return Button_Cat.at(size_t(k - 1)); }
    eng::ScrollView* row(int k) const { return Row.at(size_t(k - 1)); }
    eng::Button* thumbnail(int k, int v) const { return Thumb.at(size_t(k - 1)).at(size_t(v - 1)); }
    eng::Button* closeButton() const { return Close_BTN; }
    eng::Sprite* tray() const { return Tray; }
    eng::Sprite* rowPanel() const { return Row_Panel; }
    int32_t thumbColumn() const { return Thumb_Column; }
    /// Task_Step while category k's row is open.
    static int32_t openState(int k) { return 10 * k + 1; }

private:
    const Member& m_member;
    /// The category offered, or whose row is open; one past the last once all are done.
    int m_category = 1;
    bool m_open = false;
    Hooks m_hooks;
    int32_t Thumb_Column = 0;
    std::array<std::vector<eng::Sprite*>, kMaxCategories> m_bound{};

    eng::Sprite* Row_Panel = nullptr;
    eng::Sprite* Tray = nullptr;
    eng::Button* Close_BTN = nullptr;
    std::array<eng::ScrollView*, kMaxCategories> Row{};
    std::array<std::array<eng::Button*, kVariants>, kMaxCategories> Thumb{};
    std::array<eng::Sprite*, kMaxCategories> Button_Cat{};

    /// Category `k` offered, or its row open; Task_Step says so.
    void setStep(int k, bool open);
    int offered() const override;
    bool takes(int k, eng::Vec2 at) const override;
    void took(int k) override;
    int answeringCount() const override { return categoryCount(); }
    eng::Sprite* answering(int k) const override { return button(k); }
    void anyTouch() override;
    void showHint(int k) override;
    /// The category whose row is open, or 0.
    int openCategory() const;
    /// Buttons on one page of the tray.
    int pageSize() const;
    void placePage(int page) const;
    /// Design point of thumbnail 1 in an open row that has slid to its start.
    eng::Vec2 firstThumbAt() const;
    void stopRowHints();
    void armAutoClose();

    /// Whether the open row has had a choice.
    bool m_chosen = false;
    void parkPage(int page) const;
};

} // namespace kit

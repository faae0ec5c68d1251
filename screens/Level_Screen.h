#pragma once
#include "engine/director/EventDispatcher.h"
#include "engine/scene/GridHolder.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "kit/DesignSpace.h"

#include <array>
#include <cstdint>

/// The level map: an underwater landscape with waving water and trees and
/// eight pulsing boards, one per level. Each opening advances the interstitial
/// counter; a board announces its level and starts it; the back button and the
/// back key return to the title screen.
class Level_Screen : public kit::Factories<Level_Screen, kit::DesignLayer> {
public:
    static constexpr int kLevels = 8;
    static constexpr int kTrees = 5;

    bool init() override;

    /// Starts the level whose number is the selected level number (1..8).
    void Level_Method();

    eng::Button* board(int n) const { return Board.at(size_t(n)); }
    eng::Sprite* tree(int n) const { return Tree.at(size_t(n)); }
    eng::Button* backButton() const { return Back_BTN; }
    eng::Sprite* water() const { return Water; }
    eng::Sprite* background() const { return Background; }
    eng::GridHolder* waterWaves() const { return Water_Grid; }
    eng::GridHolder* treeWaves(int n) const { return Tree_Grid.at(size_t(n)); }
    int selectedLevel() const { return Level_Num; }

protected:
    void backKey() override;

private:
    void interstitialCadence();
    void buildScenery();
    void buildBoards();
    void buildDecorations();
    void buildWaves();
    void Board_Click(int n);
    void Back_Click();

    int32_t Level_Num = 1;
    eng::Sprite* Background = nullptr;
    eng::Sprite* Water = nullptr;
    eng::Sprite* Foreground = nullptr;
    eng::Node* Bubbles = nullptr;
    std::array<eng::Sprite*, kTrees + 1> Tree{};   ///< 1..5
    std::array<eng::Button*, kLevels + 1> Board{}; ///< 1..8
    eng::Button* Back_BTN = nullptr;
    eng::GridHolder* Water_Grid = nullptr;
    std::array<eng::GridHolder*, kTrees + 1> Tree_Grid{}; ///< 1..5
};

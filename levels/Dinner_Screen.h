#pragma once
#include "kit/LandRigs.h"
#include "kit/tools/Chooser.h"
#include "kit/tools/ServeTasks.h"
#include "kit/tools/ToolLevel.h"
#include "levels/PrinceAndMermaid.h"

#include <array>

/// Level 7: the mermaid and the prince sit at a dinner table. The child lays
/// the table in six steps (cloth, flower, candle, plates, drinks, food), each
/// chosen from a scrolling row of eight; then serves the food of each plate
/// and each drink to the mermaid's and the prince's mouth. Each eats or drinks
/// for 2 s, then the two speak seven lines and the popup comes up. The chooser
/// categories and the serving tasks are the tables at the top of the .cpp;
/// the level hosts the two mechanics, the chooser first.
class Dinner_Screen
    : public kit::ToolLevel<Dinner_Screen, PrinceAndMermaid<Dinner_Screen, kit::DinnerPrince, kit::DinnerMermaid>> {
public:
    static constexpr int kCategories = 6;
    // Serving steps: Task_Step of the first and the value once all is served.
    static constexpr int32_t kFirstServe = 7, kAllServed = 11;
    // Tags of the mouths' target dots: how far each has been served.
    static constexpr int kMouthEmpty = 1, kMouthFed = 2, kMouthDone = 3;

    Dinner_Screen();

    /// The chooser's step until the serving starts (kFirstServe), then the serving's.
    int32_t taskStep() const { return Serving.started() ? Serving.taskStep() : Choices.taskStep(); }
    int32_t toolDrag() const { return Serving.toolDrag(); }
    const kit::Chooser& chooser() const { return Choices; }
    kit::Chooser& chooser() { return Choices; }
    const kit::ServeTasks& serving() const { return Serving; }

    eng::Sprite* mermaidEyes() const { return Mermaid[DM::Eyes]; }
    eng::Sprite* tableCloth() const { return Table_Cloth; }
    eng::Sprite* flower() const { return Flower; }
    eng::Sprite* candle() const { return Candle; }
    eng::Sprite* plate(int i) const { return Plate.at(size_t(i - 1)); }
    eng::Sprite* food(int i) const { return Food.at(size_t(i - 1)); }
    eng::Sprite* carriedFood(int i) const { return Carried_Food.at(size_t(i - 1)); }
    eng::Sprite* drink(int i) const { return Drink.at(size_t(i - 1)); }
    eng::Sprite* targetDot(int i) const { return Target_Dot.at(size_t(i - 1)); }

protected:
    // On a wider screen the table, its dishes and the two at it stand
    // together, and the category buttons on their tray.
    static constexpr kit::KeepTogether kKeepTogether[] = {{100, 924, 512}, kit::kRightTrayGroup};
    Look look() const override
    {
        return {"Play_BG_8.png", "BG_Heart.plist", kit::kHighClouds, HandSlide::Quick, "Sparkle_S_1.mp3",
                false,           kKeepTogether,    {243, 200, 143}};
    }
    void buildCharacters() override;
    void startSchedules() override;
    const kit::Dialogue* dialogue() const override;
    void dialogueEnded() override;

private:
    void buildPrince();
    void buildMermaid();
    void buildTable();
    void bindChoices();
    void bindServing();

    kit::Chooser Choices;
    kit::ServeTasks Serving;

    using DP = kit::DinnerPrince;
    using DM = kit::DinnerMermaid;
    eng::Sprite* Table = nullptr;
    eng::Sprite* Table_Cloth = nullptr;
    eng::Sprite* Cloth_Front = nullptr;
    eng::Sprite* Flower = nullptr;
    eng::Sprite* Candle = nullptr;
    std::array<eng::Sprite*, 2> Plate{};
    std::array<eng::Sprite*, 2> Food{};
    std::array<eng::Sprite*, 2> Drink{};
    std::array<eng::Sprite*, 2> Carried_Food{};
    std::array<eng::Sprite*, 2> Target_Dot{};
};

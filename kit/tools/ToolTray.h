#pragma once
#include "kit/tools/ToolTable.h"

#include <array>

namespace eng {
class Sprite;
} // namespace eng

namespace kit {

class ToolStage;

/// The nodes of a tool table on its stage: the tray, the plate and its
/// probe, and for every number a desk, a tool picture, a hit dot, a piece, a
/// stain and a plate piece. The stage owns the nodes; these are non-owning.
class ToolTray : public ToolTable {
public:
    /// Tray, plate, and for each of the first `tools` numbers its desk, tool
    /// picture and hit dot (pieces, stains and plate pieces for all five),
    /// laid out as `member` says.
    void build(kit::ToolStage& stage, const Member& member, int tools);

    eng::Sprite* desk(int n) const { return Tool_Desk.at(size_t(n - 1)); }
    eng::Sprite* toolUp(int n) const { return Tool_Up.at(size_t(n - 1)); }
    eng::Sprite* hitDot(int n) const { return Hit_Dot.at(size_t(n - 1)); }
    eng::Sprite* piece(int i) const { return Piece.at(size_t(i - 1)); }
    eng::Sprite* stain(int i) const { return Stain.at(size_t(i - 1)); }
    eng::Sprite* platePiece(int i) const { return Plate_Piece.at(size_t(i - 1)); }
    eng::Sprite* tray() const { return Tool_Panel; }
    eng::Sprite* plate() const { return Plate; }
    eng::Sprite* plateDot() const { return Plate_Dot; }

    const std::array<eng::Sprite*, kParts>& pieces() const { return Piece; }
    const std::array<eng::Sprite*, kParts>& stains() const { return Stain; }

private:
    eng::Sprite* Tool_Panel = nullptr;
    eng::Sprite* Plate = nullptr;
    eng::Sprite* Plate_Dot = nullptr;
    std::array<eng::Sprite*, kMaxTools> Tool_Desk{};
    std::array<eng::Sprite*, kMaxTools> Tool_Up{};
    std::array<eng::Sprite*, kMaxTools> Hit_Dot{};
    std::array<eng::Sprite*, kParts> Piece{};
    std::array<eng::Sprite*, kParts> Stain{};
    std::array<eng::Sprite*, kParts> Plate_Piece{};
};

} // namespace kit

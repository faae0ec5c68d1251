/*
 * Describes three characters as tables of parts: a row gives a parent, a picture, a position, an
 * anchor and, where needed, a z order and a mirror flag. Rows are filled by enum index, and a
 * parent is either the holder or another row of the same table, so the parts form a tree under the
 * holder. The functions create no nodes; they return plain data by value for the rig to be built
 * from.
 */
#include "kit/SeaRigs.h"

namespace kit {

namespace {
constexpr int kVisibleZ = 1;              // the visible body copy above the parts behind it
constexpr int kFaceZ = 1;                 // the face above the body's other parts
constexpr eng::Vec2 kOverlay{0, 0};       // face parts drawn on the whole face picture,
constexpr eng::Vec2 kOverlayAnchor{0, 0}; // placed on its lower-left corner
} // namespace

std::vector<RigPart> NimoFish::parts(Facing facing)
{
    const bool M = facing == Facing::Right;
    std::vector<RigPart> rows(Rows);
    rows[Fin2] = {kOnHolder, "FS_Fish_Wing_2.png", M ? eng::Vec2{200, 15} : eng::Vec2{145, 15}, {0.5f, 1}, 0, M};
    rows[Fin3] = {kOnHolder, "FS_Fish_Wing_3.png", M ? eng::Vec2{160, 230} : eng::Vec2{190, 230}, {0.5f, 0.5f}, 0, M};
    // The tail joins at one edge of its picture. Facing right, its right edge (anchor x 1) sits at
    // x 5; facing left, its left edge (anchor x 0) sits at x 347. The two sides are set by hand,
    // not computed from each other, so a moved joint must be changed in both.
    rows[Tail] = {kOnHolder,
                  "FS_Fish_Tail.png",
                  M ? eng::Vec2{5, 121} : eng::Vec2{347, 121},
                  M ? eng::Vec2{1, 0.45f} : eng::Vec2{0, 0.45f},
                  0,
                  M};
    // Repeats the holder's own picture. Fins 2 and 3 and the tail hang from the holder at z 0, so
    // this copy at z 1 covers their joints.
    rows[Body] = {kOnHolder, "FS_Fish_Body.png", kParentCentre, {0.5f, 0.5f}, kVisibleZ, M};
    rows[Eyelid] = {Body, "FS_Fish_Close.png", kOverlay, kOverlayAnchor, 0, M};
    rows[Lips] = {Body, "FS_Fish_Lips_1.png", kOverlay, kOverlayAnchor, 0, M};
    rows[Fin1] = {Body,
                  "FS_Fish_Wing_1.png",
                  M ? eng::Vec2{170, 50} : eng::Vec2{190, 50},
                  M ? eng::Vec2{1, 0.6f} : eng::Vec2{0, 0.6f},
                  0,
                  M};
    return rows;
}

std::vector<RigPart> ElderSister::parts()
{
    std::vector<RigPart> rows(Rows);
    rows[LSolder] = {kOnHolder, "BP_C1_LSolder.png", {15, 205}, {0.75f, 0.9f}};
    // The arm is a chain, finger on hand on shoulder, so turning the shoulder carries the rest
    // along. Positions are measured in the parent's picture.
    rows[LHand] = {LSolder, "BP_C1_LHand.png", {12, 0}, {0.83f, 0.9f}};
    rows[LFinger] = {LHand, "BP_C1_LFinger.png", {8, 13}, {0.85f, 0.9f}};
    rows[Body] = {kOnHolder, "BP_C1_Body.png", {60.5f, 150}, {0.5f, 0.5f}, kVisibleZ};
    rows[Face] = {Body, "BP_C1_Face.png", {65, 260}, {0.6f, 0.1f}, kFaceZ};
    rows[Eyes] = {Face, "BP_C1_Eyes.png", kOverlay, kOverlayAnchor};
    rows[Lips] = {Face, "BP_C1_Lips_1.png", kOverlay, kOverlayAnchor};
    rows[Tail] = {Body, "BP_C1_Tail.png", {54, 54}, {0.26f, 0.9f}};
    rows[Dress] = {Body, "BP_C1_Dress.png", {50, 85}, {0.5f, 1}};
    rows[RSolder] = {Body, "BP_C1_RSolder.png", {100, 205}, {0.2f, 0.9f}};
    rows[RHand] = {RSolder, "BP_C1_RHand.png", {36, 15}, {0.2f, 0.9f}};
    rows[RFinger] = {RHand, "BP_C1_RFinger.png", {48, 12}, {0.1f, 0.9f}};
    rows[Hair] = {Face, "BP_C1_Hair.png", {63, 136}, {0.5f, 0.9f}};
    return rows;
}

std::vector<RigPart> SeaWitch::parts()
{
    std::vector<RigPart> rows(Rows);
    rows[Dress] = {kOnHolder, "Witch_Dress.png", {60, 233}, {0.5f, 0.9f}};
    rows[LSolder] = {kOnHolder, "Witch_LSolder.png", {20, 203}, {0.75f, 0.9f}};
    rows[LHand] = {LSolder, "Witch_LHand.png", {12, 13}, {0.83f, 0.9f}};
    rows[LFinger] = {LHand, "Witch_LFinger.png", {10, 15}, {0.85f, 0.9f}};
    rows[Bottle] = {LFinger, "MH_Liquid.png", {28, 35}, {0.5f, 0}};
    rows[Body] = {kOnHolder, "Witch_Body.png", {60.5f, 150}, {0.5f, 0.5f}, kVisibleZ};
    rows[Face] = {Body, "Witch_Face.png", {65, 260}, {0.6f, 0.1f}, kFaceZ};
    // kBlink names this same picture for the open eyes; change both together.
    rows[Eyes] = {Face, "BP_C1_Eyes.png", kOverlay, kOverlayAnchor};
    rows[Lips] = {Face, "Witch_Lips_1.png", kOverlay, kOverlayAnchor};
    rows[Tail] = {Body, "Witch_Tail.png", {56, 60}, {0.3f, 0.9f}};
    rows[RSolder] = {Body, "Witch_RSolder.png", {100, 205}, {0.2f, 0.9f}};
    rows[RHand] = {RSolder, "Witch_RHand.png", {36, 20}, {0.2f, 0.9f}};
    rows[RFinger] = {RHand, "Witch_RFinger.png", {40, 12}, {0.1f, 0.9f}};
    rows[Hair] = {Face, "Witch_Hair.png", {55, 136}, {0.5f, 0.9f}};
    rows[Hair2] = {Hair, "Witch_Hair2.png", kOverlay, kOverlayAnchor};
    // Sits on the same point of the face as the hair, but with anchor y 0.3 instead of 0.9: 70% of
    // the cap's height is above that point, against 10% of the hair's.
    rows[Cap] = {Face, "Witch_Cap.png", {55, 136}, {0.5f, 0.3f}};
    return rows;
}

} // namespace kit

/*
 * Describes six characters as tables of picture parts, one row per part: the parent (the holder or
 * another row), the picture, the position on the parent, the anchor and, where needed, a z order.
 * Each parts() sizes its table by Rows and fills it by the row's name, so the order of the
 * assignments does not decide the index. Since parts hang on other parts, moving or turning one
 * carries everything attached to it, and the choice of parent also decides what is drawn in front
 * of the body.
 */
#include "kit/LandRigs.h"

namespace kit {

namespace {
constexpr int kVisibleZ = 1;              // the visible body copy above the parts behind it
constexpr int kFaceZ = 1;                 // a face above the body's other parts
constexpr eng::Vec2 kOverlay{0, 0};       // face parts drawn on the whole face picture,
constexpr eng::Vec2 kOverlayAnchor{0, 0}; // placed on its lower-left corner
constexpr eng::Vec2 kMiddle{0.5f, 0.5f};
} // namespace

// Legs and face hang on the holder, so the body covers their joints, while the right arm hangs on
// the body and shows in front of it.
std::vector<RigPart> ShorePrince::parts()
{
    std::vector<RigPart> rows(Rows);
    // The anchor is the point the part turns about, here high on the leg; the negative x places it
    // left of the holder's corner.
    rows[LLeg] = {kOnHolder, "MM_C1_LLeg.png", {-290, 65}, {0.5f, 0.8f}};
    rows[RLeg] = {kOnHolder, "MM_C1_RLeg.png", {-290, 60}, {0.5f, 0.8f}};
    rows[Leg] = {kOnHolder, "MM_C1_Leg.png", {40, 65}, {0.8f, 0.5f}};
    rows[Face] = {kOnHolder, "MM_C1_Face.png", {112, 268}, {0.5f, 0.1f}};
    rows[Body] = {kOnHolder, "MM_C1_Body.png", kParentCentre, kMiddle, kVisibleZ};
    rows[Eyelid] = {Face, "MM_C1_Close.png", kOverlay, kOverlayAnchor};
    // Picture 1 is the resting mouth of a LipSeries, so the rig starts with the lips closed.
    rows[Lips] = {Face, "MM_C1_Lips_1.png", kOverlay, kOverlayAnchor};
    rows[RSolder] = {Body, "MM_C1_RSolder.png", {130, 209}, {0.6f, 0.8f}};
    rows[RHand] = {RSolder, "MM_C1_RHand.png", {23, 18}, {0.8f, 0.9f}};
    return rows;
}

// The left arm hangs on the holder, behind the body, and the right arm on the body, in front of
// it.
std::vector<RigPart> ShoreMermaid::parts()
{
    std::vector<RigPart> rows(Rows);
    rows[LSolder] = {kOnHolder, "MM_C2_LSolder.png", {140, 330}, {0.25f, 0.9f}};
    rows[LHand] = {LSolder, "MM_C2_LHand.png", {63, 12}, {0.27f, 0.9f}};
    // Turns add up along the chain: 5 degrees at LSolder, 3 at LHand and 2 here tilt the finger by
    // 10.
    rows[LFinger] = {LHand, "MM_C2_LFinger.png", {70, 13}, {0.25f, 0.9f}};
    rows[Body] = {kOnHolder, "MM_C2_Body.png", kParentCentre, kMiddle, kVisibleZ};
    // Raised by its z so that the dress and right arm, also children of Body, do not cover the
    // face.
    rows[Face] = {Body, "MM_C2_Face.png", {90, 384}, {0.4f, 0.1f}, kFaceZ};
    rows[Eyes] = {Face, "MM_C2_Eyes.png", kOverlay, kOverlayAnchor};
    rows[Lips] = {Face, "MM_C2_Lips_1.png", kOverlay, kOverlayAnchor};
    rows[Dress] = {Body, "MM_C2_Dress.png", {97, 220}, {0.5f, 1}};
    rows[RSolder] = {Body, "MM_C2_RSolder.png", {63, 333}, {0.8f, 0.9f}};
    rows[RHand] = {RSolder, "MM_C2_RHand.png", {22, 16}, {0.8f, 0.9f}};
    rows[RFinger] = {RHand, "MM_C2_RFinger.png", {11, 12}, {0.9f, 0.9f}};
    rows[Hair] = {Face, "MM_C2_Hair.png", {46, 121}, {0.5f, 0.9f}};
    rows[Ear] = {Face, "MM_C2_Ear.png", kOverlay, kOverlayAnchor};
    return rows;
}

std::vector<RigPart> DinnerPrince::parts()
{
    std::vector<RigPart> rows(Rows);
    rows[Body] = {kOnHolder, "DS_C1_Body.png", kParentCentre, kMiddle, kVisibleZ};
    // The face hangs on Body here, not on the holder, so it follows the body's motion.
    rows[Face] = {Body, "DS_C1_Face.png", {208, 390}, {0.5f, 0.1f}};
    rows[Eyelid] = {Face, "DS_C1_Close.png", kOverlay, kOverlayAnchor};
    rows[Lips] = {Face, "DS_C1_Lips_1.png", kOverlay, kOverlayAnchor};
    return rows;
}

std::vector<RigPart> DinnerMermaid::parts()
{
    std::vector<RigPart> rows(Rows);
    rows[Body] = {kOnHolder, "DS_C2_Body.png", kParentCentre, kMiddle, kVisibleZ};
    rows[Face] = {Body, "DS_C2_Face.png", {140, 350}, {0.5f, 0.1f}, kFaceZ};
    rows[Eyes] = {Face, "DS_C2_Eyes.png", kOverlay, kOverlayAnchor};
    rows[Lips] = {Face, "DS_C2_Lips_1.png", kOverlay, kOverlayAnchor};
    // Anchored near its top edge, so it swings from there when turned.
    rows[Hair] = {Face, "DS_C2_Hair.png", {54, 140}, {0.5f, 0.9f}};
    rows[Ear] = {Face, "DS_C2_Ear.png", kOverlay, kOverlayAnchor};
    return rows;
}

std::vector<RigPart> KissPrince::parts()
{
    std::vector<RigPart> rows(Rows);
    // On the holder, so Body's higher z covers the lower edge of the face, and a turn of Body
    // leaves the head alone.
    rows[Face] = {kOnHolder, "KS_C1_Face.png", {80, 595}, {0.5f, 0.1f}};
    rows[Body] = {kOnHolder, "KS_C1_Body.png", kParentCentre, kMiddle, kVisibleZ};
    rows[Eyelid] = {Face, "KS_C1_Close.png", kOverlay, kOverlayAnchor};
    rows[Lips] = {Face, "KS_C1_Lips_1.png", kOverlay, kOverlayAnchor};
    rows[Sholder] = {Body, "KS_C1_Sholder.png", {135, 530}, {0.5f, 0.9f}};
    rows[Hand] = {Sholder, "KS_C1_Hand.png", {58, 45}, {0.8f, 0.9f}};
    return rows;
}

std::vector<RigPart> KissMermaid::parts()
{
    std::vector<RigPart> rows(Rows);
    rows[Body] = {kOnHolder, "KS_C2_Body.png", kParentCentre, kMiddle, kVisibleZ};
    // The anchor lies near the middle of the picture, so the head tilts about that point and not
    // about its lower edge as in the other rigs.
    rows[Face] = {Body, "KS_C2_Face.png", {170, 550}, {0.6f, 0.4f}, kFaceZ};
    rows[Eyelid] = {Face, "KS_C2_Close.png", kOverlay, kOverlayAnchor};
    rows[Lips] = {Face, "KS_C2_Lips_1.png", kOverlay, kOverlayAnchor};
    // Pinned by its upper-left corner; the face stays above it through kFaceZ.
    rows[Hand] = {Body, "KS_C2_Hand_1.png", {95, 500}, {0, 1}};
    return rows;
}

} // namespace kit

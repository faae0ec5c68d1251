/*
 * Turns a table of RigPart rows into a tree of sprites, and can later move that tree into another
 * pose. A table's parts() fills one row per enumerator, buildRig walks the rows once and stores
 * each sprite under its row's index, and repose walks the same indices again. Row index is thus
 * the shared key: tables, parent links and Rig::parts agree only while the enum order stays put
 * and every parent comes before its children.
 */
#include "kit/Rig.h"

#include "engine/base/Log.h"

namespace kit {

namespace {
// Centring is worked out from the parent's content size at the time of the call: a 200 x 300
// parent gives (100, 150).
eng::Vec2 positionOn(const eng::Node* parent, RigAt at)
{
    if (!at.onParentCentre) return at.point;
    const eng::Size size = parent->getContentSize();
    return {size.width / 2, size.height / 2};
}
} // namespace

// Only the holder goes through the design-space conversion and scaling; the parts are placed in
// their parents' own units and follow the holder.
Rig buildRig(DesignLayer& layer, const char* holderPicture, eng::Vec2 at, int z, std::span<const RigPart> parts)
{
    Rig rig;
    rig.holder = eng::Sprite::create(holderPicture);
    rig.holder->setPosition(layer.D(at));
    layer.scaled(rig.holder);
    layer.addChild(rig.holder, z);
    // LevelFrame::answerTouch picks out a character by this zero opacity together with its
    // children, so a holder made visible would no longer answer touches.
    rig.holder->setOpacity(0);

    // Sized up front with nulls so a row left out keeps its slot and later rows keep their index.
    rig.parts.assign(parts.size(), nullptr);
    for (size_t i = 0; i < parts.size(); ++i) {
        const RigPart& p = parts[i];
        // The sign is tested before the cast, since a negative index would turn into a huge
        // size_t. Row 3 may hang on rows 0 to 2 or on the holder, not on itself.
        const bool parentKnown = p.parent == kOnHolder || (p.parent >= 0 && size_t(p.parent) < i);
        if (!parentKnown && p.picture) {
            eng::log("rig %s: row %zu (%s) hangs on row %d, which is not an earlier row; left out", holderPicture, i,
                     p.picture, p.parent);
        }
        eng::Node* parent = !parentKnown ? nullptr : p.parent == kOnHolder ? rig.holder : rig.parts[size_t(p.parent)];
        if (!p.picture || !parent) continue;
        eng::Sprite* s = eng::Sprite::create(p.picture);
        s->setAnchorPoint(p.anchor);
        s->setPosition(positionOn(parent, p.at));
        s->setFlippedX(p.mirrored);
        parent->addChild(s, p.z);
        rig.parts[i] = s;
    }
    return rig;
}

// Parent, picture and z of the new rows are not read: each sprite stays under the node it was
// built on. If the lengths differ, the surplus rows or parts are left untouched.
void repose(const Rig& rig, std::span<const RigPart> parts, bool mirrorHolder)
{
    rig.holder->setFlippedX(mirrorHolder);
    for (size_t i = 0; i < parts.size() && i < rig.parts.size(); ++i) {
        eng::Sprite* s = rig.parts[i];
        if (!s) continue;
        const RigPart& p = parts[i];
        s->setFlippedX(p.mirrored);
        s->setAnchorPoint(p.anchor);
        s->setPosition(positionOn(s->getParent(), p.at));
    }
}

std::vector<RigPart> YoungMermaid::parts(const Variant& v)
{
    // She faces right: every picture drawn for her sister is mirrored.
    constexpr bool M = true;
    constexpr int kVisibleZ = 1; // the visible body copy above the arm behind it
    constexpr int kFaceZ = 1;    // the face above the body's other parts
    // Unassigned rows would have a null picture, which buildRig skips.
    std::vector<RigPart> rows(Rows);
    rows[LSolder] = {kOnHolder, "BP_C1_LSolder.png", {105, 203}, {0.25f, 0.9f}, 0, M};
    rows[LHand] = {LSolder, "BP_C1_LHand.png", {63, 12}, {0.27f, 0.9f}, 0, M};
    rows[Bottle] = {LHand, v.bottle, {95, -10}, {0.5f, 1}};
    rows[LFinger] = {LHand, "BP_C1_LFinger.png", {80, 13}, {0.25f, 0.9f}, 0, M};
    rows[Body] = {kOnHolder, "BP_C2_Body.png", {59.5f, 150}, {0.5f, 0.5f}, kVisibleZ};
    rows[Face] = {Body, "BP_C1_Face.png", {54, 260}, {0.4f, 0.1f}, kFaceZ, M};
    rows[Eyes] = {Face, "BP_C1_Eyes.png", {0, 0}, {0, 0}, 0, M};
    rows[Lips] = {Face, "BP_C1_Lips_1.png", {0, 0}, {0, 0}, 0, M};
    rows[Tail] = {Body, "BP_C2_Tail.png", {63, 54}, {0.73f, 0.9f}};
    rows[Dress] = {Body, "BP_C2_Dress.png", {58, 85}, {0.5f, 1}};
    rows[RSolder] = {Body, "BP_C1_RSolder.png", {15, 205}, {0.8f, 0.9f}, 0, M};
    rows[RHand] = {RSolder, "BP_C1_RHand.png", {23, 16}, {0.8f, 0.9f}, 0, M};
    rows[RFinger] = {RHand, "BP_C1_RFinger.png", {11, 12}, {0.9f, 0.9f}, 0, M};
    rows[Hair] = {Face, "BP_C2_Hair.png", {54, v.hairY}, {0.5f, 0.9f}};
    rows[Ear] = {Face, "BP_C2_Ear.png", {23, 53}};
    return rows;
}

std::vector<RigPart> CloseUpMermaid::parts(const Variant& v)
{
    // Drawn for her right side: the left arm is the right one mirrored.
    constexpr bool M = true;
    constexpr int kVisibleZ = 1; // the visible body copy above the arms behind it, the face above the body
    std::vector<RigPart> rows(Rows);
    // Flipping leaves the anchor alone, so it is mirrored by hand: 0.2 on the right arm becomes 1
    // - 0.2 = 0.8 here.
    rows[LSolder] = {kOnHolder, "CS_Sholder.png", {20, 246}, {0.8f, 0.8f}, 0, M};
    rows[RSolder] = {kOnHolder, "CS_Sholder.png", {145, 246}, {0.2f, 0.8f}};
    rows[LHand] = {LSolder, "CS_Hand.png", {0, 12}, {0.8f, 0.9f}, 0, M};
    rows[RHand] = {RSolder, "CS_Hand.png", {63, 16}, {0.2f, 0.9f}};
    rows[Body] = {kOnHolder, "CS_Body.png", {84.5f, 155}, {0.5f, 0.5f}, kVisibleZ};
    rows[Face] = {Body, "CS_Face.png", {85, 310}, {0.5f, 0.1f}, kVisibleZ};
    rows[Eyes] = {Face, "CS_Eyes.png", {0, 0}, {0, 0}, 0, M};
    rows[Lips] = {Face, "CS_Lips_1.png", {0, 0}, {0, 0}, 0, M};
    rows[FaceDust] = {Face, v.faceDust, {82, 0}, {0.5f, 0}};
    rows[Tail] = {Body, "CS_Tail.png", {86, 65}, {0.75f, 0.9f}};
    rows[TailDust] = {Tail, v.tailDust, {0, 0}, {0, 0}};
    rows[Legs] = {Body, v.legs, {85, 70}, {0.5f, 1}};
    // Hangs on Legs, so a variant with null legs shows no leg dust either, whatever legDust names.
    rows[LegDust] = {Legs, v.legDust, {0, 0}, {0, 0}};
    rows[Dress] = {Body, "CS_Dress.png", {80, 115}, {0.5f, 1}};
    rows[Hair] = {Face, "CS_Hair.png", {85, 185}, {0.5f, 0.9f}};
    return rows;
}

} // namespace kit

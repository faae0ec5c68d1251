#include "kit/tools/ToolTray.h"

#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "kit/TapArea.h"
#include "kit/tools/ToolStage.h"

namespace kit {

namespace {

// The plate the tweezers drop their pieces on, and where its pieces lie on it
// (plate units): x 60..160, y 70..80, turned 1..360 degrees.
constexpr const char* kPlate = "Plate.png";
constexpr eng::Vec2 kPlateAt{150, 150};
constexpr unsigned kPlatePieceX = 60, kPlatePieceXSpan = 101;
constexpr unsigned kPlatePieceY = 70, kPlatePieceYSpan = 11;
constexpr unsigned kPlatePieceTurn = 1, kPlatePieceTurnSpan = 360;

// Hit dots: invisible probes whose box alone counts.
constexpr const char* kDot = "dott_sprite.png";
constexpr float kSmallDot = 0.4f;

// Draw order on the layer. Probes and hidden targets lie under the background.
constexpr int kUnderBackgroundZ = -1;
constexpr int kPartZ = 2;
constexpr int kTrayZ = 4;
constexpr int kDeskZ = 5;
constexpr int kPlateZ = 9;
constexpr int kToolZ = 10;

} // namespace

void ToolTray::build(kit::ToolStage& stage, const Member& member, int tools)
{
    const kit::StageScale scale = stage.stageScale();
    auto picture = [&stage, &scale](const std::string& file, eng::Vec2 at, int z, int tag = -1) {
        eng::Sprite* p = eng::Sprite::create(file);
        p->setPosition(at);
        scale.apply(p);
        p->setTag(tag);
        stage.addToStage(p, z);
        return p;
    };
    const eng::Vec2 park = scale.park();

    const Tray& tray = member.tray;
    Tool_Panel = picture(tray.picture, scale.D(tray.at), kTrayZ);
    Tool_Panel->setAnchorPoint(tray.anchor);
    if (member.pieceFormat) {
        Plate = picture(kPlate, scale.D(kPlateAt), kPlateZ);
        Plate->setVisible(false);
        Plate_Dot = picture(kDot, scale.D(kPlateAt), kUnderBackgroundZ);
    }

    // One pass per number, in the order desk, tool, dot, piece, stain, plate
    // piece; everything waits at the park position until the pass is over.
    for (int i = 1; i <= kMaxTools; ++i) {
        const size_t k = size_t(i - 1);
        if (i <= tools) {
            Tool_Desk[k] = picture(member.deskFormat(i), park, kDeskZ, kDeskReady);
            Tool_Up[k] = picture(member.toolUpFormat(i), park, kToolZ);
            Hit_Dot[k] = picture(kDot, park, kUnderBackgroundZ);
        }
        if (member.pieceFormat) Piece[k] = picture(member.pieceFormat(i), park, kPartZ, kPieceInPlace);
        if (member.stainFormat) Stain[k] = picture(member.stainFormat(i), park, kPartZ, kSpotUntreated);
        if (Plate) {
            eng::Sprite* p = eng::Sprite::create(member.platePieceFormat(i));
            const float u = eng::randomUnit();
            const float v = eng::randomUnit();
            p->setAnchorPoint({u, v});
            const float x = float(kPlatePieceX + eng::random32() % kPlatePieceXSpan);
            const float y = float(kPlatePieceY + eng::random32() % kPlatePieceYSpan);
            p->setPosition(x, y);
            p->setRotation(float(kPlatePieceTurn + eng::random32() % kPlatePieceTurnSpan));
            p->setVisible(false);
            Plate->addChild(p);
            Plate_Piece[k] = p;
        }
    }

    for (int n = 1; n <= tools; ++n) {
        const Task& t = member.tasks.at(size_t(n - 1));
        if (t.smallDot) hitDot(n)->setScale(kSmallDot * scale.ps);
        toolUp(n)->setAnchorPoint(t.toolAnchor);
        desk(n)->setPosition(scale.D(tray.desks[size_t(n - 1)]));
        kit::makeTapTarget(desk(n)); // a desk takes touches up to the midline to the next
    }
    for (size_t k = 0; k < size_t(kParts); ++k) {
        if (Piece[k]) Piece[k]->setPosition(scale.D(member.piecesAt[k]));
        if (Stain[k]) Stain[k]->setPosition(scale.D(member.stainsAt[k]));
    }
}

} // namespace kit

/*
 * Turns the current selection into a moving preview and, on request, into a placed piece. Each
 * Update rebuilds the preview if the selection has changed and moves it to FindPlacement;
 * PlaceObject asks the same function, so the piece lands where the preview stands. PlaceAt checks
 * the refusals, lets Place clone the template and join it to a building, then tells the listeners.
 * The heading is shared by preview and placement, and the preview is owned here and destroyed when
 * the component is disabled or destroyed.
 */
#include "platform/survival/BuildingPlacer.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/survival/BuildingGroup.h"
#include "platform/survival/BuildingPiece.h"
#include "platform/survival/BuildingRaycast.h"
#include "platform/survival/FrameworkHooks.h"

namespace survival {

void BuildingPlacer::Reflect(engine::TypeBuilder<BuildingPlacer>& t) {
    t.Field("m_View", &BuildingPlacer::m_View)
        .Field("m_MaxDistance", &BuildingPlacer::m_MaxDistance)
        .Field("m_PlaceDistance", &BuildingPlacer::m_PlaceDistance)
        .Field("m_LayerMask", &BuildingPlacer::m_LayerMask)
        .Op("PlaceObject", &BuildingPlacer::PlaceObject)
        .Op("PlaceAt", &BuildingPlacer::PlaceAtPosition)
        .Op("RotateObject", &BuildingPlacer::RotateObject)
        .Op("CurrentHeading", &BuildingPlacer::CurrentHeading);
}

// Only the settings are copied. Sharing the preview reference would let two builders move and
// destroy the same object; the copy also needs a selection source of its own and starts at heading
// 0.
BuildingPlacer::BuildingPlacer(const BuildingPlacer& other)
    : engine::Component(other),
      m_View(other.m_View),
      m_MaxDistance(other.m_MaxDistance),
      m_PlaceDistance(other.m_PlaceDistance),
      m_LayerMask(other.m_LayerMask) {}

BuildingPiece* BuildingPlacer::Selection() const { return m_Source ? m_Source() : nullptr; }

const engine::Object* BuildingPlacer::ViewObject() const {
    if (m_View) return m_View.get();
    if (const engine::Camera* cam = engine::Camera::World(engine())) return cam->owner();
    if (const engine::Object* tagged = engine().FindTagged("WorldCamera")) return tagged;
    return owner();
}

engine::Vec3 BuildingPlacer::FindPlacement() const {
    const engine::Object* view = ViewObject();
    const engine::Vec3 from = view->Position();
    const engine::Vec3 forward = view->Forward();
    // The view ray lands the piece on whatever the player looks at.
    BuildingHit hit;
    // The preview cannot catch this ray, since pieces that are not solid are dropped from the
    // hits; otherwise it would creep towards the viewer frame by frame.
    if (BuildingRaycast::First(engine(), from, forward, m_MaxDistance, hit, m_LayerMask)) return hit.point;
    // Looking at the sky or far away: straight ahead, on whatever lies below that spot.
    engine::Vec3 flat{forward.x, 0, forward.z};
    flat = flat.Normalized();
    // Looking straight up or down leaves no horizontal part, so world +Z stands in and the spot
    // still lies m_PlaceDistance away.
    if (flat == engine::Vec3{}) flat = {0, 0, 1};
    engine::Vec3 spot = from + flat * m_PlaceDistance;
    if (BuildingRaycast::First(engine(), spot, {0, -1, 0}, m_MaxDistance, hit, m_LayerMask)) return hit.point;
    // Nothing below within reach either: level with the player's feet.
    const engine::Object* feet = view;
    while (feet->parent()) feet = feet->parent();
    // The root of the view's hierarchy stands for the feet, as the view itself usually sits at eye
    // height.
    spot.y = feet->Position().y;
    return spot;
}

void BuildingPlacer::RotateObject(float degrees) { m_Heading = NormalizeHeading(m_Heading + degrees); }

bool BuildingPlacer::PlaceObject() {
    BuildingPiece* selection = Selection();
    // Checked here too, so that placing with nothing selected returns quietly, without the warning
    // PlaceAt logs.
    if (!selection) return false;
    return PlaceAt(FindPlacement(), m_Heading);
}

bool BuildingPlacer::PlaceAt(engine::Vec3 position, float heading) {
    BuildingPiece* selection = Selection();
    if (!selection) {
        engine().log.Warning("Nothing is selected to build");
        return false;
    }
    // Tested on the template before anything is cloned, so a refusal leaves no object behind.
    if (PlacementRefusal why = WhyNotAt(*selection, position, heading); why != PlacementRefusal::None) {
        engine().log.Warning("'" + selection->m_Name + "' was not placed: " +
                             (why == PlacementRefusal::OutsideItsZone ? "it goes only in its zone"
                                                                      : "it would stand around the player"));
        Refused.Raise(*selection, why);
        FrameworkHooks::Of(engine()).refused.Raise(
            why == PlacementRefusal::OutsideItsZone
                ? "the " + selection->m_Name + " can only be placed in its zone, where the arrow points"
                : "the " + selection->m_Name + " would stand around you: step away from the place first");
        return false;
    }
    BuildingPiece* piece = Place(engine(), *selection, position, heading);
    if (!piece) return false;
    // Set before the signal, so listeners already see the new piece through LastPlaced.
    m_LastPlaced = piece;
    Placed.Raise(*piece);
    return true;
}

PlacementRefusal BuildingPlacer::WhyNotAt(const BuildingPiece& tmpl, engine::Vec3 position,
                                          float heading) const {
    // The same rotation Place gives the copy; the tests below hold only while the two agree.
    const engine::Quat turn = engine::Quat::Euler(0, heading, 0);
    if (!tmpl.m_ZoneTag.empty()) {
        const engine::Vec3 middle = position + turn * tmpl.m_BoundsCenter;
        bool inside = false;
        // A tiny sphere serves as a point test at the middle of the box. Triggers must be asked
        // for, because zones are trigger volumes.
        for (engine::Collider* c :
             physics::OverlapSphere(middle, 0.01f, physics::kAllLayers, physics::TriggerQuery::Collide))
            inside = inside || (c->isTrigger && c->object().tag == tmpl.m_ZoneTag);
        if (!inside) return PlacementRefusal::OutsideItsZone;
    }
    // The player who builds: a piece whose box takes in his body at its middle (walls, a hut)
    // would shut him in; a floor or a raft at his feet does not.
    const engine::Object* player = owner();
    while (player->parent()) player = player->parent();
    const auto* body = player->GetBelow<physics::CharacterController>();
    if (!body) return PlacementRefusal::None;
    const float radius = body->WorldRadius();
    const engine::Vec3 middle = body->WorldCenter();
    // Giving the body the piece's own height leaves only the horizontal offset, which is turned
    // into the box's axes. Height is compared separately in world space, which works because the
    // piece turns only about the vertical.
    engine::Vec3 local =
        turn.Inverse() * (engine::Vec3{middle.x, position.y, middle.z} - position) - tmpl.m_BoundsCenter;
    const engine::Vec3 half = tmpl.m_BoundsSize * 0.5f;
    const float bottom = position.y + tmpl.m_BoundsCenter.y - half.y;
    const float top = position.y + tmpl.m_BoundsCenter.y + half.y;
    // The radius widens the box sideways: a box 1 wide and a body of radius 0.5 overlap below 1.0
    // from the centre. With a body middle at height 1, a wall from 0 to 3 is refused, while a
    // floor from -0.1 to 0.1 passes.
    const bool around = std::abs(local.x) < half.x + radius && std::abs(local.z) < half.z + radius &&
                        bottom < middle.y && middle.y < top;
    return around ? PlacementRefusal::AroundThePlayer : PlacementRefusal::None;
}

// Makes no refusal check and raises no Placed signal; PlaceAt does both around it.
BuildingPiece* BuildingPlacer::Place(engine::Engine& engine, const BuildingPiece& tmpl, engine::Vec3 position,
                                     float heading) {
    engine::Object* copy = engine.Clone(*tmpl.owner(), position, engine::Quat::Euler(0, heading, 0));
    if (!copy) return nullptr;
    auto* piece = copy->Get<BuildingPiece>();
    if (!piece) {
        engine.log.Error("'" + tmpl.owner()->name + "' has no BuildingPiece to place");
        engine.Destroy(copy);
        return nullptr;
    }
    std::vector<BuildingHit> supports;
    // The result is ignored on purpose of placement: a piece without support is still placed and
    // starts its own building.
    piece->HasSupport(supports);
    BuildingPiece* restsOn = nullptr;
    // Takes the nearest support that is a piece, passing over terrain: with ground at 0.05 and a
    // floor at 0.1, it rests on the floor.
    for (const BuildingHit& h : supports)
        if (h.piece) {
            restsOn = h.piece;
            break;
        }
    BuildingGroup* group = restsOn ? restsOn->Building() : nullptr;
    if (!group) group = engine.CreateObject("Building")->Add<BuildingGroup>();
    // Linked before AddPiece, which reports the piece to the recorder, so the attachment is
    // already there at that moment.
    piece->SetAttachedTo(restsOn);
    group->AddPiece(piece);
    return piece;
}

void BuildingPlacer::Update() {
    BuildingPiece* selection = Selection();
    // The second test rebuilds a preview that was destroyed from elsewhere while the selection
    // stayed the same.
    if (selection != m_Template.get() || (selection && !m_Preview)) RefreshPreview(selection);
    if (BuildingPiece* preview = m_Preview.get()) {
        preview->owner()->SetPosition(FindPlacement());
        preview->owner()->SetRotation(engine::Quat::Euler(0, m_Heading, 0));
    }
}

void BuildingPlacer::RefreshPreview(BuildingPiece* selection) {
    DropPreview();
    // Must follow DropPreview, which clears m_Template; the other way round, Update would rebuild
    // the preview every frame.
    m_Template = selection;
    if (!selection) return;
    // The preview is a bare box with the piece's shape: a full copy would bring the piece's own
    // behaviour and tags into the world before it is placed.
    engine::Object* ghost = engine().CreateObject(selection->owner()->name + "(Preview)");
    ghost->layer = selection->owner()->layer;
    auto* shape = ghost->Add<BuildingPiece>();
    shape->SetPreview(true);
    shape->m_Name = selection->m_Name;
    shape->m_BoundsCenter = selection->m_BoundsCenter;
    shape->m_BoundsSize = selection->m_BoundsSize;
    m_Preview = shape;
}

// Can run twice in a row, as on disable and then destroy: the second call finds no preview.
// Clearing the template makes the next Update build a new one.
void BuildingPlacer::DropPreview() {
    if (BuildingPiece* preview = m_Preview.get()) engine().Destroy(preview->owner());
    m_Preview = nullptr;
    m_Template = nullptr;
}

void BuildingPlacer::OnDisable() { DropPreview(); }

void BuildingPlacer::OnDestroy() { DropPreview(); }

}  // namespace survival

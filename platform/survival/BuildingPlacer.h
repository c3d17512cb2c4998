#pragma once

#include <functional>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/survival/BuildingPiece.h"

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace survival {

// The builder: shows where the selected piece would go and places copies of it. A placed piece
// joins the building of the piece it rests on, or starts a new one.
class BuildingPlacer : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BuildingPlacer";
    static void Reflect(engine::TypeBuilder<BuildingPlacer>& t);

    engine::Ref<engine::Object> m_View;  // where the player looks from; the main camera when not set
    float m_MaxDistance = 8;             // how far the view ray looks for a place
    float m_PlaceDistance = 3;           // how far ahead a piece goes when the ray meets nothing
    int m_LayerMask = ~0;

    BuildingPlacer() = default;
    BuildingPlacer(const BuildingPlacer& other);

    // Where the selection comes from (the player's selected buildable); read every frame.
    void SetSelectionSource(std::function<BuildingPiece*()> source) { m_Source = std::move(source); }
    BuildingPiece* Selection() const;

    // Places the selection where the preview shows it. False when nothing is selected.
    bool PlaceObject();
    // Places the selection at a given spot and heading (degrees about the vertical axis).
    bool PlaceAt(engine::Vec3 position, float heading);
    bool PlaceAtPosition(float x, float y, float z, float heading) { return PlaceAt({x, y, z}, heading); }
    // Turns the next piece by `degrees`.
    void RotateObject(float degrees);
    float CurrentHeading() const { return m_Heading; }
    // Where the preview goes: the first thing the view ray meets, else on what lies below the
    // spot `m_PlaceDistance` ahead.
    engine::Vec3 FindPlacement() const;

    BuildingPiece* Preview() const { return m_Preview.get(); }
    BuildingPiece* LastPlaced() const { return m_LastPlaced.get(); }

    // Sent with every piece placed.
    engine::Signal<BuildingPiece&> Placed;

    // A copy of `tmpl` at the spot, upright and turned to `heading`, joined to the building of
    // the piece it rests on or to a new group object named "Building". Null (and an error line)
    // when the template has no piece.
    static BuildingPiece* Place(engine::Engine& engine, const BuildingPiece& tmpl, engine::Vec3 position,
                                float heading);

    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void RefreshPreview(BuildingPiece* selection);
    void DropPreview();
    const engine::Object* ViewObject() const;

    std::function<BuildingPiece*()> m_Source;
    engine::Ref<BuildingPiece> m_Template;  // what the preview stands for
    engine::Ref<BuildingPiece> m_Preview;
    engine::Ref<BuildingPiece> m_LastPlaced;
    float m_Heading = 0;
};

}  // namespace survival

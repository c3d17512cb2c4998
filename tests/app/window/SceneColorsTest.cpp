#include <gtest/gtest.h>

#include "app/window/SceneColors.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/ui/Widgets.h"

namespace castaway::window {
namespace {

// A renderer's material as another part of the game might write it: any type with a colour.
class PaintedLook : public engine::Component {
public:
    static constexpr std::string_view TypeName = "PaintedLook";
    static void Reflect(engine::TypeBuilder<PaintedLook>& t) {
        t.Field("materialColor", &PaintedLook::materialColor);
    }
    engine::Color materialColor{0.1f, 0.2f, 0.3f, 1};
};

TEST(SceneColors, authoredColourWinsOverTheFallbackAndWidgetsDoNotCount) {
    engine::Engine e;
    e.registry.Add<PaintedLook>();
    engine::RegisterWidgetTypes(e.registry);
    engine::Object* rock = e.CreateObject("Rock");
    // A widget's colour is not the object's look in the world.
    rock->Add<engine::Image>()->color = {1, 0, 0, 1};
    engine::Color fallback = ColorOf(*rock, ShapeKind::Box);
    EXPECT_EQ(fallback, DefaultColor("Untagged", "Rock", 0, ShapeKind::Box));
    rock->Add<PaintedLook>();
    EXPECT_EQ(ColorOf(*rock, ShapeKind::Box), (engine::Color{0.1f, 0.2f, 0.3f, 1}));
    // A child without a colour of its own takes its parent's.
    engine::Object* chip = e.CreateObject("Chip", rock);
    EXPECT_EQ(ColorOf(*chip, ShapeKind::Sphere), (engine::Color{0.1f, 0.2f, 0.3f, 1}));
}

TEST(SceneColors, fallbacksTellThingsApart) {
    struct Case {
        const char* tag;
        const char* name;
        int layer;
    };
    // Each of these must differ from plain scenery, and the ground bands from each other.
    const engine::Color scenery = DefaultColor("Untagged", "Thing", 0, ShapeKind::Box);
    for (Case c :
         {Case{"Player", "Player", 11}, Case{"Ladder", "Tower Ladder", 0}, Case{"Untagged", "Palm 1", 0},
          Case{"Untagged", "Boulder", 0}, Case{"Untagged", "Item Pickup(Clone)", 0},
          Case{"Untagged", "Yeti", 13}, Case{"CompFire", "Campfire(Clone)", 0}})
        EXPECT_NE(DefaultColor(c.tag, c.name, c.layer, ShapeKind::Box), scenery) << c.name;
    const engine::Color sand = GroundColor(0.2f, 0.05f, 10), grass = GroundColor(2, 0.05f, 10),
                        rock = GroundColor(2, 0.9f, 10), seabed = GroundColor(-1, 0, 10);
    EXPECT_NE(sand, grass);
    EXPECT_NE(grass, rock);
    EXPECT_NE(sand, seabed);
    EXPECT_EQ(GroundColor(9.5f, 0.05f, 10), rock) << "high ground of a tall island is rock";
}

}  // namespace
}  // namespace castaway::window

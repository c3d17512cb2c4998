/*
 * Puts a human detector and an animal detector in front of the player, dresses the player one
 * leather piece at a time and checks after each piece which of the two still has a target.
 */
#include "platform/survival/EntityDetection.h"
#include "tests/inventory/InventoryWorld.h"

namespace invtest {
namespace {

TEST(HumanDetection, aHumanDetectorLosesSightOfAPlayerOnlyInTheWholeLeatherOutfit) {
    InventoryWorld w;
    engine::Engine& e = w.e();
    engine::Object* player = e.FindTagged("Player");
    ASSERT_NE(player, nullptr);
    auto watcher = [&](const char* name, bool human) {
        engine::Object* o = e.CreateObject(name);
        // Six units along +z from the player, turned 180 degrees so that it looks back along -z at
        // them.
        o->SetPosition(player->Position() + engine::Vec3{0, 0, 6});
        o->SetRotation(engine::Quat::Euler(0, 180, 0));
        auto* d = o->Add<survival::EntityDetection>();
        d->isHuman = human;
        // Each entry is "collection/item" and has to match the pairs in `outfit` below, or the
        // disguise would not be complete.
        d->m_DisguiseItems = {"Head Equipment/Leather Helmet", "Torso Equipment/Leather Chestplate",
                              "Legs Equipment/Leather Leggings", "Feet Equipment/Leather Boots"};
        return d;
    };
    survival::EntityDetection* tribesman = watcher("Tribesman", true);
    survival::EntityDetection* animal = watcher("Boar", false);
    e.Step();
    const char* outfit[][2] = {{"Head Equipment", "Leather Helmet"},
                               {"Torso Equipment", "Leather Chestplate"},
                               {"Legs Equipment", "Leather Leggings"},
                               {"Feet Equipment", "Leather Boots"}};
    for (int worn = 0; worn <= 4; ++worn) {
        SCOPED_TRACE(std::to_string(worn) + " pieces worn");
        // Pieces stay on between passes: pass 0 is bare, pass 3 still lacks the boots, pass 4
        // completes the outfit.
        if (worn > 0) w.Put(outfit[worn - 1][0], 0, outfit[worn - 1][1]);
        tribesman->Detect();
        animal->Detect();
        EXPECT_EQ(tribesman->HasTarget(), worn < 4);
        EXPECT_TRUE(animal->HasTarget()) << "only human detectors are fooled";
    }
}

}  // namespace
}  // namespace invtest

/*
 * Checks that the item collection registry stays correct while objects are added, cloned,
 * destroyed, kept across scenes and moved to another parent. One engine runs through a list of
 * steps, and after each step the registry's names are compared with a written list and with a
 * fresh walk over the objects. The steps build on each other, so reordering or removing one
 * changes what the later ones should expect.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/SurvivalTypes.h"

namespace {

// Names in registry order; the tests compare the order as well as the members.
std::vector<std::string> Names(engine::Engine& e) {
    std::vector<std::string> names;
    for (survival::ItemCollection* c : survival::ItemCollectionRegistry::All(e)) names.push_back(c->Name());
    return names;
}

// The registry keeps what it found between changes; every kind of change must show in the
// next answer, exactly as a fresh walk over the objects would give it.
TEST(ItemCollectionRegistry, answersFollowEveryChangeOfTheObjects) {
    struct Step {
        const char* what;
        std::function<void(engine::Engine&)> change;
        std::vector<std::string> expected;
    };
    engine::Engine e;
    survival::RegisterSurvivalTypes(e.registry);
    engine::Object* panel = e.CreateObject("Panel");
    panel->SwitchOn(false);  // a closed window still holds its collections
    e.CreateObject("Inventory", panel)->Add<survival::ItemCollection>();
    e.CreateObject("Hotbar")->Add<survival::ItemCollection>();
    // These objects hold no collection and must not appear in any answer.
    for (int i = 0; i < 50; ++i) e.CreateObject("Rock " + std::to_string(i));
    ASSERT_EQ(Names(e), (std::vector<std::string>{"Inventory", "Hotbar"}));

    const Step steps[] = {
        {"a collection attached later",
         [](engine::Engine& e) { e.CreateObject("Loot")->Add<survival::ItemCollection>(); },
         {"Inventory", "Hotbar", "Loot"}},
        {"a copy of a tree holding one",
         [panel](engine::Engine& e) {
             engine::Object* copy = e.Clone(*panel);
             // Inside a lambda this assertion returns from the lambda alone, so the test itself
             // would go on to the checks below.
             ASSERT_NE(copy, nullptr);
             // A collection goes by its object's name, so the rename must show in the next answer
             // and keeps the copy apart from the original "Inventory".
             copy->children().front()->name = "Backpack";
         },
         {"Inventory", "Hotbar", "Loot", "Backpack"}},
        {"an object destroyed at the end of the frame",
         [](engine::Engine& e) {
             e.Destroy(e.FindByPath("/Hotbar"));
             // The object goes at the end of a frame, so the step must run before the names are
             // compared.
             e.Step();
         },
         {"Inventory", "Loot", "Backpack"}},
        {"a collection component destroyed on its own",
         [](engine::Engine& e) {
             // Only the component is destroyed; the "Loot" object stays in the scene without a
             // collection.
             e.Destroy(e.FindByPath("/Loot")->Get<survival::ItemCollection>());
             e.Step();
         },
         {"Inventory", "Backpack"}},
        {"kept across scenes (the survivors come last)",
         [panel](engine::Engine& e) { e.KeepAcrossScenes(panel); },
         {"Backpack", "Inventory"}},
        {"moved to another parent",
         [panel](engine::Engine& e) { e.FindByPath("/Panel(Clone)/Backpack")->SetParent(panel); },
         {"Inventory", "Backpack"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(e);
        EXPECT_EQ(Names(e), step.expected);
        std::vector<std::string> walked;
        // Passing true includes switched-off objects, which is needed because "Inventory" sits
        // under the closed panel.
        for (auto* c : e.FindAllOfType<survival::ItemCollection>(true)) walked.push_back(c->Name());
        EXPECT_EQ(Names(e), walked);
        EXPECT_NE(survival::ItemCollectionRegistry::Find(e, "Inventory"), nullptr);
    }
    // Find looks for collections, not objects, so "Loot" is gone although its object was never
    // destroyed.
    EXPECT_EQ(survival::ItemCollectionRegistry::Find(e, "Hotbar"), nullptr);
    EXPECT_EQ(survival::ItemCollectionRegistry::Find(e, "Loot"), nullptr);
}

}  // namespace

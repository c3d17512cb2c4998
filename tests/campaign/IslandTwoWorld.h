/*
 * Drives a scene loaded as island-2 for the zone tests. A test passes a collider from Tagged or
 * Body to a zone's trigger method, lets frames run with Seconds or Until, then reads the popup,
 * the fader or the failure panel. The director and the HUD are looked up again on each call,
 * through the engine that the base owns.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "campaign/ManagerIsland2.h"
#include "campaign/PopUpHandler.h"
#include "inventory/ControllEnableDisable.h"
#include "platform/engine/Collider.h"
#include "platform/npckit/CharacterDamage.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemDatabase.h"
#include "tests/campaign/IslandWorld.h"

namespace islandtest {

// The real second island over a store holding `seed`.
struct IslandTwo : IslandWorld {
    explicit IslandTwo(const Seed& seed) : IslandWorld(seed, "island-2") {}
    castaway::ManagerIsland2& d() { return *castaway::ManagerIsland2::Instance(e); }
    castaway::PopUpHandler& popup2() { return *d().PopUpMessage->Get<castaway::PopUpHandler>(); }
    bool Popup2Shown() { return d().PopUpMessage->isOnInTree(); }
    // The label keeps its text while hidden or not, so visibility is tested first and a hidden
    // popup reads as a fixed marker.
    std::string Popup2Text() { return Popup2Shown() ? popup2().MessageTxt->text : std::string("(no popup)"); }
    std::string Fader() { return d().screenFader->CurrentStateName(); }
    void Kill(const std::string& path) { At(path)->Get<npckit::CharacterDamage>()->TakeDamage(100000); }
    std::string Failure() {
        auto* hud = castaway::ControllEnableDisable::Instance(e);
        return hud->FailPanel->isOnInTree() ? hud->FailMsg->text : std::string("(no failure)");
    }
    // Something with a tag touching a zone, as the physics world reports it.
    engine::Collider& Tagged(const std::string& tag) {
        engine::Object* o = e.CreateObject(tag + " body");
        o->tag = tag;
        return *o->Add<engine::Collider>();
    }
    engine::Collider& Body(const std::string& path) {
        engine::Object* o = At(path);
        auto* c = o->Get<engine::Collider>();
        return c ? *c : *o->Add<engine::Collider>();
    }
    engine::Collider& PlayerBody() { return Body("/Player"); }
    template <class Zone>
    Zone& ZoneAt(const std::string& path) {
        // A wrong path is reported by name, but EXPECT does not stop the function: the object must
        // exist and carry a Zone.
        engine::Object* o = At(path);
        EXPECT_NE(o, nullptr) << path;
        return *o->Get<Zone>();
    }
    void Wear(const std::vector<std::pair<const char*, const char*>>& pieces) {
        auto db = survival::ItemDatabase::Load(e, "items");
        for (auto& [collection, item] : pieces) {
            int added = 0;
            survival::ItemCollectionRegistry::Find(e, collection)
                ->TryAddItem(db->GetItemByName(item), 1, added);
            // ASSERT leaves Wear, not the calling test, which goes on with the pieces added so
            // far.
            ASSERT_EQ(added, 1) << item;
        }
    }
    void Hold(const std::string& item) { castaway::ControllEnableDisable::Instance(e)->ShowButtonsFor(item); }
    // Runs frames until `done` holds, at most `limit` seconds; false when it never did.
    bool Until(const std::function<bool()>& done, double limit) {
        // The condition is tested before each step, so one that already holds costs no frames; the
        // test after the loop covers the last step.
        for (double t = 0; t < limit; t += 0.05) {
            if (done()) return true;
            Seconds(0.05);
        }
        return done();
    }
};

}  // namespace islandtest

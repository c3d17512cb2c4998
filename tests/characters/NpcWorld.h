#pragma once

#include <string>

#include "characters/AI.h"
#include "characters/LocationDamage.h"
#include "characters/Player.h"
#include "characters/WaveController.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/physics/CharacterController.h"
#include "platform/survival/EntityEventHandler.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/SurvivalTypes.h"
#include "tests/characters/CharacterFixture.h"

namespace chartest {

// A flat yard 100 m square with the player at the origin facing +z, and the NPCs a test adds.
// Every NPC stands upright, looks along +z until it turns, and has 100 hit points.
class NpcTest : public CharacterTest {
protected:
    NpcTest() {
        navigation::RegisterNavigationTypes(engine.registry);
        survival::RegisterSurvivalTypes(engine.registry);
    }

    // One NPC object as scene data. `ai` holds extra fields of its AI ("\"factionNum\": 2").
    static std::string Npc(const std::string& name, Vec3 at, const std::string& ai = "",
                           const std::string& extra = "", const std::string& parent = "") {
        const std::string path = parent + "/" + name;
        auto n = [](float v) { return std::to_string(v); };
        return R"({"name": ")" + name + R"(", "layer": 13, "position": [)" + n(at.x) + "," + n(at.y) + "," +
               n(at.z) + R"(],
          "components": [
            {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
            {"type": "CapsuleCollider", "height": 1.8, "radius": 0.4, "center": [0, 0.9, 0]},
            {"type": "NavAgent", "radius": 0.4, "height": 1.8, "angularSpeed": 0},
            {"type": "EntityEventHandler"},
            {"type": "CharacterDamage", "hitPoints": 100},
            {"type": "NPCAttack", "damage": 10},
            {"type": "AI", "objectWithAnims": ")" +
               path + R"(/Model", "eyeHeight": 1.6)" + (ai.empty() ? "" : ", " + ai) + R"(})" + extra + R"(],
          "children": [
            {"name": "Model", "layer": 13, "components": [{"type": "CharacterAnimator"}]},
            {"name": "Head", "layer": 13, "position": [0, 1.65, 0], "components": [
              {"type": "SphereCollider", "radius": 0.18},
              {"type": "LocationDamage", "AIComponent": ")" +
               path + R"(", "damageMultiplier": 2}]}]})";
    }

    // The yard, the player and `more` (objects as scene data, comma-separated).
    bool Yard(const std::string& more) {
        return Load(R"({"objects": [
          {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [100, 1, 100]}]},
          {"name": "Player", "tag": "Player", "layer": 11, "components": [
            {"type": "CharacterController", "height": 1.8, "radius": 0.35, "center": [0, 0.9, 0]},
            {"type": "Player"}, {"type": "FPSRigidBodyWalkerS"},
            {"type": "EntityEventHandler"}, {"type": "EntityVitals", "m_MaxHealth": 100}]})" +
                    (more.empty() ? "" : ", " + more) + "]}");
    }

    castaway::AI* Ai(const char* path) {
        Object* o = At(path);
        return o ? o->Get<castaway::AI>() : nullptr;
    }
    Object* player() { return At("/Player"); }
    survival::EntityEventHandler* Hub(Object* o) { return o->Get<survival::EntityEventHandler>(); }

    // Puts the player's feet at `at`; the next sight ray meets the player there.
    void PutPlayer(Vec3 at) { player()->SetPosition(at); }

    // A hit through the NPC's hub, as a weapon sends it; by the player unless `by` is given.
    void HitNpc(castaway::AI& ai, float damage, Object* by = nullptr, const char* part = nullptr) {
        survival::HealthEventData data(-damage);
        Object* attacker = by ? by : player();
        data.Damager = Hub(attacker);
        if (part) data.HitCollider = ai.object().FindDescendant(part)->Get<engine::Collider>();
        Hub(&ai.object())->ChangeHealth.Try(data);
    }
};

}  // namespace chartest

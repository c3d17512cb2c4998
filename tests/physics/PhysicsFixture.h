#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Collider.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Terrain.h"

// Small worlds built in code, one engine each, with the physics types registered.
namespace physicstest {

using engine::Object;
using engine::Vec3;

struct Journal {
    std::vector<std::string> lines;
};

// Notes every trigger hook as "self:Hook:other" in the engine's journal.
class TriggerLog : public engine::Component {
public:
    static constexpr std::string_view TypeName = "TriggerLog";
    static void Reflect(engine::TypeBuilder<TriggerLog>&) {}

    void OnTriggerEnter(engine::Collider& other) override { Note("Enter", other); }
    void OnTriggerStay(engine::Collider& other) override { Note("Stay", other); }
    void OnTriggerExit(engine::Collider& other) override { Note("Exit", other); }

private:
    void Note(const char* hook, engine::Collider& other) {
        engine().Statics<Journal>().lines.push_back(owner()->name + ":" + hook + ":" + other.owner()->name);
    }
};

// An engine over the game's content with the physics types registered and the log captured.
class Sandbox {
public:
    explicit Sandbox(std::filesystem::path content = CASTAWAY_CONTENT_DIR)
        : engine(engine::EngineOptions{.contentDir = std::move(content)}) {
        physics::RegisterPhysicsTypes(engine.registry);
        engine.registry.Add<TriggerLog>();
        engine.log.StartCapture();
    }

    physics::PhysicsWorld& world() { return physics::PhysicsWorld::Of(engine); }

    Object* Box(const std::string& name, Vec3 position, Vec3 size, bool trigger = false) {
        Object* o = engine.CreateObject(name);
        o->localPosition = position;
        auto* b = o->Add<physics::BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return o;
    }

    // A flat square of ground at height `y`, `extent` metres from the origin each way.
    physics::Terrain* FlatGround(float y = 0, float extent = 50) {
        Object* o = engine.CreateObject("Ground");
        o->localPosition = {-extent, y, -extent};
        auto* t = o->Add<physics::Terrain>();
        t->size = {2 * extent, 1, 2 * extent};
        t->SetHeights(3, 3, std::vector<float>(9, 0.0f));
        return t;
    }

    // A capsule 2 high, 0.5 wide, standing with its feet at `feet`.
    physics::CharacterController* Walker(const std::string& name, Vec3 feet) {
        Object* o = engine.CreateObject(name);
        o->localPosition = feet + Vec3{0, 1, 0};
        return o->Add<physics::CharacterController>();
    }

    // Moves `cc` by `perFrame` each frame for `frames` frames, adding a fall when airborne,
    // the way a player's controller drives it.
    void Walk(physics::CharacterController* cc, Vec3 perFrame, int frames, float fall = 0.2f) {
        for (int i = 0; i < frames; ++i) {
            Vec3 m = perFrame;
            if (!cc->isGrounded()) m.y -= fall;
            cc->Move(m);
            engine.Step(1.0f / 60.0f);
        }
    }

    float Feet(physics::CharacterController* cc) { return cc->WorldCenter().y - cc->WorldHeight() / 2; }

    std::vector<std::string>& journal() { return engine.Statics<Journal>().lines; }
    std::vector<std::string> Take() { return std::exchange(journal(), {}); }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (auto& l : engine.log.Captured())
            if (l.level != engine::LogLevel::Info) out.push_back(l.text);
        return out;
    }

    engine::Engine engine;
};

class PhysicsTest : public ::testing::Test, public Sandbox {};

}  // namespace physicstest

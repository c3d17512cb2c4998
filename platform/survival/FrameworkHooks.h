#pragma once

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Signal.h"

namespace engine {
class Object;
}

namespace survival {

// The points where the framework tells the game of its own behaviour, so the game can add its
// rules (campaign steps, tutorial prompts) without the framework knowing the game: each is
// raised after the framework's own handling. They live in the engine's statics, so every
// engine starts with no listeners. Objects are passed as themselves, so the game can read its
// own components on them without the framework knowing those.
struct FrameworkHooks {
    engine::Signal<engine::Object& /*window*/, bool /*opened*/>
        windowToggled;                  // a framework window opened or closed
    engine::Signal<> attemptSucceeded;  // an attempt without arguments succeeded
    engine::Signal<engine::Object& /*station*/> stationStartedBurning;  // after the station started its fire
    engine::Signal<engine::Object& /*mineable*/, const std::string& /*itemName*/> mineableDestroyed;
    engine::Signal<engine::Object& /*box*/> lootOpened;  // after its cover started to open
    engine::Signal<engine::Object& /*box*/> lootClosed;  // after its cover started to close
    engine::Signal<engine::Object& /*pickup*/, const std::string& /*item name*/>
        pickupUsed;               // a pickup was used, room or not
    engine::Signal<> interacted;  // the crosshair's interact action ran
    engine::Signal<const std::string& /*category*/> craftingCategorySelected;
    engine::Signal<const std::string& /*recipe name*/> recipeReleased;
    engine::Signal<engine::Object& /*tool*/> toolActivated;      // a first-person item came into the hand
    engine::Signal<float /*horizontal look input*/> lookTurned;  // after the view turned
    engine::Signal<> sleptThroughNight;  // a sleep ended: a time of day moves on to morning
    // An NPC or an animal died, and whether the player's blow killed it.
    engine::Signal<engine::Object& /*who*/, bool /*byPlayer*/> died;
    // Something the player asked for was turned down; why, in the player's words.
    engine::Signal<const std::string& /*why*/> refused;

    static FrameworkHooks& Of(engine::Engine& engine) { return engine.Statics<FrameworkHooks>(); }
};

}  // namespace survival

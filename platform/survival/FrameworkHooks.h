#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace engine {
class Object;
}

namespace survival {

// Listeners the framework calls at fixed points of its own behaviour, so the game can add its
// rules (campaign steps, tutorial prompts) without the framework knowing the game. Each point
// is a list, called in the order the listeners were added, after the framework's own handling.
// A listener adds itself when it is created and removes itself (by its id) when it goes.
template <class... Args>
class HookList {
public:
    using Fn = std::function<void(Args...)>;
    int Add(Fn fn) {
        listeners_.push_back({++lastId_, std::move(fn)});
        return lastId_;
    }
    void Remove(int id) {
        std::erase_if(listeners_, [id](const Entry& e) { return e.id == id; });
    }
    // Listeners added or removed while it runs take effect from the next call.
    void Call(Args... args) const {
        auto copy = listeners_;
        for (auto& e : copy) e.fn(args...);
    }
    bool empty() const { return listeners_.empty(); }

private:
    struct Entry {
        int id;
        Fn fn;
    };
    std::vector<Entry> listeners_;
    int lastId_ = 0;
};

// The hook points of the running game (engine statics, so every engine starts with none).
// Objects are passed as themselves, so the game can read its own components on them without
// the framework knowing those.
struct FrameworkHooks {
    HookList<engine::Object& /*window*/, bool /*opened*/>
        windowToggled;                                            // a framework window opened or closed
    HookList<> attemptSucceeded;                                  // an attempt without arguments succeeded
    HookList<engine::Object& /*station*/> stationStartedBurning;  // after the station started its fire
    HookList<engine::Object& /*mineable*/, const std::string& /*itemName*/> mineableDestroyed;
    HookList<engine::Object& /*box*/> lootOpened;  // after its cover started to open
    HookList<engine::Object& /*box*/> lootClosed;  // after its cover started to close
    HookList<engine::Object& /*pickup*/, const std::string& /*item name*/>
        pickupUsed;                                   // a pickup was used, room or not
    HookList<engine::Object& /*entity*/> entityDied;  // a creature's or NPC's hub reached its death
    HookList<> interacted;                            // the crosshair's interact action ran
    HookList<const std::string& /*category*/> craftingCategorySelected;
    HookList<const std::string& /*recipe name*/> recipeReleased;
    HookList<engine::Object& /*tool*/> toolActivated;      // a first-person item came into the hand
    HookList<float /*horizontal look input*/> lookTurned;  // after the view turned
    HookList<> sleptThroughNight;                          // a sleep ended: a time of day moves on to morning

    static FrameworkHooks& Current() { return engine::Engine::Current().Statics<FrameworkHooks>(); }
};

}  // namespace survival

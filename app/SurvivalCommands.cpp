/*
 * Lets a scenario act as the player and check the result. The acting commands find the player's
 * parts through the Need helpers, trigger something and then step the engine, because its effects
 * show only once frames have run. The expect commands step nothing and compare the state as it
 * stands. Every handler returns false with the reason in `error` when it fails, and the acting
 * ones print what happened to the runner's output. RegisterSurvivalCommands ties each handler to
 * its command name and help text.
 */
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>

#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/ScenarioRunner.h"
#include "characters/PlayerDeathHandler.h"
#include "inventory/ControllEnableDisable.h"
#include "inventory/RaycastManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/survival/FirstPersonItems.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/InteractableObject.h"
#include "platform/survival/SmeltingStation.h"

// Scenario commands of the survival loop as a player plays it: the hotbar selection, using the
// item in hand, interacting and sleeping, and checks on vitals, the hand, the HUD and the offer.
namespace castaway {

namespace {

// Returns null when there is no player or when its object carries no hands. The second case names
// the object searched, so a scenario's author can see which player was meant.
survival::FirstPersonItems* NeedHands(engine::Engine& e, std::string& error) {
    PlayerEventHandler* p = NeedPlayer(e, error);
    if (!p) return nullptr;
    auto* hands = p->object().Get<survival::FirstPersonItems>();
    if (!hands) error = p->owner()->Path() + " has no FirstPersonItems";
    return hands;
}

RaycastManager* NeedRay(engine::Engine& e, std::string& error) {
    PlayerEventHandler* p = NeedPlayer(e, error);
    if (!p) return nullptr;
    // Searched for below the player's object, unlike the hands, which are looked up on the object
    // itself.
    auto* ray = p->object().GetBelow<RaycastManager>(true);
    if (!ray) error = p->owner()->Path() + " has no RaycastManager";
    return ray;
}

// Needs no player, so the HUD checks also work in a scene that has none.
ControllEnableDisable* NeedHud(engine::Engine& e, std::string& error) {
    ControllEnableDisable* hud = ControllEnableDisable::Instance(e);
    if (!hud) error = "there is no HUD (ControllEnableDisable) in the scene";
    return hud;
}

// Runs n frames of the runner's fixed length, so a scenario passes the same game time however fast
// the machine is. Zero or less runs none.
void Frames(engine::Engine& e, int n) {
    for (int i = 0; i < n; ++i) e.Step(ScenarioRunner::kFrame);
}

// An empty hand reads as "nothing", the same word `expect equipped` takes, so the two can be
// compared as plain text.
std::string HandText(const survival::FirstPersonItems& hands) {
    return hands.Equipped() ? hands.EquippedName() : std::string("nothing");
}

// Takes exactly these two spellings; "True" or "1" is an error. `out` is left alone on failure.
bool NeedBool(const std::string& word, bool& out, std::string& error) {
    if (word != "true" && word != "false")
        return error = "expected true or false, found \"" + word + "\"", false;
    out = word == "true";
    return true;
}

// "select 1..6" presses the slot's key; "select next|previous" steps along the hotbar.
bool Select(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "select 1..6|next|previous", error)) return false;
    engine::Engine& e = r.engine();
    survival::FirstPersonItems* hands = NeedHands(e, error);
    if (!hands) return false;
    // These two call the hands directly, while a number goes through the keyboard input as a
    // player's key would.
    if (w[1] == "next") {
        hands->SelectNext();
    } else if (w[1] == "previous") {
        hands->SelectPrevious();
    } else {
        int slot = 0;
        if (!NeedInt(w[1], slot, error)) return false;
        // Checked before the key is pressed, because the word itself is used as the key's name.
        if (slot < 1 || slot > 6) return error = "the hotbar's keys are 1 to 6", false;
        auto& input = engine::Input::Of(e);
        input.SetKey(w[1], true);
        // The key has to be down while a frame runs, or the game would never see it. It is let go
        // straight after, so that later commands do not find it still held.
        Frames(e, 1);
        input.SetKey(w[1], false);
    }
    // One more frame for every form of the command, so the selection has taken effect before the
    // hand is read.
    Frames(e, 1);
    // SelectedSlot counts from 0 and the keys from 1, so index 2 is printed as slot 3.
    r.out() << "select: slot " << hands->SelectedSlot() + 1 << ", in hand: " << HandText(*hands) << "\n";
    return true;
}

// "use [primary|secondary] [refused]": one use of the item in hand, then the time it takes.
bool Use(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 1, 3, "use [primary|secondary] [refused]", error)) return false;
    engine::Engine& e = r.engine();
    survival::FirstPersonItems* hands = NeedHands(e, error);
    if (!hands) return false;
    // Without a word the use is primary. That also holds for "use refused", where the second word
    // is the expectation rather than the kind of use.
    bool secondary = w.size() > 1 && w[1] == "secondary";
    // The last word decides. For a bare "use" the last word is the command's own name, so this is
    // false.
    bool expectRefused = w.back() == "refused";
    if (w.size() > 1 && w[1] != "primary" && w[1] != "secondary" && w[1] != "refused")
        return error = "usage: use [primary|secondary] [refused]", false;
    Frames(e, 1);  // the view and the hand as of now
    // Kept from before the use, since using an item may change or empty the hand and the messages
    // should name what was used.
    std::string held = HandText(*hands);
    std::string why;
    // Listens only while the use is tried. The handler writes into the local `why`, so it must be
    // disconnected before this function returns.
    engine::Connection refusal =
        survival::FrameworkHooks::Of(e).refused.Connect([&why](const std::string& reason) { why = reason; });
    bool used = secondary ? hands->UseSecondary() : hands->UsePrimary();
    refusal.Disconnect();
    // Both mismatches are failures: a use that worked although a refusal was expected, and a
    // refusal nobody expected. An expected refusal passes without printing or stepping further.
    if (used && expectRefused)
        return error = "expected using " + held + " to be refused, but it was used", false;
    if (!used && !expectRefused)
        return error = "using " + held + " was refused" + (why.empty() ? std::string() : ": " + why), false;
    if (used) {
        // Rounds the waiting time up to whole frames and adds one, so that the item is ready for
        // the next command. A wait of 2.5 frames runs 3 + 1 = 4; no wait still runs 1.
        int frames = static_cast<int>(std::ceil(hands->SecondsUntilReady() / ScenarioRunner::kFrame)) + 1;
        Frames(e, frames);
        // Read after the wait, because a hit may land some frames after the use began. It is
        // printed for a primary use only.
        engine::Object* hit = hands->LastHitObject();
        r.out() << "use: " << held << (hit && !secondary ? " met " + hit->Path() : std::string()) << "\n";
    }
    return true;
}

// "interact" uses what the view meets; "interact hold SECONDS" keeps the control down.
bool Interact(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 1, 3, "interact | interact hold SECONDS", error)) return false;
    engine::Engine& e = r.engine();
    // Both are looked up because they serve different ends: the ray performs the interaction, and
    // the hub holds the record of what the ray met.
    RaycastManager* ray = NeedRay(e, error);
    PlayerEventHandler* hub = NeedPlayer(e, error);
    if (!ray || !hub) return false;
    // Brings the ray's record up to date with where the player stands and looks now.
    Frames(e, 1);
    const survival::RaycastInfoPtr& data = hub->RaycastData.Get();
    // The record may be missing, or may hold an object that cannot be used. The message tells
    // these apart by naming the object when there is one.
    if (!data || !data->IsInteractive)
        return error =
                   std::string("there is nothing to interact with in view (") +
                   (data && data->HitObject ? "it meets " + data->HitObject->Path() : "it meets nothing") +
                   ")",
               false;
    // Copied before the interaction: `data` refers to the hub's own value, which the frames below
    // can replace, and the object may be gone by then.
    std::string what = data->Interactable->owner()->Path();
    if (w.size() == 1) {
        ray->Interact();
        Frames(e, 1);
    } else {
        float seconds = 0;
        // When the number is bad, NeedFloat has already filled `error` and that text is kept. The
        // usage text is for a wrong word, which leaves it empty.
        if (w[1] != "hold" || !NeedFloat(w[2], seconds, error))
            return error.empty() ? (error = "usage: interact hold SECONDS", false) : false;
        ray->HoldInteract(true);
        // Rounded to the nearest whole frame, with at least one, so that even "hold 0" is down for
        // a frame the game can see.
        Frames(e, std::max(1, static_cast<int>(std::lround(seconds / ScenarioRunner::kFrame))));
        // Let go even if the interaction finished early, so that the hold does not run on into the
        // next command.
        ray->HoldInteract(false);
    }
    r.out() << "interact: " << what << "\n";
    return true;
}

// "sleep": lie down on the bed in view and sleep until the player wakes.
bool Sleep(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 1, 1, "sleep", error)) return false;
    engine::Engine& e = r.engine();
    PlayerEventHandler* hub = NeedPlayer(e, error);
    // Goes through the same path as a typed "interact", so it fails in the same way when nothing
    // usable is in view, and its output line comes before this one's.
    if (!hub || !Interact(r, {"interact"}, error)) return false;
    // Interacting with something that is not a bed succeeds too; only the hub's Sleep activity
    // shows that the player lay down.
    if (!hub->Sleep.Active()) return error = "the player did not fall asleep", false;
    int frames = 0;
    // Steps one frame at a time so that it stops on the very frame the sleep ends. The limit is 60
    // * 600 = 36000 frames, which bounds the loop.
    while (hub->Sleep.Active() && frames < 60 * 600) {
        Frames(e, 1);
        ++frames;
    }
    // Game time, counted in frames, not the time the machine took.
    r.out() << "sleep: woke after " << Num(frames * ScenarioRunner::kFrame) << " s\n";
    return true;
}

// Gives a pointer into the hub, valid as long as the hub is, or null for a name it does not know.
// A new vital needs a line here and its name in the usage and error texts of ExpectVital.
const survival::ObservableValue<float>* VitalOf(PlayerEventHandler& hub, const std::string& name) {
    if (name == "health") return &hub.Health;
    if (name == "thirst") return &hub.Thirst;
    if (name == "hunger") return &hub.Hunger;
    if (name == "stamina") return &hub.Stamina;
    return nullptr;
}

// "expect vital NAME VALUE [TOLERANCE]" or "expect vital NAME below|above VALUE".
bool ExpectVital(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 4, 5, "expect vital health|thirst|hunger|stamina VALUE [TOLERANCE] | ... below|above VALUE",
               error))
        return false;
    PlayerEventHandler* hub = NeedPlayer(r.engine(), error);
    if (!hub) return false;
    const auto* vital = VitalOf(*hub, w[2]);
    if (!vital) return error = "no vital named \"" + w[2] + "\" (health, thirst, hunger, stamina)", false;
    // Read once, so the comparison and the message speak of the same value.
    const float got = vital->Get();
    float want = 0;
    // The fourth word chooses the form. Here the fifth is required and is the bound; in the other
    // form it is optional and is the tolerance.
    if (w[3] == "below" || w[3] == "above") {
        if (w.size() != 5 || !NeedFloat(w[4], want, error))
            return error.empty() ? (error = "usage: expect vital NAME below|above VALUE", false) : false;
        // Strict on both sides: a health of exactly 50 is neither below nor above 50.
        bool ok = w[3] == "below" ? got < want : got > want;
        if (!ok) return error = "expected " + w[2] + " " + w[3] + " " + w[4] + ", found " + Num(got), false;
        return true;
    }
    float tolerance = 0.01f;
    if (!NeedFloat(w[3], want, error) || (w.size() == 5 && !NeedFloat(w[4], tolerance, error))) return false;
    // The edge counts as a match, so "expect vital health 50 5" accepts 45 through 55.
    if (std::abs(got - want) > tolerance)
        return error = "expected " + w[2] + " " + w[3] + (w.size() == 5 ? " within " + w[4] : std::string()) +
                       ", found " + Num(got),
               false;
    return true;
}

// Checks two places that hold the same fact, the hands and the hub's EquippedItem, and fails when
// they disagree even if the hand is right. Other code may read either one.
bool ExpectEquipped(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect equipped ITEM|nothing", error)) return false;
    survival::FirstPersonItems* hands = NeedHands(r.engine(), error);
    PlayerEventHandler* hub = NeedPlayer(r.engine(), error);
    if (!hands || !hub) return false;
    std::string got = HandText(*hands);
    const auto& onHub = hub->EquippedItem.Get();
    if (got != w[2]) return error = "expected " + w[2] + " in hand, found " + got, false;
    // An empty hub value is turned into "nothing" as well, so an empty hand agrees with an empty
    // hub.
    if ((onHub ? onHub->Name() : std::string("nothing")) != got)
        return error = "the hand holds " + got + " but the hub's EquippedItem says otherwise", false;
    return true;
}

// "expect buttons on|off on|off on|off on|off": the four item-action buttons.
bool ExpectButtons(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 6, 6, "expect buttons on|off on|off on|off on|off", error)) return false;
    ControllEnableDisable* hud = NeedHud(r.engine(), error);
    if (!hud) return false;
    std::string want, got;
    for (int k = 0; k < 4; ++k) {
        // The first two words are "expect buttons", so button 0 is the third word.
        const std::string& word = w[static_cast<std::size_t>(k) + 2];
        if (word != "on" && word != "off")
            return error = "each button is on or off, not \"" + word + "\"", false;
        // A HUD list shorter than four, or a null entry in it, reads as a button that is off
        // instead of failing the command.
        engine::Object* b = k < static_cast<int>(hud->allControllBtn.size())
                                ? hud->allControllBtn[static_cast<std::size_t>(k)].get()
                                : nullptr;
        want += word + " ";
        got += std::string(b && b->isOn() ? "on" : "off") + " ";
    }
    // Both sides are built with a space after each word, which is why the message has none before
    // "but".
    if (want != got) return error = "expected the item-action buttons " + want + "but they are " + got, false;
    return true;
}

bool ExpectWeapon(ScenarioRunner& r, const Words& w, std::string& error) {
    bool want = false;
    // A wrong word count or a word other than true or false stops here, before the game is asked.
    if (!Usage(w, 3, 3, "expect weapon true|false", error) || !NeedBool(w[2], want, error)) return false;
    bool got = ControllEnableDisable::isPlayerHaveWeapon(r.engine());
    if (got != want)
        return error =
                   std::string("expected isPlayerHaveWeapon ") + w[2] + ", found " + (got ? "true" : "false"),
               false;
    return true;
}

// "expect ray PATH|nothing": what the interaction ray's record holds; "expect close true|false".
bool ExpectRay(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect ray PATH|nothing", error)) return false;
    PlayerEventHandler* hub = NeedPlayer(r.engine(), error);
    if (!hub) return false;
    const auto& data = hub->RaycastData.Get();
    engine::Object* got = data ? data->HitObject.get() : nullptr;
    engine::Object* want = nullptr;
    // Need reports a path that is not in the scene, so a misspelt PATH fails with its own message
    // rather than as a mismatch. "nothing" leaves `want` null.
    if (w[2] != "nothing" && !(want = r.Need(w[2], error))) return false;
    // Compares the objects, not their paths, so another object with the same path does not pass.
    // Two nulls match, which is how "nothing" succeeds.
    if (got != want)
        return error = "expected the ray to meet " + w[2] + ", it meets " +
                       (got ? got->Path() : std::string("nothing")),
               false;
    return true;
}

bool ExpectClose(ScenarioRunner& r, const Words& w, std::string& error) {
    bool want = false;
    if (!Usage(w, 3, 3, "expect close true|false", error) || !NeedBool(w[2], want, error)) return false;
    PlayerEventHandler* hub = NeedPlayer(r.engine(), error);
    if (!hub) return false;
    // Compares the hub's flag as the last frame left it. Like the other checks it runs no frame,
    // so a scenario that has just moved the player must step first.
    if (hub->IsCloseToAnObject.Get() != want) return error = "expected IsCloseToAnObject " + w[2], false;
    return true;
}

bool ExpectContinue(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect continue open|closed", error)) return false;
    // Checked by hand because the comparison below would take any other word for "closed".
    if (w[2] != "open" && w[2] != "closed") return error = "usage: expect continue open|closed", false;
    PlayerDeathHandler* h = PlayerDeathHandler::Instance(r.engine());
    if (!h) return error = "there is no PlayerDeathHandler in the scene", false;
    // Asks whether the pop-up is on together with everything above it, so one left on under a
    // parent that is off counts as closed. A handler without a pop-up counts as closed too.
    bool open = h->ContinuePopUp && h->ContinuePopUp->isOnInTree();
    if (open != (w[2] == "open"))
        return error = "expected the continue offer " + w[2] + ", it is " + (open ? "open" : "closed"), false;
    return true;
}

// "expect hud playing|paused|failed|loading|complete".
bool ExpectHud(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "expect hud playing|paused|failed|loading|complete", error)) return false;
    ControllEnableDisable* hud = NeedHud(r.engine(), error);
    if (!hud) return false;
    // A panel that is not set counts as off, so a HUD without one of them can still be checked.
    auto on = [](const engine::Ref<engine::Object>& o) { return o && o->isOnInTree(); };
    // The first panel showing wins, so the order matters when several are on at once: with the
    // pause panel over the playing one the answer is "paused". With none on it is "hidden".
    std::string got = on(hud->loadingPanel)    ? "loading"
                      : on(hud->completePanel) ? "complete"
                      : on(hud->FailPanel)     ? "failed"
                      : on(hud->PausePanel)    ? "paused"
                      : on(hud->HudPanel)      ? "playing"
                                               : "hidden";
    if (got != w[2]) return error = "expected the HUD " + w[2] + ", it is " + got, false;
    return true;
}

bool ExpectBurning(ScenarioRunner& r, const Words& w, std::string& error) {
    bool want = false;
    if (!Usage(w, 4, 4, "expect burning PATH true|false", error) || !NeedBool(w[3], want, error))
        return false;
    // A missing object and an object without a SmeltingStation give different messages, so a wrong
    // PATH is not taken for a fire that is out.
    engine::Object* o = r.Need(w[2], error);
    if (!o) return false;
    auto* station = o->Get<survival::SmeltingStation>();
    if (!station) return error = w[2] + " is not a campfire or furnace", false;
    if (station->IsBurning() != want) return error = "expected " + w[2] + " burning " + w[3], false;
    return true;
}

}  // namespace

// Adds the section first and then its commands. Handlers receive the whole command, name included,
// so those under a two-word name such as "expect vital" find their first argument at index 2.
void RegisterSurvivalCommands(ScenarioRunner& runner) {
    runner.BeginSection("Survival commands");
    runner.AddCommand("select",
                      {{R"(`select 1..6|next|previous`)",
                        R"(choose a hotbar slot (a number presses its key); prints the item in hand)"}},
                      Select);
    runner.AddCommand(
        "use",
        {{R"(`use [primary|secondary] [refused]`)",
          R"(use the item in hand (secondary: aim a weapon) and let the use's time pass; fails when it is refused (`refused` expects that))"}},
        Use);
    runner.AddCommand(
        "interact",
        {{R"(`interact`)",
          R"(use what the interaction ray meets; fails when it meets nothing that can be used)"},
         {R"(`interact hold SECONDS`)", R"(hold the interact control down that long)"}},
        Interact);
    runner.AddCommand(
        "sleep",
        {{R"(`sleep`)", R"(interact with the sleeping bag in view and sleep until the player wakes)"}},
        Sleep);
    runner.AddCommand("expect vital",
                      {{R"(`expect vital health|thirst|hunger|stamina VALUE [TOLERANCE]`)",
                        R"(the hub's value (within 0.01, or TOLERANCE))"},
                       {R"(`expect vital NAME below|above VALUE`)", R"(the value is below or above VALUE)"}},
                      ExpectVital);
    runner.AddCommand("expect equipped",
                      {{R"(`expect equipped ITEM|nothing`)",
                        R"(the item in hand (the hand and the hub's `EquippedItem` agree))"}},
                      ExpectEquipped);
    runner.AddCommand(
        "expect buttons",
        {{R"(`expect buttons on|off on|off on|off on|off`)", R"(the four item-action buttons of the HUD)"}},
        ExpectButtons);
    runner.AddCommand("expect weapon",
                      {{R"(`expect weapon true|false`)", R"(`ControllEnableDisable.isPlayerHaveWeapon`)"}},
                      ExpectWeapon);
    runner.AddCommand(
        "expect ray",
        {{R"(`expect ray PATH|nothing`)", R"(what the interaction ray's record (`RaycastData`) holds)"}},
        ExpectRay);
    runner.AddCommand("expect close", {{R"(`expect close true|false`)", R"(the hub's `IsCloseToAnObject`)"}},
                      ExpectClose);
    runner.AddCommand("expect continue",
                      {{R"(`expect continue open|closed`)", R"(the continue offer after a death)"}},
                      ExpectContinue);
    runner.AddCommand(
        "expect hud",
        {{R"(`expect hud playing|paused|failed|loading|complete`)", R"(which HUD panel shows)"}}, ExpectHud);
    runner.AddCommand("expect burning",
                      {{R"(`expect burning PATH true|false`)", R"(the campfire or furnace at PATH burns)"}},
                      ExpectBurning);
}

}  // namespace castaway

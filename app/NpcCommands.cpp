/*
 * Adds the `npc`, `expect npc` and `print npcs` commands to a ScenarioRunner. A handler receives
 * the whole split line, so the command words are w[0] and w[1] and the arguments start at w[2].
 * Handlers that take the path of an NPC resolve it through NeedAI, then act on the AI component or
 * on the entity hub of the same object. A handler that cannot go on returns false with `error`
 * filled, and the runner prints that text. No state is kept here between commands: what they read
 * and change lives in the engine's objects.
 */
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/ScenarioRunner.h"
#include "characters/AI.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/survival/EntityEventHandler.h"

// Scenario commands that place NPCs, hurt them as a weapon's hit does (through the hub of the
// NPC, naming the body part that was hit) and read what they are doing.
namespace castaway {

namespace {

using engine::Vec3;

// Returns null with `error` set both when the path leads nowhere (Need words that case) and when
// the object has no AI, so callers test the pointer and return.
AI* NeedAI(ScenarioRunner& r, const std::string& path, std::string& error) {
    engine::Object* o = r.Need(path, error);
    if (!o) return nullptr;
    AI* ai = o->Get<AI>();
    if (!ai) error = path + " is not an NPC (it has no AI)";
    return ai;
}

// Gives the target's path, or "none" when the handle yields no object. ExpectNpc relies on the
// same spelling when it compares and when it words a mismatch.
std::string TargetText(const AI& ai) {
    engine::Object* t = ai.target.get();
    if (!t) return "none";
    return t->Path();
}

// npc place PREFAB NAME X Y Z [HEADING]
bool Place(ScenarioRunner& r, const Words& w, std::string& error) {
    // Seven words without a heading, eight with one: `npc place wave-hunter Bob 1 2 3` is the two
    // command words and five arguments.
    if (!Usage(w, 7, 8, "npc place PREFAB NAME X Y Z [HEADING]", error)) return false;
    float x, y, z, heading = 0;
    if (!NeedFloat(w[4], x, error) || !NeedFloat(w[5], y, error) || !NeedFloat(w[6], z, error)) return false;
    // Without an eighth word the heading stays 0. The numbers are all parsed before anything is
    // cloned, so a mistyped one leaves the scene as it was.
    if (w.size() == 8 && !NeedFloat(w[7], heading, error)) return false;
    engine::Engine& e = r.engine();
    engine::Object* tmpl = e.prefabs().Get(w[2]);
    if (!tmpl) return error = "no prefab \"" + w[2] + "\"", false;
    engine::Object* npc = e.Clone(*tmpl, {x, y, z}, engine::Quat::Euler(0, heading, 0));
    if (!npc) return error = "\"" + w[2] + "\" could not be copied", false;
    // The name is set before Path() is printed, so the line shows the path that later commands can
    // use for this NPC.
    npc->name = w[3];
    r.out() << "placed " << npc->Path() << " at " << VecText(npc->Position()) << "\n";
    return true;
}

// npc hit PATH DAMAGE [by player|PATH] [on PART]
bool Hit(ScenarioRunner& r, const Words& w, std::string& error) {
    const char* usage = "npc hit PATH DAMAGE [by player|PATH] [on PART]";
    // Options come as keyword and value after four fixed words, so the valid lengths are 4, 6 and
    // 8. `npc hit /Guard 10 on` has five words and gets the usage text.
    if (!Usage(w, 4, 8, usage, error) || w.size() % 2 != 0)
        return error = std::string("usage: ") + usage, false;
    AI* ai = NeedAI(r, w[2], error);
    if (!ai) return false;
    float damage;
    if (!NeedFloat(w[3], damage, error)) return false;
    // The hub works with health changes, so the sign flips: DAMAGE 25 becomes a change of -25.
    survival::HealthEventData data(-damage);
    engine::Object& npc = ai->object();
    engine::Object* by = nullptr;
    // Visits the pairs at 4 and 6, in either order. If a keyword is repeated, the later pair
    // replaces the earlier one.
    for (std::size_t i = 4; i + 1 < w.size(); i += 2) {
        if (w[i] == "by") {
            by = w[i + 1] == "player" ? r.engine().FindTagged("Player") : r.Need(w[i + 1], error);
            // Need has already written a message when a path is wrong, while the tag lookup writes
            // none. An empty `error` therefore means that the player was not found.
            if (!by) return error.empty() ? (error = "there is no player", false) : false;
        } else if (w[i] == "on") {
            // The part is searched for among this NPC's descendants and must carry a collider
            // itself, because the collider is how the hit tells which part was struck. The part's
            // position serves as the hit point.
            engine::Object* part = npc.FindDescendant(w[i + 1]);
            auto* collider = part ? part->Get<engine::Collider>() : nullptr;
            if (!collider)
                return error = npc.Path() + " has no body part \"" + w[i + 1] + "\" with a collider", false;
            data.HitCollider = collider;
            data.HitPoint = part->Position();
        } else {
            return error = std::string("usage: ") + usage, false;
        }
    }
    if (by) {
        data.Damager = by->Get<survival::EntityEventHandler>();
        // A unit vector pointing from the attacker to the NPC: from (0,0,0) to (3,0,4) it is
        // (0.6,0,0.8). Without `by`, the damager and the direction keep the defaults of the event
        // data.
        data.HitDirection = (npc.Position() - by->Position()).Normalized();
        if (!data.Damager) return error = by->Path() + " has no entity hub to hit with", false;
    }
    auto* hub = npc.Get<survival::EntityEventHandler>();
    if (!hub) return error = w[2] + " has no entity hub", false;
    // A refused hit is an answer, not a failed command: it is printed and the handler still
    // returns true. A script that depends on the damage has to follow up with `expect npc PATH hp
    // N`.
    const bool taken = hub->ChangeHealth.Try(data);
    r.out() << npc.Path() << (taken ? " hit: " : " refused the hit: ") << Num(ai->HitPoints())
            << " hit points\n";
    return true;
}

// npc use PATH: the use command, as the interact key on a friendly NPC sends it.
bool Use(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 3, 3, "npc use PATH", error)) return false;
    AI* ai = NeedAI(r, w[2], error);
    if (!ai) return false;
    ai->CommandNPC();
    // followPlayer is read after the command, so the text shows the resulting state, whether or
    // not the command changed it.
    r.out() << ai->object().Path() << (ai->followPlayer ? " follows" : " stays") << "\n";
    return true;
}

// expect npc PATH mode MODE | target PATH|none|player | hp N | sees-player true|false
bool ExpectNpc(ScenarioRunner& r, const Words& w, std::string& error) {
    const char* usage = "expect npc PATH mode MODE|target PATH|none|player|hp N|sees-player true|false";
    if (!Usage(w, 5, 5, usage, error)) return false;
    AI* ai = NeedAI(r, w[2], error);
    if (!ai) return false;
    const std::string& what = w[3];
    const std::string& want = w[4];
    // The branches put what they find into `got`, spelled the way `want` would be, so that one
    // comparison at the end can decide and word the error.
    std::string got;
    if (what == "mode") {
        got = ai->Mode();
    } else if (what == "target") {
        engine::Object* t = ai->target.get();
        if (want == "player") {
            // When the player is not the target, `got` becomes the real target's path or "none",
            // which makes the error say whom the NPC is after instead.
            got = ai->IsPlayerTarget() ? "player" : TargetText(*ai);
        } else if (want == "none") {
            got = t ? TargetText(*ai) : "none";
        } else {
            // The path must lead to an object, otherwise the expectation fails with the lookup's
            // message. Objects are compared by identity, and on a match `want` is echoed, so a
            // difference between its spelling and Path() does not matter.
            engine::Object* o = r.Need(want, error);
            if (!o) return false;
            got = t == o ? want : TargetText(*ai);
        }
    } else if (what == "hp") {
        float n;
        if (!NeedFloat(want, n, error)) return false;
        got = Num(ai->HitPoints());
        // Compares as numbers first, since the formatted text may differ from what the script
        // wrote: 49.996 passes for 50, being 0.004 away. Beyond the tolerance the text comparison
        // below decides.
        if (std::abs(ai->HitPoints() - n) < 0.005f) return true;
    } else if (what == "sees-player") {
        got = ai->SeesPlayer() ? "true" : "false";
    } else {
        return error = std::string("usage: ") + usage, false;
    }
    if (got != want) return error = "expected " + w[2] + " " + what + " " + want + ", found " + got, false;
    return true;
}

// Prints one line per AI in the order the engine returns them; the flags at the end of a line
// appear when they are set. An empty scene prints "no NPCs" and still succeeds.
bool PrintNpcs(ScenarioRunner& r, const Words& w, std::string& error) {
    if (!Usage(w, 2, 2, "print npcs", error)) return false;
    std::ostream& out = r.out();
    std::vector<AI*> all = r.engine().FindAllOfType<AI>();
    if (all.empty()) out << "no NPCs\n";
    for (AI* ai : all) {
        out << ai->object().Path() << ": " << ai->Mode() << ", " << Num(ai->HitPoints()) << " hp, at "
            << VecText(ai->object().Position()) << ", faction " << ai->factionNum << ", target "
            << TargetText(*ai) << (ai->SeesPlayer() ? ", sees the player" : "")
            << (ai->hideFromPlayer ? ", hiding" : "") << (ai->huntPlayer ? ", hunting" : "") << "\n";
    }
    return true;
}

}  // namespace

// BeginSection has to come first, because AddCommand files its help rows under the section that is
// current at that moment.
void RegisterNpcCommands(ScenarioRunner& runner) {
    runner.BeginSection("NPC commands");
    runner.AddCommand(
        "npc",
        {{R"(`npc place PREFAB NAME X Y Z [HEADING]`)",
          R"(copy an NPC prefab (`tribe-guard-bow`, `tribe-guard-spear`, `wave-hunter`, `mechanic`, `night-monster`, `wild-boar`) to X Y Z turned HEADING degrees, named NAME)"},
         {R"(`npc hit PATH DAMAGE [by player|PATH] [on PART]`)",
          R"(a health change of -DAMAGE on the NPC's hub; prints its hit points)"},
         {R"(`npc use PATH`)",
          R"(the use command on the NPC (a friendly one that follows on use toggles following))"}},
        [](ScenarioRunner& r, const Words& w, std::string& error) {
            // A bare `npc` reaches this handler with one word, so the size is tested before w[1]
            // is read. It then falls through to the usage error, as an unknown second word does.
            if (w.size() >= 2 && w[1] == "place") return Place(r, w, error);
            if (w.size() >= 2 && w[1] == "hit") return Hit(r, w, error);
            if (w.size() >= 2 && w[1] == "use") return Use(r, w, error);
            return error = "usage: npc place|hit|use ...", false;
        });
    runner.AddCommand(
        "expect npc",
        {{R"(`expect npc PATH mode MODE`)", R"(the NPC's mode)"},
         {R"(`expect npc PATH target player|none|PATH`)", R"(whom it is after)"},
         {R"(`expect npc PATH hp N`)", R"(its hit points)"},
         {R"(`expect npc PATH sees-player true|false`)", R"(its last sight check saw the player)"}},
        ExpectNpc);
    runner.AddCommand(
        "print npcs",
        {{R"(`print npcs`)",
          R"(every NPC: mode, hit points, place, faction, target, whether it sees the player, hides or hunts)"}},
        PrintNpcs);
}

}  // namespace castaway

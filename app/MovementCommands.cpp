/*
 * Lets a scenario drive the player through input axes and keys, walk it along a navigation path,
 * place and turn it, and check or print where things are. Walking is the long one: it plans a
 * path, then repeatedly reads the player's position, sets the movement axes and steps the engine
 * until the player arrives, stalls or runs out of time. The other commands act or look once and
 * step no frames. Axis values live in the engine's shared input state and stay until changed, so
 * walking has to zero them on each way out of its loop.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandSets.h"
#include "app/CommandWords.h"
#include "app/PlayerView.h"
#include "app/ScenarioRunner.h"
#include "characters/PlayerController.h"
#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/navigation/NavMesh.h"
#include "platform/physics/CharacterController.h"
#include "platform/survival/FirstPersonController.h"
#include "platform/survival/FirstPersonItems.h"
#include "platform/survival/FirstPersonView.h"
#include "platform/survival/LookController.h"
#include "platform/survival/LookRotation.h"

// Scenario commands that move the player as a player would: input axes and keys, walking to
// a place over the navigation mesh, teleporting and looking, and checks on where things are.
namespace castaway {

namespace {

using engine::Vec3;

// Measured horizontally, and used both for passing a corner and for arriving. A larger value cuts
// corners more, a smaller one risks circling a point the body steps over in one frame.
constexpr float kArrivalRadius = 0.35f;    // close enough to a turning point or the end
// Arrival needs this as well as the radius, since the horizontal distance alone would accept a
// spot directly above or below the end.
constexpr float kArrivalHeight = 1.5f;     // the end must be on the same level, not a floor above
constexpr float kOffMeshTolerance = 0.5f;  // a point farther than this from the mesh is not walkable
constexpr double kStuckSeconds = 2.0;      // this long without getting closer: plan again
// Together with the first plan this makes three: the first and second stalls plan again, the third
// one ends the walk.
constexpr int kReplansAllowed = 2;
// Used when the player has neither known controller. It only goes into the time limit; how fast
// the body really moves is up to the body.
constexpr float kDefaultWalkSpeed = 3.5f;

// Distance on the ground plane, with height ignored: from (0, 0, 0) to (3, 9, 4) it is 5.
float Flat(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Looks the player up anew at each call and keeps nothing. Callers that step the engine must call
// it again, as a step can remove or deactivate the object.
engine::Object* FindPlayer(engine::Engine& e, std::string& error) {
    engine::Object* p = e.FindTagged("Player");
    if (!p) error = "there is no active object tagged Player";
    return p;
}

// Reads three numbers starting at word `at`, and gives nothing if words are missing or one of them
// does not parse. Words after the third are not looked at, so callers check the total count.
std::optional<Vec3> ParseVec(const std::vector<std::string>& w, std::size_t at) {
    if (w.size() < at + 3) return std::nullopt;
    auto x = engine::ParseFloat(w[at]), y = engine::ParseFloat(w[at + 1]), z = engine::ParseFloat(w[at + 2]);
    if (!x || !y || !z) return std::nullopt;
    return Vec3{*x, *y, *z};
}

// "PATH" or "X Y Z" starting at word `at`; the object's position for a path.
bool ParsePlace(ScenarioRunner& r, const std::vector<std::string>& w, std::size_t at, Vec3& place,
                std::string& what, std::string& error) {
    // The number of words decides the form: exactly one is an object path, exactly three are
    // coordinates. A path's position is read once, here, so a moving object is not followed
    // afterwards.
    if (w.size() == at + 1) {
        engine::Object* o = r.Need(w[at], error);
        if (!o) return false;
        place = o->Position();
        // `what` is the wording for messages; for an object it carries the name and also the
        // position that was used.
        what = w[at] + " " + VecText(place);
        return true;
    }
    auto v = w.size() == at + 3 ? ParseVec(w, at) : std::nullopt;
    if (!v) return error = "expected an object path or three numbers X Y Z", false;
    place = *v;
    what = VecText(place);
    return true;
}

// The first-person controller wins when both components are present. The result feeds the time
// limit of a walk and does not change the player's speed.
float WalkSpeedOf(const engine::Object& player) {
    if (auto* b = player.Get<survival::FirstPersonController>()) return b->m_WalkSpeed;
    if (auto* c = player.Get<PlayerController>()) return c->speed;
    return kDefaultWalkSpeed;
}

// Sums the straight pieces between neighbouring corners; with no corner or a single one the loop
// does not run and the length is 0.
float PathLength(const std::vector<Vec3>& corners) {
    float len = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) len += Vec3::Distance(corners[i - 1], corners[i]);
    return len;
}

// Succeeds only with a complete path. `corners` is replaced on success alone, so after a failure
// the caller still holds its earlier path.
bool PlanPath(engine::Engine& e, Vec3 from, Vec3 to, const std::string& what, std::vector<Vec3>& corners,
              std::string& error) {
    if (!navigation::HasNavMesh(e)) return error = "walk: the scene has no navigation mesh", false;
    navigation::NavMeshPath path;
    navigation::CalculatePath(e, from, to, path);
    if (path.status == navigation::NavMeshPathStatus::PathInvalid || path.corners.empty())
        return error = "walk: no way over the navigation mesh from " + VecText(from) + " to " + what, false;
    // A partial path ends at the closest point that can be reached. Walking there would look like
    // success, so it is an error that names this point and its distance from the goal.
    if (path.status == navigation::NavMeshPathStatus::PathPartial)
        return error = "walk: " + what + " cannot be reached from " + VecText(from) +
                       "; the nearest point is " + VecText(path.corners.back()) + ", " +
                       Num(Vec3::Distance(path.corners.back(), to)) + " m from it",
               false;
    corners = std::move(path.corners);
    return true;
}

// Steers the player along the corners by feeding the movement axes, frame by frame, until it
// stands at the last corner or the time is up.
bool Walk(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    engine::Engine& e = r.engine();
    Vec3 target;
    std::string what;
    if (w.size() != 2 && w.size() != 4) return error = "usage: walk PATH | walk X Y Z", false;
    if (!ParsePlace(r, w, 1, target, what, error)) return false;
    engine::Object* player = FindPlayer(e, error);
    if (!player) return false;

    std::vector<Vec3> corners;
    if (!PlanPath(e, player->Position(), target, what, corners, error)) return false;
    const Vec3 end = corners.back();
    // An object is reached at the walkable point next to it; a point must be walkable itself.
    const bool toObject = w.size() == 2;
    // `end` is where the path stops, which may differ from the point asked for. With the tolerance
    // of 0.5, a point 0.3 beside the mesh is accepted and one 0.8 beside it is refused; height
    // plays no part.
    if (!toObject && Flat(end, target) > kOffMeshTolerance)
        return error = "walk: " + what + " is not on the navigation mesh; the nearest walkable point is " +
                       VecText(end) + ", " + Num(Flat(end, target)) + " m away",
               false;
    const float speed = WalkSpeedOf(*player);
    // Twice the ideal walking time plus 5 s: 14 m at 3.5 m/s takes 4 s, so the limit is 13 s. The
    // lower bound of 0.1 on the speed keeps a zero speed from dividing by zero. The limit is set
    // once and is not extended when the way is planned again.
    const double timeout = 5.0 + 2.0 * PathLength(corners) / std::max(speed, 0.1f);

    auto& input = engine::Input::Of(e);
    // Both axes hold their last value, so leaving the loop without this would keep the player
    // walking during the commands that follow.
    auto stop = [&] {
        input.SetAxis("Horizontal", 0);
        input.SetAxis("Vertical", 0);
    };
    // Counted in frames, not game time, so that a paused game (time scale 0) still times out.
    long frames = 0;
    auto elapsed = [&] { return static_cast<double>(frames) * static_cast<double>(ScenarioRunner::kFrame); };
    // Corner 0 is where the path starts, so steering begins with corner 1. With a single corner
    // this index is past the end, which the clamp on `aim` takes care of.
    std::size_t next = 1;
    float best = Flat(player->Position(), end);
    double lastProgress = 0;
    int replans = 0;
    for (;;) {
        // Fetched every frame because the step below may have destroyed or deactivated the player,
        // and a pointer kept from before would then dangle.
        player = FindPlayer(e, error);
        // FindPlayer has just put its reason into `error`; it is wrapped in parentheses and
        // becomes the tail of the new message.
        if (!player)
            return stop(), error = "walk: the player went away on the way (" + error.append(")"), false;
        const Vec3 at = player->Position();
        // Both tests must hold. A player under a bridge whose end lies on top passes the radius
        // but not the height, and walks on until it arrives, stalls or times out.
        if (Flat(at, end) < kArrivalRadius && std::abs(at.y - end.y) < kArrivalHeight) break;

        const double now = elapsed();
        if (now > timeout) {
            stop();
            return error = "walk: did not reach " + what + " in " + Num(timeout) + " s; stopped at " +
                           VecText(at) + ", " + Num(Flat(at, end)) + " m short",
                   false;
        }
        // Only a gain of more than 5 cm over the best distance so far counts, so that jitter
        // against a wall does not pass for progress. With a best of 6.00, reaching 5.96 changes
        // nothing, while 5.94 sets a new best and restarts the stall clock.
        if (float d = Flat(at, end); d < best - 0.05f) {
            best = d;
            lastProgress = now;
        } else if (now - lastProgress > kStuckSeconds) {
            // Pushed off the corridor (a slide, a shove): plan again from here.
            if (++replans > kReplansAllowed) {
                // Reached at the third stall, when both extra plans are used up.
                stop();
                return error = "walk: stuck at " + VecText(at) + " on the way to " + what + ", " +
                               Num(Flat(at, end)) + " m short",
                       false;
            }
            // Plans to `end`, the walkable point found at the start, and not to the original
            // target, so the goal stays the same through all plans. If no way is left, the axes
            // are released before the failure is returned.
            if (!PlanPath(e, at, end, what, corners, error)) return stop(), false;
            // The new path starts at the player, so the corner index starts over; the stall clock
            // does too, which gives the new plan its full two seconds.
            next = 1;
            lastProgress = now;
        }

        while (next + 1 < corners.size() && Flat(at, corners[next]) < kArrivalRadius) ++next;
        // The clamp keeps the index valid for a path of one corner, where `next` is 1 and the aim
        // has to be corner 0.
        const Vec3 aim = corners[std::min(next, corners.size() - 1)];
        // Height is left out because the axes push only along the ground; slopes and steps are the
        // body's business.
        Vec3 dir{aim.x - at.x, 0, aim.z - at.z};
        const float dist = dir.Length();
        dir = dir.Normalized();
        // Ease off on the last stretch so that the stop lands on the point.
        const float push = next + 1 >= corners.size() ? std::clamp(dist / 0.6f, 0.25f, 1.0f) : 1.0f;
        // The axes are relative to the way the player faces, so the world direction is turned into
        // the body's own frame. A player facing +x with its aim along +x gets about (0, 0, 1):
        // full Vertical, no Horizontal. The player therefore walks without being turned.
        const Vec3 local = player->Rotation().Inverse() * dir;
        input.SetAxis("Horizontal", local.x * push);
        input.SetAxis("Vertical", local.z * push);
        // The axes must be set before the step that uses them; the next round of the loop then
        // reads the position it produced.
        e.Step(ScenarioRunner::kFrame);
        ++frames;
    }
    stop();
    // Let the body come to rest where it stopped pushing.
    for (int i = 0; i < 30; ++i) e.Step(ScenarioRunner::kFrame);
    r.out() << "walk: reached " << (toObject ? "the walkable point nearest " : "") << what;
    if (toObject) r.out() << ", at " << VecText(end);
    r.out() << ", in " << Num(elapsed()) << " s\n";
    return true;
}

// Uses the first-person body's own Teleport where there is one, and sets the plain position only
// for a player without it. The target must pass the world bounds check first.
bool Teleport(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    auto v = w.size() == 4 ? ParseVec(w, 1) : std::nullopt;
    if (!v) return error = "usage: teleport X Y Z", false;
    if (!NeedWithinWorld(*v, error)) return false;
    engine::Object* player = FindPlayer(r.engine(), error);
    if (!player) return false;
    if (auto* body = player->Get<survival::FirstPersonController>())
        body->Teleport(v->x, v->y, v->z);
    else
        player->SetPosition(*v);
    return true;
}

// The heading and pitch that put `target` in the centre of the view, seen from the world camera
// (the player's eyes), else from the player's feet.
bool AimAt(ScenarioRunner& r, const std::vector<std::string>& w, float& yaw, float& pitch,
           std::string& error) {
    Vec3 target;
    std::string what;
    if (!ParsePlace(r, w, 2, target, what, error)) return false;
    engine::Object* player = FindPlayer(r.engine(), error);
    if (!player) return false;
    // The feet are only the fallback. The world camera is used when it belongs to the player's
    // hierarchy; a camera elsewhere in the scene would give angles that are wrong for this player.
    Vec3 eye = player->Position();
    if (engine::Camera* cam = engine::Camera::World(r.engine()); cam && cam->object().IsChildOf(player))
        eye = cam->object().Position();
    const float dx = target.x - eye.x, dy = target.y - eye.y, dz = target.z - eye.z;
    const float flat = std::sqrt(dx * dx + dz * dz);
    // With no distance in any direction there is no heading to compute. A target straight above or
    // below still passes, since only one of the two lengths is near zero then.
    if (flat < 1e-3f && std::fabs(dy) < 1e-3f)
        return error = "look at: " + what + " is where the eyes are", false;
    // Degrees in one radian, 180 divided by pi.
    constexpr float kDeg = 57.29577951f;
    // The arguments are x before z because yaw 0 faces +z: a target due +x gives 90, one due -z
    // gives 180. The pitch is positive upwards, so a target as high above the eyes as it is far
    // away gives 45.
    yaw = std::atan2(dx, dz) * kDeg;
    pitch = std::atan2(dy, flat) * kDeg;
    return true;
}

// Turns the player as its look does: heading on the body, pitch within the look's limits.
void TurnPlayer(ScenarioRunner& r, engine::Object& player, float yaw, float pitch) {
    // The look component comes first and ends the function: it takes both angles itself, so
    // neither the body nor the camera is rotated by hand here.
    if (auto* look = player.Get<survival::LookController>()) {
        look->SetLook(yaw, pitch);
        return;
    }
    // A body without the first-person look: heading on the body, pitch on its camera.
    player.SetRotation(engine::Quat::Euler(0, yaw, 0));
    // The sign flips because a positive turn about x tips the view down, while pitch here is
    // positive upwards. Only a camera inside the player's hierarchy is turned; without one the
    // pitch has no effect.
    if (engine::Camera* cam = engine::Camera::World(r.engine()); cam && cam->object().IsChildOf(&player))
        cam->object().localRotation = engine::Quat::Euler(-pitch, 0, 0);
}

// Two forms share this handler: "at" aims at a place, anything else must be exactly two numbers.
// AimAt reads its place from the third word on, hence three words for a path and five for a point.
bool Look(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    if (w.size() >= 2 && w[1] == "at") {
        if (w.size() != 3 && w.size() != 5) return error = "usage: look at PATH | look at X Y Z", false;
        float yaw = 0, pitch = 0;
        if (!AimAt(r, w, yaw, pitch, error)) return false;
        // Looking the player up again cannot give null: AimAt has just found it, and no frame runs
        // in between.
        TurnPlayer(r, *FindPlayer(r.engine(), error), yaw, pitch);
        return true;
    }
    std::optional<float> yaw = w.size() == 3 ? engine::ParseFloat(w[1]) : std::nullopt;
    std::optional<float> pitch = w.size() == 3 ? engine::ParseFloat(w[2]) : std::nullopt;
    if (!yaw || !pitch)
        return error =
                   "usage: look YAW PITCH | look at PATH | look at X Y Z (degrees; yaw 0 faces +z, pitch up "
                   "positive)",
               false;
    engine::Object* player = FindPlayer(r.engine(), error);
    if (!player) return false;
    TurnPlayer(r, *player, *yaw, *pitch);
    return true;
}

// Each form is tried with its exact word count, so a known word with too few or too many arguments
// falls through to the usage line at the end. Names are checked before they are set, which turns a
// typing error into a message instead of an input nobody reads.
bool InputCommand(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    auto& input = engine::Input::Of(r.engine());
    const char* usage =
        "usage: input axis NAME VALUE | input key KEY down|up | input mouse DX DY | input release";
    if (w.size() < 2) return error = usage, false;
    if (w[1] == "axis" && w.size() == 4) {
        auto v = engine::ParseFloat(w[3]);
        if (!v) return error = "input axis takes a number, not " + w[3], false;
        if (!input.IsAxisName(w[2]))
            return error = "no input axis \"" + w[2] + "\" (Horizontal, Vertical, Mouse X, Mouse Y)", false;
        input.SetAxis(w[2], *v);
        return true;
    }
    if (w[1] == "key" && w.size() == 4) {
        if (w[3] != "down" && w[3] != "up") return error = "input key takes down or up, not " + w[3], false;
        if (!engine::Input::IsKeyName(w[2]))
            return error = "no key \"" + w[2] +
                           "\" (keys are named as \"w\", \"space\", \"left shift\", \"mouse 0\")",
                   false;
        input.SetKey(w[2], w[3] == "down");
        return true;
    }
    if (w[1] == "mouse" && w.size() == 4) {
        // Both numbers are parsed before either is applied, so a bad second one does not leave
        // half a mouse movement behind. The values are added to the axes, not set, so repeated
        // commands before a frame add up.
        auto dx = engine::ParseFloat(w[2]), dy = engine::ParseFloat(w[3]);
        if (!dx || !dy) return error = "input mouse takes two numbers", false;
        input.AddAxisDelta("Mouse X", *dx);
        input.AddAxisDelta("Mouse Y", *dy);
        return true;
    }
    if (w[1] == "release" && w.size() == 2) {
        input.ReleaseAll();
        return true;
    }
    return error = usage, false;
}

bool ExpectNear(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    auto d = w.size() == 4 ? engine::ParseFloat(w[3]) : std::nullopt;
    if (!d) return error = "usage: expect near PATH DISTANCE", false;
    engine::Object* o = r.Need(w[2], error);
    if (!o) return false;
    engine::Object* player = FindPlayer(r.engine(), error);
    if (!player) return false;
    // A full three-dimensional distance, unlike the arrival test of a walk: an object 3 above the
    // player is 3 away even when it is straight overhead.
    const float got = Vec3::Distance(player->Position(), o->Position());
    if (!(got <= *d))  // NaN (a physics blow-up) never passes
        return error = "expected the player within " + w[3] + " of " + w[2] + " " + VecText(o->Position()) +
                       ", but it is " + Num(got) + " away at " + VecText(player->Position()),
               false;
    return true;
}

bool ExpectPosition(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    auto want = w.size() == 7 ? ParseVec(w, 3) : std::nullopt;
    auto tolerance = w.size() == 7 ? engine::ParseFloat(w[6]) : std::nullopt;
    if (!want || !tolerance) return error = "usage: expect position PATH X Y Z TOLERANCE", false;
    engine::Object* o = r.Need(w[2], error);
    if (!o) return false;
    const float got = Vec3::Distance(o->Position(), *want);
    // The negated comparison again makes NaN fail, whether it comes from the object's position or
    // from the tolerance.
    if (!(got <= *tolerance))
        return error = "expected " + w[2] + " at " + VecText(*want) + " within " + w[6] + ", found " +
                       VecText(o->Position()) + " (" + Num(got) + " away)",
               false;
    return true;
}

// The centre of the player's view falls on PATH (or on nothing) within reach.
bool ExpectLooking(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 3) return error = "usage: expect looking PATH|nothing", false;
    engine::Object* player = FindPlayer(r.engine(), error);
    if (!player) return false;
    // Without this component the question has no meaning, and "expect looking nothing" could pass
    // for the wrong reason, so it is an error of its own.
    if (!player->Get<survival::FirstPersonView>())
        return error = player->Path() + " has no FirstPersonView", false;
    engine::Object* seen = CrosshairTarget(r.engine());
    engine::Object* want = nullptr;
    // `want` stays null for "nothing" and so equals a crosshair that meets no object. Otherwise
    // the very same object is required: hitting a child of PATH does not count.
    if (w[2] != "nothing" && !(want = r.Need(w[2], error))) return false;
    if (seen != want)
        return error = "expected the player to look at " + w[2] + ", but it looks at " +
                       (seen ? seen->Path() : std::string("nothing")),
               false;
    return true;
}

// Prints what the player's components offer and leaves out the parts whose component is missing,
// so a bare body still gives a valid line with path, position and heading.
bool PrintPlayer(ScenarioRunner& r, const std::vector<std::string>& w, std::string& error) {
    if (w.size() != 2) return error = "usage: print player", false;
    engine::Object* player = FindPlayer(r.engine(), error);
    if (!player) return false;
    std::ostream& out = r.out();
    out << "player " << player->Path() << " at " << VecText(player->Position());
    if (auto* look = player->Get<survival::LookController>())
        out << ", yaw " << Num(look->yaw()) << ", pitch " << Num(look->pitch());
    else
        out << ", yaw " << Num(survival::YawOf(player->Forward()));
    if (auto* cc = player->Get<physics::CharacterController>())
        out << (cc->isGrounded() ? ", on the ground" : ", off the ground");
    if (auto* body = player->Get<survival::FirstPersonController>()) {
        if (body->isClimbing()) out << ", climbing";
        out << ", speed " << Num(body->speed());
    }
    out << "\n";
    if (auto* hub = player->Get<PlayerEventHandler>()) {
        out << "  health " << Num(hub->Health.Get()) << ", thirst " << Num(hub->Thirst.Get()) << ", hunger "
            << Num(hub->Hunger.Get()) << ", stamina " << Num(hub->Stamina.Get());
        if (hub->Sleep.Active()) out << ", asleep";
        out << "\n";
        const auto& held = hub->EquippedItem.Get();
        out << "  in hand: " << (held ? held->Name() : std::string("nothing"));
        // Slots are counted from 0 inside and shown from 1, so selected slot 0 prints as "hotbar
        // slot 1".
        if (auto* hands = player->Get<survival::FirstPersonItems>())
            out << " (hotbar slot " << hands->SelectedSlot() + 1 << ")";
        const auto& ray = hub->RaycastData.Get();
        // The ray data itself can be null, and so can the object it hit; both read as "nothing".
        out << "; looking at: " << (ray && ray->HitObject ? ray->HitObject->Path() : std::string("nothing"));
        if (ray && ray->IsInteractive) out << " (can be used)";
        out << "\n";
    }
    return true;
}

}  // namespace

// As with the inventory commands, handlers see the command words too: `walk` finds its place at
// w[1], `expect near` its path at w[2]. The numbers in the help for `walk` repeat the constants
// and the time limit above, so a change there has to be made here as well.
void RegisterMovementCommands(ScenarioRunner& runner) {
    runner.BeginSection("Movement commands");
    runner.AddCommand(
        "input",
        {{R"(`input axis NAME VALUE`)",
          R"(hold an input axis at VALUE until set again (`Horizontal`, `Vertical`, `"Mouse X"`, `"Mouse Y"`); any other name is an error)"},
         {R"(`input key KEY down|up`)",
          R"(press or release a key (`w`, `space`, `"left shift"`, `e`...; case does not matter); W/A/S/D and the arrow keys also push the movement axes; a name that is no key (letters, digits, `f1`-`f12`, `space`, `return`, `escape`, `tab`, `backspace`, `"left shift"`/`ctrl`/`alt` and right ones, arrows `up`/`down`/`left`/`right`, `"keypad 0"`..., `"mouse 0"`-`"mouse 2"`, punctuation) is an error naming it)"},
         {R"(`input mouse DX DY`)", R"(move the mouse for one frame (`Mouse X`, `Mouse Y`))"},
         {R"(`input release`)", R"(let go of every key and held axis)"}},
        InputCommand);
    runner.AddCommand(
        "walk",
        {{R"(`walk PATH` or `walk X Y Z`)",
          R"(steer the player over the navigation mesh, by feeding the movement axes at walking speed, to the point X Y Z (which must be walkable, within 0.5 horizontally) or to the walkable point nearest the object at PATH, until it stands there (the frames it takes run inside the command, which prints how long it took); fails saying why and where it stopped when the place is off the mesh, cut off from the player, or not reached in time (twice the path's walking time plus 5 s, or no progress through three plans of the way))"}},
        Walk);
    runner.AddCommand("teleport", {{R"(`teleport X Y Z`)", R"(put the player's feet at X Y Z, at rest)"}},
                      Teleport);
    runner.AddCommand(
        "look",
        {{R"(`look YAW PITCH`)",
          R"(face heading YAW (degrees, 0 along +z, 90 along +x) with PITCH up (positive) or down, held within the look's limits)"},
         {R"(`look at PATH` or `look at X Y Z`)",
          R"(turn as a player turns the mouse, until the centre of the view (from the world camera) points at the object's place or the point, held within the look's limits)"}},
        Look);
    runner.AddCommand(
        "expect near",
        {{R"(`expect near PATH DISTANCE`)", R"(the player stands within DISTANCE of the object at PATH)"}},
        ExpectNear);
    runner.AddCommand(
        "expect position",
        {{R"(`expect position PATH X Y Z TOLERANCE`)", R"(the object at PATH is within TOLERANCE of X Y Z)"}},
        ExpectPosition);
    runner.AddCommand(
        "expect looking",
        {{R"(`expect looking PATH|nothing`)",
          R"(the centre of the player's view falls on the object at PATH (or on nothing) within reach)"}},
        ExpectLooking);
    runner.AddCommand(
        "print player",
        {{R"(`print player`)",
          R"(where the player is, its heading and pitch, whether it is on the ground or climbing, its speed; its health, thirst, hunger and stamina (and whether it sleeps), the item in hand with its hotbar slot, and what the interaction ray meets)"}},
        PrintPlayer);
}

}  // namespace castaway

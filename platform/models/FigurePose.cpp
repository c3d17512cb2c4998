/*
 * Picks a motion from a clip's name and computes joint rotations for it at a given time, without
 * stored animation. PoseFigure first sets a base pose of swinging limbs and slow sway, then lets
 * the motion's own case overwrite some joints. The same code serves people and animals, since
 * joints the model lacks are skipped.
 */
#include "platform/models/FigurePose.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace models {

using engine::Quat;

namespace {

bool Has(std::string_view text, std::initializer_list<std::string_view> words) {
    for (auto w : words)
        if (text.find(w) != std::string_view::npos) return true;
    return false;
}

}  // namespace

Motion MotionOf(std::string_view clip) {
    std::string lower(clip);
    // The cast to unsigned char is needed because std::tolower is undefined for negative values.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Words match anywhere in the name and the first group that matches wins, so the order
    // matters: "RunAttack" is an Attack because that group is tested before Run.
    if (Has(lower, {"die", "death", "dead"})) return Motion::Die;
    if (Has(lower, {"hit", "hurt"})) return Motion::Hit;
    if (Has(lower, {"shoot", "bow", "aim", "throw"})) return Motion::Shoot;
    if (Has(lower, {"attack", "thrust", "swing", "punch", "melee", "bite", "charge", "smash"}))
        return Motion::Attack;
    if (Has(lower, {"run", "chase", "flee", "sprint"})) return Motion::Run;
    if (Has(lower, {"walk", "patrol", "follow"})) return Motion::Walk;
    if (Has(lower, {"talk", "speak", "wave"})) return Motion::Talk;
    return Motion::Idle;
}

std::vector<Quat> PoseFigure(const Model& model, Motion motion, float time) {
    std::vector<Quat> turns(model.joints.size());
    // Replaces the joint's whole rotation instead of adding to it, so the last call for a joint
    // wins.
    auto set = [&](std::string_view joint, float x, float y = 0, float z = 0) {
        if (int j = model.JointIndex(joint); j >= 0)
            turns[static_cast<std::size_t>(j)] = Quat::Euler(x, y, z);
    };
    const float tau = 6.2831853f;
    // A stride of 0 keeps the legs still for motions other than Walk and Run; rate is in swings
    // per second.
    float stride = 0, rate = 1;
    if (motion == Motion::Walk) stride = 28, rate = 1.6f;
    if (motion == Motion::Run) stride = 50, rate = 2.6f;
    const float swing = std::sin(time * tau * rate);
    // People.
    set("leg.l", stride * swing);
    set("leg.r", -stride * swing);
    set("arm.l", -stride * 0.8f * swing, 0, 6);
    set("arm.r", stride * 0.8f * swing, 0, -6);
    set("chest", motion == Motion::Run ? 12.0f : 1.5f * std::sin(time * tau * 0.3f));
    // Animals: diagonal pairs step together.
    set("leg.fl", stride * swing);
    set("leg.br", stride * swing);
    set("leg.fr", -stride * swing);
    set("leg.bl", -stride * swing);
    set("tail", 10 * std::sin(time * tau * 1.3f), 25 * std::sin(time * tau * 0.9f));
    set("head", 3 * std::sin(time * tau * 0.25f), 8 * std::sin(time * tau * 0.13f));
    const float beat = std::fmod(time, 0.8f) / 0.8f;  // one blow every 0.8 s
    switch (motion) {
        case Motion::Attack: {
            // Falls from 0 to -1 over the first 35% of the beat, then climbs back to 0. At 0.28 s
            // beat is 0.35 and blow is -1, so arm.r goes from -20 to -170 and returns by 0.8 s.
            const float blow = beat < 0.35f ? -beat / 0.35f : -1 + (beat - 0.35f) / 0.65f;
            set("arm.r", -150 * -blow - 20, 0, -10);
            set("arm.l", -30, 0, 10);
            set("chest", 10 * -blow, -20 * -blow);
            set("head", 25 * -blow);  // an animal's head goes down to butt or bite
            break;
        }
        case Motion::Shoot:
            set("arm.l", -90, 10, 0);
            set("arm.r", -80, -30, 0);
            set("chest", 0, 15);
            break;
        case Motion::Hit:
            set("chest", -18), set("head", -20), set("arm.l", 20, 0, 25), set("arm.r", 20, 0, -25);
            break;
        case Motion::Talk:
            set("arm.r", -40 - 20 * std::sin(time * tau * 0.7f), 0, -15);
            set("head", 6 * std::sin(time * tau * 0.9f));
            break;
        case Motion::Die: {
            // Grows to 1 over 0.7 s and stays there, so the figure remains down: at 0.35 s it is
            // 0.5, which turns the hips by -42.5.
            const float fall = std::min(time / 0.7f, 1.0f);
            set("hips", -85 * fall);
            set("body", 0, 0, 80 * fall);
            set("arm.l", -40 * fall, 0, 40 * fall);
            set("arm.r", -40 * fall, 0, -40 * fall);
            break;
        }
        default:
            break;
    }
    return turns;
}

}  // namespace models

#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/models/Model.h"

namespace models {

// What a figure is doing, read from an animator's clip name ("guard-walk", "spear-thrust"...).
enum class Motion { Idle, Walk, Run, Attack, Shoot, Hit, Die, Talk };

Motion MotionOf(std::string_view clip);

// The turns of a figure's joints for a motion `time` seconds in, for PoseMesh. Joints go by
// name: people have "hips", "chest", "head", "arm.l", "arm.r", "leg.l", "leg.r"; four-legged
// animals "body", "head", "leg.fl", "leg.fr", "leg.bl", "leg.br", "tail". Others stay at rest.
std::vector<engine::Quat> PoseFigure(const Model& model, Motion motion, float time);

}  // namespace models

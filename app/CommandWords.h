#pragma once

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "inventory/PlayerEventHandler.h"
#include "platform/engine/FieldCodec.h"
#include "platform/engine/Math.h"
#include "platform/engine/Value.h"

namespace castaway {

// Word checks shared by the scenario commands; each sets `error` to what a script writer reads.
using Words = std::vector<std::string>;

inline bool Usage(const Words& w, std::size_t min, std::size_t max, const char* usage, std::string& error) {
    if (w.size() >= min && w.size() <= max) return true;
    error = std::string("usage: ") + usage;
    return false;
}

inline bool NeedInt(const std::string& text, int& out, std::string& error) {
    auto v = engine::ParseInt(text);
    if (!v) return error = "expected a whole number, found \"" + text + "\"", false;
    out = *v;
    return true;
}

inline bool NeedFloat(const std::string& text, float& out, std::string& error) {
    auto v = engine::ParseFloat(text);
    if (!v) return error = "expected a number, found \"" + text + "\"", false;
    out = *v;
    return true;
}

// The scene's local player hub.
inline PlayerEventHandler* NeedPlayer(engine::Engine& e, std::string& error) {
    PlayerEventHandler* p = PlayerEventHandler::Find(e);
    if (!p) error = "there is no player in the scene";
    return p;
}

// Numbers and points as the commands print them: two decimals.
inline std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}
inline std::string VecText(engine::Vec3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", v.x, v.y, v.z);
    return buf;
}

// A place the world can hold, as the loaders take: within a million metres on every axis.
inline bool NeedWithinWorld(engine::Vec3 v, std::string& error) {
    for (float f : {v.x, v.y, v.z})
        if (!(std::abs(f) <= engine::kMaxCoordinate))
            return error = "a position is within a million metres of the origin, not " + VecText(v), false;
    return true;
}

}  // namespace castaway

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

// What the two island directors share besides their base: two small object helpers.
namespace castaway::director {

using Objects = std::vector<engine::Ref<engine::Object>>;

inline engine::Object* At(const Objects& list, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) return nullptr;
    return list[static_cast<std::size_t>(index)].get();
}

inline void Switch(engine::Object* o, bool on) {
    if (o) o->SwitchOn(on);
}

}  // namespace castaway::director

#pragma once

#include <memory>

#include "platform/survival/ItemDefinition.h"

namespace survival {

// A request from the crafting GUI: make this many of the result.
struct CraftData {
    std::shared_ptr<const ItemDefinition> Result;
    int Amount = 1;
};

}  // namespace survival

#pragma once

#include <string>
#include <vector>

#include "platform/survival/ItemProperty.h"

namespace survival {

// One ingredient of a recipe: so many of the item with this name per unit made.
struct RequiredItem {
    std::string Name;
    int Amount = 1;
};

// How an item is crafted: whole seconds per unit and the ingredients per unit.
struct ItemRecipe {
    int Duration = 0;
    std::vector<RequiredItem> RequiredItems;
};

// One entry of the item database. Gameplay reads it; only the database loader writes it.
struct ItemDefinition {
    std::string Name;  // the key the game uses everywhere, saved layouts included
    std::string DisplayName;
    int Id = 0;
    std::string Category;
    int Icon = -1;            // picture index
    std::string WorldObject;  // prefab of the object in the world; empty when there is none
    std::vector<std::string> Descriptions;
    int StackSize = 1;
    ItemProperties Properties;  // the values a new item starts with
    bool IsBuildable = false;
    bool IsCraftable = false;
    ItemRecipe Recipe;

    bool HasProperty(const std::string& name) const { return FindProperty(Properties, name) != nullptr; }
};

}  // namespace survival

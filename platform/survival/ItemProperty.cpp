/*
 * Finds a property by exact name; the first of several duplicates wins.
 */
#include "platform/survival/ItemProperty.h"

namespace survival {

const ItemProperty* FindProperty(const ItemProperties& list, const std::string& name) {
    for (const auto& p : list)
        if (p.Name == name) return &p;
    return nullptr;
}

}  // namespace survival

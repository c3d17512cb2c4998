#pragma once

#include <string>
#include <vector>

namespace survival {

// One named property value of an item. A flag is there or not ("Allows Building"); a number
// holds one value ("Damage"); a range holds a current and a full value ("Durability").
struct ItemProperty {
    enum class Kind { Flag, Number, Range };

    std::string Name;
    Kind kind = Kind::Flag;
    float Current = 0;  // Number, Range
    float Default = 0;  // Range: the full value

    // Current over full for a range; 0 when the full value is 0 or this is no range.
    float Ratio() const { return kind == Kind::Range && Default != 0 ? Current / Default : 0.0f; }
    bool operator==(const ItemProperty&) const = default;

    static ItemProperty Flag(std::string name) { return {std::move(name), Kind::Flag, 0, 0}; }
    static ItemProperty Number(std::string name, float v) { return {std::move(name), Kind::Number, v, 0}; }
    static ItemProperty Range(std::string name, float current, float full) {
        return {std::move(name), Kind::Range, current, full};
    }
};

using ItemProperties = std::vector<ItemProperty>;

const ItemProperty* FindProperty(const ItemProperties& list, const std::string& name);

}  // namespace survival

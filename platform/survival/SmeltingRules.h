#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Engine;
}

namespace survival {

// What a station makes of what: a campfire cooks raw meat, a furnace smelts ore.
struct SmeltingRule {
    std::string Station;  // "Campfire", "Furnace"
    std::string Input;
    std::string Output;
    float Seconds = 10;  // per unit, while the station burns
};

// The smelting rules of the item file (its "smelting" list), read once per engine.
class SmeltingRules {
public:
    const SmeltingRule* Find(std::string_view station, std::string_view input) const;
    const std::vector<SmeltingRule>& All() const { return rules_; }

    // From a document's "smelting" list (absent: no rules). On a fault, null and `error` names it.
    static std::shared_ptr<const SmeltingRules> FromJson(const nlohmann::json& doc, std::string& error);
    // Those of content/NAME.json for this engine; empty (with the reason logged) when unreadable.
    static std::shared_ptr<const SmeltingRules> Load(engine::Engine& engine, std::string_view name = "items");

private:
    std::vector<SmeltingRule> rules_;
};

}  // namespace survival

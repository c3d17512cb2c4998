/*
 * Reads smelting rules from a JSON document, checks them strictly and looks them up by station and
 * input. Load finds the file in the content directory, has FromJson parse it and keeps the result
 * in a cache held by the engine, so stations share one read-only rule set.
 */
#include "platform/survival/SmeltingRules.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneBuilder.h"

namespace survival {

namespace {
// The transparent comparator std::less<> lets Load search with a string_view without building a
// string first.
struct Cache {
    std::map<std::string, std::shared_ptr<const SmeltingRules>, std::less<>> byName;
};
}  // namespace

// The first match wins, so a later rule with the same station and input is not reached. The
// pointer refers into rules_ and is valid only while this rule set lives.
const SmeltingRule* SmeltingRules::Find(std::string_view station, std::string_view input) const {
    for (const auto& r : rules_)
        if (r.Station == station && r.Input == input) return &r;
    return nullptr;
}

// One bad entry rejects the whole list. Entries are numbered from 0 in messages, so the second one
// is "smelting[1]".
std::shared_ptr<const SmeltingRules> SmeltingRules::FromJson(const nlohmann::json& doc, std::string& error) {
    auto rules = std::make_shared<SmeltingRules>();
    if (!doc.is_object() || !doc.contains("smelting")) return rules;
    const auto& list = doc["smelting"];
    if (!list.is_array()) return error = "smelting must be a list", nullptr;
    for (std::size_t k = 0; k < list.size(); ++k) {
        const auto& j = list[k];
        std::string where = "smelting[" + std::to_string(k) + "]";
        auto text = [&](const char* key, std::string& out) {
            if (!j.is_object() || !j.contains(key) || !j[key].is_string() ||
                j[key].get<std::string>().empty())
                return error = where + ": " + key + " must be a text", false;
            out = j[key].get<std::string>();
            return true;
        };
        // An entry that is not an object skips this check and fails at the "station" text below.
        if (j.is_object())
            for (auto it = j.begin(); it != j.end(); ++it)
                if (it.key() != "station" && it.key() != "input" && it.key() != "output" &&
                    it.key() != "seconds")
                    return error = where + ": unknown field \"" + it.key() + "\"", nullptr;
        SmeltingRule r;
        if (!text("station", r.Station) || !text("input", r.Input) || !text("output", r.Output))
            return nullptr;
        // Without "seconds" the rule keeps the default of its struct.
        if (j.contains("seconds")) {
            if (!j["seconds"].is_number() || j["seconds"].get<float>() <= 0)
                return error = where + ": seconds must be a number above 0", nullptr;
            r.Seconds = j["seconds"].get<float>();
        }
        rules->rules_.push_back(std::move(r));
    }
    return rules;
}

std::shared_ptr<const SmeltingRules> SmeltingRules::Load(engine::Engine& engine, std::string_view name) {
    auto& cache = engine.Statics<Cache>();
    if (auto it = cache.byName.find(name); it != cache.byName.end()) return it->second;
    std::string file = (engine.contentDir() / (std::string(name) + ".json")).string();
    nlohmann::json doc;
    std::string error;
    std::shared_ptr<const SmeltingRules> rules;
    if (engine::SceneBuilder::ReadJsonFile(file, doc, error)) rules = FromJson(doc, error);
    if (!rules) {
        engine.log.Error("Smelting rules of " + file + ": " + error);
        rules = std::make_shared<SmeltingRules>();
    }
    // The empty set of a failed read is cached too, so a broken file is read and logged once per
    // engine.
    cache.byName.emplace(std::string(name), rules);
    return rules;
}

}  // namespace survival

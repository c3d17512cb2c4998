/*
 * Turns a JSON document into a shared, read-only set of item definitions. Load is the way in for
 * the field codec: it looks in the cache, checks the name and calls FromFile, which passes the
 * parsed document to FromJson. That runs ReadItem on the entries in turn and checks recipe
 * ingredients once all are known. Reading is all or nothing: the first fault yields null, and its
 * text gains the item and the file on the way up. Failures are not cached, so the next request
 * reads the file again.
 */
#include "platform/survival/ItemDatabase.h"

#include <nlohmann/json.hpp>
#include <set>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneBuilder.h"

namespace survival {

namespace {

using nlohmann::json;

// A field that ReadItem learns to read must be listed here too, or items using it are refused as
// having an unknown field.
const std::set<std::string, std::less<>> kItemKeys = {"name",       "displayName", "id",          "category",
                                                      "icon",       "worldObject", "description", "stackSize",
                                                      "properties", "buildable",   "craftable",   "recipe"};

// Reads one definition; false with `why` naming the field.
bool ReadItem(const json& j, ItemDefinition& d, std::string& why) {
    // The comma form used throughout sets `why` first and then returns false.
    if (!j.is_object()) return why = "must be an object", false;
    for (auto& [key, value] : j.items())
        if (!kItemKeys.contains(key)) return why = "unknown field \"" + key + "\"", false;
    // An absent optional field counts as success and leaves `out` alone, so the default from
    // ItemDefinition stands.
    auto text = [&](const char* key, std::string& out, bool required) {
        if (!j.contains(key)) return !required || (why = std::string(key) + " is missing", false);
        if (!j[key].is_string()) return why = std::string(key) + " must be a text", false;
        out = j[key].get<std::string>();
        return true;
    };
    // Tests the JSON type, not the value: 5 is accepted, 5.0 is a floating-point number and is
    // refused.
    auto whole = [&](const char* key, int& out, bool required) {
        if (!j.contains(key)) return !required || (why = std::string(key) + " is missing", false);
        if (!j[key].is_number_integer()) return why = std::string(key) + " must be a whole number", false;
        out = j[key].get<int>();
        return true;
    };
    auto flag = [&](const char* key, bool& out) {
        if (!j.contains(key)) return true;
        if (!j[key].is_boolean()) return why = std::string(key) + " must be true or false", false;
        out = j[key].get<bool>();
        return true;
    };
    // The chain stops at the first failure, so `why` describes that field and isn't overwritten by
    // a later one. Only name, id and category are required.
    if (!text("name", d.Name, true) || !whole("id", d.Id, true) || !text("category", d.Category, true) ||
        !text("displayName", d.DisplayName, false) || !whole("icon", d.Icon, false) ||
        !text("worldObject", d.WorldObject, false) || !whole("stackSize", d.StackSize, false) ||
        !flag("buildable", d.IsBuildable) || !flag("craftable", d.IsCraftable))
        return false;
    if (d.Name.empty()) return why = "name must not be empty", false;
    // Runs after the check for an empty name, so DisplayName is never empty from here on.
    if (d.DisplayName.empty()) d.DisplayName = d.Name;
    // The default of 1 passes, so this refuses only a written value of 0 or less.
    if (d.StackSize < 1) return why = "stackSize must be at least 1", false;
    if (!d.WorldObject.empty() && !engine::PrefabLibrary::IsSafeName(d.WorldObject))
        return why = "worldObject \"" + d.WorldObject + "\" is not a prefab name", false;
    if (j.contains("description")) {
        const json& lines = j["description"];
        if (!lines.is_array()) return why = "description must be a list of texts", false;
        for (auto& line : lines) {
            if (!line.is_string()) return why = "description must be a list of texts", false;
            d.Descriptions.push_back(line.get<std::string>());
        }
    }
    if (j.contains("properties")) {
        const json& props = j["properties"];
        if (!props.is_object()) return why = "properties must be an object", false;
        for (auto& [name, value] : props.items()) {
            // Only `true` makes a flag. A `false` matches none of the branches and ends in the
            // error below; an item lacks a flag by leaving it out.
            if (value.is_boolean() && value.get<bool>()) {
                d.Properties.push_back(ItemProperty::Flag(name));
            } else if (value.is_number()) {
                d.Properties.push_back(ItemProperty::Number(name, value.get<float>()));
            } else if (value.is_array() && value.size() == 2 && value[0].is_number() &&
                       value[1].is_number()) {
                float current = value[0].get<float>(), full = value[1].get<float>();
                // [30, 100] and [0, 100] pass; [120, 100] fails because current exceeds full, and
                // [0, 0] because full must be above 0.
                if (full <= 0 || current < 0 || current > full)
                    return why = "property \"" + name + "\" needs 0 <= current <= full and full > 0", false;
                d.Properties.push_back(ItemProperty::Range(name, current, full));
            } else {
                return why = "property \"" + name + "\" must be true, a number or [current, full]", false;
            }
        }
    }
    if (j.contains("recipe")) {
        const json& r = j["recipe"];
        if (!r.is_object()) return why = "recipe must be an object", false;
        for (auto& [key, value] : r.items())
            if (key != "duration" && key != "ingredients")
                return why = "recipe: unknown field \"" + key + "\"", false;
        // Once a recipe is present its duration is required, though 0 is accepted.
        if (!r.contains("duration") || !r["duration"].is_number_integer() || r["duration"].get<int>() < 0)
            return why = "recipe duration must be a whole number of seconds, 0 or more", false;
        d.Recipe.Duration = r["duration"].get<int>();
        // value() returns a temporary, which the const reference keeps alive to the end of this
        // block. A missing list reads as an empty one, giving a recipe without ingredients.
        const json& ing = r.value("ingredients", json::array());
        if (!ing.is_array()) return why = "recipe ingredients must be a list of [name, count]", false;
        for (auto& e : ing) {
            if (!e.is_array() || e.size() != 2 || !e[0].is_string() || !e[1].is_number_integer() ||
                e[1].get<int>() < 1)
                return why = "recipe ingredients must be a list of [name, count] with count at least 1",
                       false;
            // Only the name is stored here. Whether such an item exists can't be told until all
            // entries are read, so FromJson checks it.
            d.Recipe.RequiredItems.push_back({e[0].get<std::string>(), e[1].get<int>()});
        }
    }
    return true;
}

// Kept in the engine's statics under the database name. The shared pointers keep a loaded database
// alive even when no field refers to it.
struct Cache {
    std::map<std::string, ItemDatabaseRef, std::less<>> loaded;
};

}  // namespace

// The map's std::less<> lets find take the string_view directly, without building a string.
ItemDatabase::DefinitionPtr ItemDatabase::GetItemByName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

ItemDatabase::DefinitionPtr ItemDatabase::GetItemById(int id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

// Works on a fresh database that is returned only when all checks pass, so a caller never gets a
// partly filled one. `error` is written only on failure.
std::shared_ptr<const ItemDatabase> ItemDatabase::FromJson(const nlohmann::json& doc, std::string name,
                                                           std::string& error) {
    if (!doc.is_object() || !doc.contains("items") || !doc["items"].is_array()) {
        error = "expected {\"items\": [...]}";
        return nullptr;
    }
    // The file also holds the smelting rules (SmeltingRules reads those).
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "items" && it.key() != "smelting") {
            error = "unknown key \"" + it.key() + "\" (an item database has \"items\" and \"smelting\")";
            return nullptr;
        }
    auto db = std::make_shared<ItemDatabase>();
    db->name_ = std::move(name);
    const json& items = doc["items"];
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto d = std::make_shared<ItemDefinition>();
        std::string why;
        // Built before ReadItem runs, so that a faulty entry can still be named: items[3] ("Axe")
        // if it has a text name, otherwise just items[3].
        std::string where = "items[" + std::to_string(i) + "]";
        if (items[i].is_object() && items[i].contains("name") && items[i]["name"].is_string())
            where += " (\"" + items[i]["name"].get<std::string>() + "\")";
        if (!ReadItem(items[i], *d, why)) {
            error = where + ": " += why;
            return nullptr;
        }
        // emplace would silently keep the first entry of a repeated key while items_ took both, so
        // repeats are refused before anything is stored. The id check below does the same for
        // byId_.
        if (db->byName_.contains(d->Name)) {
            error = where + ": the name is used twice";
            return nullptr;
        }
        if (db->byId_.contains(d->Id)) {
            error = where + ": id " + std::to_string(d->Id) + " is used twice";
            return nullptr;
        }
        db->byName_.emplace(d->Name, d);
        db->byId_.emplace(d->Id, d);
        // Both maps and the list share one definition object. The move has to come last, since it
        // empties `d`.
        db->items_.push_back(std::move(d));
    }
    // A second pass, because a recipe may name an item that comes later in the list.
    for (std::size_t i = 0; i < db->items_.size(); ++i)
        for (const auto& req : db->items_[i]->Recipe.RequiredItems)
            if (!db->byName_.contains(req.Name)) {
                error = "items[" + std::to_string(i) + "] (\"" + db->items_[i]->Name +
                        "\"): recipe needs \"" + req.Name + "\", which is no item";
                return nullptr;
            }
    return db;
}

std::shared_ptr<const ItemDatabase> ItemDatabase::FromFile(const std::filesystem::path& file,
                                                           std::string name, std::string& error) {
    json doc;
    if (!engine::SceneBuilder::ReadJsonFile(file.string(), doc, error)) return nullptr;
    auto db = FromJson(doc, std::move(name), error);
    // Puts the path in front of faults found in the content; a reading failure has already
    // returned above with its own text.
    if (!db) error = file.string() + ": " + error;
    return db;
}

std::shared_ptr<const ItemDatabase> ItemDatabase::Load(engine::Engine& engine, std::string_view name) {
    auto& cache = engine.Statics<Cache>();
    // Looking here before checking the name is fine, as only names that passed the check are ever
    // stored.
    if (auto it = cache.loaded.find(name); it != cache.loaded.end()) return it->second;
    // The name becomes part of a file path below, so it must pass this check first.
    if (!engine::PrefabLibrary::IsSafeName(name)) {
        engine.log.Error("\"" + std::string(name) + "\" is not an item database name");
        return nullptr;
    }
    std::string error;
    auto db = FromFile(engine.contentDir() / (std::string(name) + ".json"), std::string(name), error);
    if (!db) {
        engine.log.Error("Item database '" + std::string(name) + "' couldn't be read: " + error);
        return nullptr;
    }
    cache.loaded.emplace(std::string(name), db);
    return db;
}

}  // namespace survival

// JSON null clears the field. A value of the wrong type leaves `v` as it was, while a database
// that can't be loaded sets it to null.
bool engine::FieldCodec<survival::ItemDatabaseRef>::Read(survival::ItemDatabaseRef& v,
                                                         const nlohmann::json& j, LoadContext& ctx) {
    if (j.is_null()) return v = nullptr, true;
    if (!j.is_string()) {
        ctx.Fail("expected the name of an item database, found " + JsonText(j));
        return false;
    }
    v = survival::ItemDatabase::Load(ctx.engine(), j.get<std::string>());
    if (!v) {
        ctx.Fail("item database \"" + j.get<std::string>() + "\" couldn't be read");
        return false;
    }
    return true;
}

// The text form of Read. "null" is what Text gives for an empty field, so that text reads back as
// empty. There is no LoadContext here, so the engine comes from Engine::Current().
bool engine::FieldCodec<survival::ItemDatabaseRef>::Parse(survival::ItemDatabaseRef& v, std::string_view s,
                                                          std::string& err) {
    if (s.empty() || s == "null") return v = nullptr, true;
    v = survival::ItemDatabase::Load(Engine::Current(), s);
    if (!v) err = "item database \"" + std::string(s) + "\" couldn't be read";
    return static_cast<bool>(v);
}

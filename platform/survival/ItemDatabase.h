#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/survival/ItemDefinition.h"

namespace engine {
class Engine;
}

namespace survival {

// Every item definition of the game, by name and by id. Read from a JSON file under the
// content folder (content/items.json); definitions never change after loading.
class ItemDatabase {
public:
    using DefinitionPtr = std::shared_ptr<const ItemDefinition>;

    // Null when no definition has that name or id.
    DefinitionPtr GetItemByName(std::string_view name) const;
    DefinitionPtr GetItemById(int id) const;
    const std::vector<DefinitionPtr>& Items() const { return items_; }
    const std::string& Name() const { return name_; }

    // Builds a database from a document ({"items": [...]}). On a fault, null and `error`
    // names the item and the field ("items[3] (\"Axe\"): stackSize must be at least 1").
    static std::shared_ptr<const ItemDatabase> FromJson(const nlohmann::json& doc, std::string name,
                                                        std::string& error);
    // Reads content/NAME.json; the file position of a syntax error is in `error`.
    static std::shared_ptr<const ItemDatabase> FromFile(const std::filesystem::path& file, std::string name,
                                                        std::string& error);
    // The database of content/NAME.json for this engine, read once and shared; null with the
    // reason logged when it cannot be read.
    static std::shared_ptr<const ItemDatabase> Load(engine::Engine& engine, std::string_view name);

private:
    std::string name_;
    std::vector<DefinitionPtr> items_;
    std::map<std::string, DefinitionPtr, std::less<>> byName_;
    std::map<int, DefinitionPtr> byId_;
};

using ItemDatabaseRef = std::shared_ptr<const ItemDatabase>;

}  // namespace survival

// A database field in scene data is the name of its file under content/ ("items").
template <>
struct engine::FieldCodec<survival::ItemDatabaseRef> {
    static std::string Name() { return "item database"; }
    static bool Read(survival::ItemDatabaseRef& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const survival::ItemDatabaseRef& v) { return v ? v->Name() : "null"; }
    static bool Parse(survival::ItemDatabaseRef& v, std::string_view s, std::string& err);
    static void Remap(survival::ItemDatabaseRef&, const RemapFn&) {}
};

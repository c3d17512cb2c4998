/*
 * Finds models by name and keeps the outcome of each read, good or bad. Get reads a file at most
 * once and stores the model, or the reason for refusing it, in entries_; Has looks there first and
 * otherwise remembers in present_ whether the file exists. ReadFile does the reading and touches
 * neither.
 */
#include "platform/models/ModelLibrary.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneBuilder.h"

namespace models {

ModelLibrary& ModelLibrary::Of(engine::Engine& engine) {
    auto& library = engine.Statics<ModelLibrary>();
    if (!library.engine) {
        // A null engine marks the first call, so a folder set later through SetFolder is kept.
        library.engine = &engine;
        library.folder_ = engine.contentDir() / "models";
    }
    return library;
}

bool ModelLibrary::ReadFile(const std::filesystem::path& file, Model& out, std::string& error) {
    nlohmann::json doc;
    if (!engine::SceneBuilder::ReadJsonFile(file.string(), doc, error)) return false;
    if (!Model::Read(file.string(), doc, out, error)) return false;
    // Set last, because Model::Read resets `out`.
    out.name = file.stem().string();
    return true;
}

bool ModelLibrary::Has(std::string_view name) const {
    // Once Get has tried a name its verdict counts: a refused file gives false although it exists.
    if (auto it = entries_.find(name); it != entries_.end()) return it->second.model != nullptr;
    // Asked every frame for every renderer: the folder is looked at once per name.
    auto it = present_.find(name);
    if (it == present_.end()) {
        std::error_code code;
        const bool found = engine::PrefabLibrary::IsSafeName(name) &&
                           std::filesystem::is_regular_file(folder_ / (std::string(name) + ".json"), code);
        it = present_.emplace(std::string(name), found).first;
    }
    return it->second;
}

const Model* ModelLibrary::Get(std::string_view name, std::string* why) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Entry e;
        if (!engine::PrefabLibrary::IsSafeName(name)) {
            e.error = "\"" + std::string(name) + "\" is not a model name";
        } else {
            auto model = std::make_unique<Model>();
            if (ReadFile(folder_ / (std::string(name) + ".json"), *model, e.error))
                e.model = std::move(model);
            else
                e.error = "model \"" + std::string(name) + "\": " + e.error;
        }
        if (!e.model && engine) engine->log.Error(e.error);
        // A failure is stored too, with a null model, so the next call returns the same reason
        // without reading or logging again.
        it = entries_.emplace(std::string(name), std::move(e)).first;
    }
    if (!it->second.model && why) *why = it->second.error;
    return it->second.model.get();
}

}  // namespace models

#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/models/Model.h"

namespace engine {
class Engine;
}

namespace models {

// The models of content/models/, each read on first use and kept. A file that is refused is
// logged once (file, position, reason) and asked for no more.
class ModelLibrary {
public:
    // The library of the engine's content folder.
    static ModelLibrary& Of(engine::Engine& engine);

    // The model, or null with the reason in `why`.
    const Model* Get(std::string_view name, std::string* why = nullptr);
    // Whether content/models/ has a file of that name (read or not).
    bool Has(std::string_view name) const;
    // Reads a model from a file anywhere (tests, tools); no cache.
    static bool ReadFile(const std::filesystem::path& file, Model& out, std::string& error);

    void SetFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    // Where refusals are written; the engine's log by default.
    engine::Engine* engine = nullptr;

private:
    struct Entry {
        std::unique_ptr<Model> model;
        std::string error;
    };
    std::filesystem::path folder_;
    std::map<std::string, Entry, std::less<>> entries_;
    mutable std::map<std::string, bool, std::less<>> present_;  // files looked for, found or not
};

}  // namespace models

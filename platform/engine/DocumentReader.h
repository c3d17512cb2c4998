#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/StructFields.h"

namespace engine {

class Engine;

// Reads a content file that is no scene (a settings file) through a structure's registration,
// so that it refuses a key it does not know as a scene does, with the same messages:
// "FILE:LINE: place: what".
class DocumentReader : public LoadContext {
public:
    // `source` is the file's text, for line numbers.
    DocumentReader(Engine& engine, std::string fileLabel, std::string source);

    template <ReflectedStruct S>
    bool Read(const nlohmann::json& document, S& out) {
        return FieldCodec<S>::Read(out, document, *this) && error_.empty();
    }
    // Reads and parses the file at `path`, then reads it into `out`; false with `error` set.
    template <ReflectedStruct S>
    static bool ReadFile(Engine& engine, const std::string& path, S& out, std::string& error) {
        nlohmann::json document;
        std::string text;
        if (!ParseFile(path, document, text, error)) return false;
        DocumentReader reader(engine, path, std::move(text));
        if (reader.Read(document, out)) return true;
        error = reader.error();
        return false;
    }

    const std::string& error() const { return error_; }

    // --- LoadContext ---
    // Outside a scene there are no objects to name: a reference is refused.
    void Defer(std::function<bool(LoadContext&)> resolve) override;
    Object* ResolvePath(std::string_view path) override;
    Object* Prefab(std::string_view name) override;
    void Fail(std::string message) override;
    Engine& engine() override { return engine_; }

private:
    static bool ParseFile(const std::string& path, nlohmann::json& out, std::string& text,
                          std::string& error);

    Engine& engine_;
    std::string file_;
    std::string source_;
    std::string error_;
};

}  // namespace engine

/*
 * Supplies what field codecs ask for while a plain settings file is read: prefabs come from the
 * engine's library, references to scene objects are refused. Problems end up in Fail, whose stored
 * message makes Read return false.
 */
#include "platform/engine/DocumentReader.h"

#include "platform/engine/Engine.h"
#include "platform/engine/PrefabLibrary.h"
#include "platform/engine/SceneBuilder.h"

namespace engine {

DocumentReader::DocumentReader(Engine& engine, std::string fileLabel, std::string source)
    : engine_(engine), file_(std::move(fileLabel)), source_(std::move(source)) {}

bool DocumentReader::ParseFile(const std::string& path, nlohmann::json& out, std::string& text,
                               std::string& error) {
    return SceneBuilder::ReadJsonFile(path, out, error, &text);
}

void DocumentReader::Defer(std::function<bool(LoadContext&)>) {
    Fail("only a scene names objects; this file cannot");
}

Object* DocumentReader::ResolvePath(std::string_view) { return nullptr; }

Object* DocumentReader::Prefab(std::string_view name) {
    std::string why;
    Object* root = engine_.prefabs().Get(name, &why);
    if (!root) Fail(why);
    return root;
}

void DocumentReader::Fail(std::string message) {
    // The first message is kept; later failures do not replace it.
    if (!error_.empty()) return;
    const int line = SceneBuilder::LineOf(source_, NestedSteps());
    std::string place = NestedText();
    if (place.starts_with('.')) place.erase(0, 1);
    error_ = file_ + (line > 0 ? ":" + std::to_string(line) : std::string()) +
             (place.empty() ? std::string() : ": " + place) + ": " + message;
}

}  // namespace engine

#pragma once

#include <map>
#include <string>

namespace engine {
class Engine;
}

namespace castaway::window {

class PictureBook;

// Item icons drawn from the items' own models at load: each item whose model is in
// content/models/ ("item-NAME", else "held-NAME") is built with its seed, turned to a
// three-quarter view, lit and drawn into its cell of one texture, and the picture book is told
// where. A new item with a model gets its icon for free; one without keeps its sign.
class IconAtlas {
public:
    IconAtlas() = default;
    ~IconAtlas();
    IconAtlas(const IconAtlas&) = delete;
    IconAtlas& operator=(const IconAtlas&) = delete;

    // Needs the OpenGL context current; leaves the framebuffer and viewport as it found them.
    // False with the reason when the driver refuses the shaders.
    bool Build(engine::Engine& engine, PictureBook& book, std::string& error);

    unsigned texture() const { return texture_; }
    static constexpr int kCell = 96;
    // The model each icon was drawn from, by icon number.
    const std::map<int, std::string>& models() const { return models_; }

private:
    unsigned texture_ = 0, program_ = 0;
    std::map<int, std::string> models_;
};

}  // namespace castaway::window

#pragma once

#include <map>
#include <string>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace survival {
class SlotBase;
}

namespace castaway {
class SessionRecorder;
}

namespace castaway::window {

// Where a widget was drawn, in pixels from the top left of the window.
struct WidgetRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
};

// Draws the engine's widget tree with Dear ImGui: every visible panel of every canvas as a
// window (overlays on top and taking the presses of what lies under them), texts, buttons,
// toggles, sliders, fill bars, canvas-group alpha, and item collections as slot grids whose
// drags go through the scene's item drag handler. What the player does is passed to the game
// as a press would be, and written to the recorder when there is one.
class WidgetPanels {
public:
    WidgetPanels(engine::Engine& engine, SessionRecorder* recorder) : engine_(engine), recorder_(recorder) {}

    // Between ImGui's new frame and its render.
    void Draw(int width, int height);

    // The panels drawn in the last frame want the pointer (a menu, an open inventory, a popup).
    bool wantsPointer() const { return wantsPointer_; }
    // Every widget of the last frame by its object's path.
    const std::map<std::string, WidgetRect>& drawn() const { return drawn_; }
    // Presses passed to the game so far (a sound goes with each).
    long presses() const { return presses_; }

private:
    void DrawPanel(engine::Object& panel, int width, int height, int index);
    void DrawTree(engine::Object& o);
    void DrawCollection(engine::Object& o);
    void FinishDrag();
    void Record(std::initializer_list<std::string> words);

    engine::Engine& engine_;
    SessionRecorder* recorder_;
    std::map<std::string, WidgetRect> drawn_;
    std::map<std::string, survival::SlotBase*> slots_;
    bool wantsPointer_ = false;
    long presses_ = 0;
    // A press on a slot, and whether it has become a drag.
    survival::SlotBase* pressed_ = nullptr;
    bool dragging_ = false;
    bool splitAtPress_ = false;  // the split key was held when the press began
    // Panels stack by the sizes they had in the last frame.
    std::map<std::string, std::pair<float, float>> sizes_;
    float stackedTop_ = 0;
    float centreX_ = 0;      // left edge of the next middle panel
    float centreWidth_ = 0;  // all middle panels side by side, as in the last frame
    float nextCentreWidth_ = 0;
    bool lastWasSingleSlot_ = false;
};

}  // namespace castaway::window

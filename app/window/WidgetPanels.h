#pragma once

#include <imgui.h>

#include <map>
#include <set>
#include <string>
#include <vector>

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

class PictureBook;
class UiStyle;

// Where a widget was drawn, in pixels from the top left of the window.
struct WidgetRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
    bool Overlaps(const WidgetRect& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
};

// Where each kind of panel goes on screen.
enum class PanelRole {
    Cover,     // a fade over the whole screen
    Overlay,   // a popup that takes every press: a card in the middle
    Hotbar,    // a panel that is a slot row: along the bottom
    Dialogue,  // the typed lines of a conversation and its answers: a box at the bottom
    Button,    // a lone HUD button: down the right-hand side
    Menu,      // a panel of several controls (the main menu, the pause menu, settings): the middle
    Window,    // the inventory, the crafting menu, a loot box: the middle, side by side
    Hud,       // the rest (the objective, the tutorial's hints): compact on the left
};
PanelRole RoleOf(const engine::Object& panel);

// Draws the engine's widget tree in the game's own style: every visible panel of every canvas
// as a frameless rounded card placed by its role, kept inside the screen; texts, buttons,
// toggles, sliders, fill bars, pictures, canvas-group alpha, and item collections as icon
// grids with counts and tooltips whose drags go through the scene's item drag handler. What
// the player does is passed to the game as a press would be, and written to the recorder.
class WidgetPanels {
public:
    WidgetPanels(engine::Engine& engine, SessionRecorder* recorder, UiStyle& style,
                 const PictureBook& pictures)
        : engine_(engine), recorder_(recorder), style_(style), pictures_(pictures) {}

    // Between ImGui's new frame and its render. The left column starts below `leftTop`, under
    // what the HUD draws there itself (the vitals).
    // During a cut scene only what the scene shows is drawn: its popups, conversations and
    // fades, not the HUD. In the touch mode every button is at least `minButton` high.
    // The left column ends above `leftBottom` (the touch mode's stick), the right-hand column of
    // buttons above `rightBottom` (the touch mode's action buttons); 0 for the screen's foot.
    // The foot's corners are taken up to `footLeft` and from `footRight` on (the stick and the
    // action buttons): the hotbar fits between them and the windows keep left of `footRight`.
    void Draw(int width, int height, float leftTop, bool cutScene, float minButton, float leftBottom = 0,
              float rightBottom = 0, float footLeft = 0, float footRight = 0);

    // The panels drawn in the last frame want the pointer (a menu, an open inventory, a popup).
    bool wantsPointer() const { return wantsPointer_; }
    // Every widget of the last frame by its object's path.
    const std::map<std::string, WidgetRect>& drawn() const { return drawn_; }
    // Every panel of the last frame by its object's path, with its role.
    const std::map<std::string, std::pair<WidgetRect, PanelRole>>& panels() const { return panels_; }
    // Presses passed to the game so far (a sound goes with each).
    long presses() const { return presses_; }

private:
    void DrawPanel(engine::Object& panel, PanelRole role, int index);
    void DrawDialogue(engine::Object& canvas, const std::vector<engine::Object*>& parts, int index);
    void DrawTree(engine::Object& o);
    void DrawPicture(engine::Object& o, float size);
    void DrawTile(engine::Object& o, float side);
    void Wrapped(const std::string& text);
    void DrawCollection(engine::Object& o);
    void FinishDrag();
    void Record(std::initializer_list<std::string> words);
    void Remember(const std::string& path);

    engine::Engine& engine_;
    SessionRecorder* recorder_;
    UiStyle& style_;
    const PictureBook& pictures_;
    std::map<std::string, WidgetRect> drawn_;
    std::map<std::string, std::pair<WidgetRect, PanelRole>> panels_;
    std::map<std::string, survival::SlotBase*> slots_;
    bool wantsPointer_ = false;
    long presses_ = 0;
    // A press on a slot, and whether it has become a drag.
    survival::SlotBase* pressed_ = nullptr;
    bool dragging_ = false;
    bool splitAtPress_ = false;  // the split key was held when the press began
    // Panels are placed by the sizes they had in the last frame.
    std::map<std::string, ImVec2> sizes_;
    float width_ = 0, height_ = 0;
    engine::Object* hotbar_ = nullptr;  // the panel being drawn, when it is the hotbar
    float leftY_ = 0, rightY_ = 0, middleX_ = 0, middleWidth_ = 0, nextMiddleWidth_ = 0;
    float rightWidth_ = 0, nextRightWidth_ = 0;
    // The column of HUD buttons being filled: its right edge, its widest, where it ends.
    float rightEdge_ = 0, rightColumn_ = 0, rightBottom_ = 0;
    // Buttons of HUD cards drawn with the HUD's buttons instead, and the one being drawn.
    std::set<const engine::Object*> lifted_;
    const engine::Object* drawingLifted_ = nullptr;
    float inheritedAlpha_ = 1.0f;  // what the groups above a lifted button give it
    // The top of the hotbar along the screen's foot, from the last frame (the screen's foot
    // when there is none): the cards in the middle are centred above it.
    float footTop_ = 0, nextFootTop_ = 0;
    float footLeft_ = 0, footRight_ = 0;
    // A menu whose buttons go two a row, and the height that saves, by its path.
    bool pairButtons_ = false;
    float savedByPairs_ = 0;
    std::map<std::string, float> pairedSaving_;
    float leftBottom_ = 0;
    float leftTop_ = 0, leftX_ = 0,
          leftWidth_ = 0;  // the left column being filled
    // Pictures with no picture of their own that have shown as bars: they stay bars when full.
    std::set<std::string> bars_;
    // A conversation's last typed lines, kept on screen while its answers show.
    std::map<std::string, std::string> lastQuestion_;
    bool pictureRow_ = false;  // the last widget was a bare picture: the next one joins its row
    const engine::Object* rowParent_ = nullptr;
    bool slotRow_ = false;    // the last collection was one slot: the next one-slot one joins it
    bool menuLike_ = false;   // buttons span the panel
    bool titleDone_ = true;   // a menu's first words are its title
    float rowWidth_ = 0;      // the width of each button of a row being drawn
    int objectiveLines_ = 0;  // texts of the objective drawn so far (the first is its heading)
    float wrapWidth_ = 0;     // the widest a panel's words run before they wrap
    float minButton_ = 0;     // the least height of a button (a fingertip's, in the touch mode)
};

}  // namespace castaway::window

#pragma once

#include <imgui.h>

#include <string>
#include <vector>

namespace castaway::window {

// The game's one look: a warm palette over dark translucent panels with round corners, one
// font from the system's font packages at a size that follows the window's height, and a
// record of every text put on screen in a frame (tests read it to find stray object names).
class UiStyle {
public:
    // The palette.
    static constexpr ImU32 kPanel = IM_COL32(22, 30, 38, 205);
    static constexpr ImU32 kPanelEdge = IM_COL32(255, 214, 150, 60);
    static constexpr ImU32 kAccent = IM_COL32(240, 160, 60, 255);
    static constexpr ImU32 kAccentSoft = IM_COL32(240, 160, 60, 90);
    static constexpr ImU32 kText = IM_COL32(250, 244, 232, 255);
    static constexpr ImU32 kTextDim = IM_COL32(200, 190, 170, 210);
    static constexpr ImU32 kGood = IM_COL32(110, 200, 110, 255);
    static constexpr ImU32 kBad = IM_COL32(220, 70, 60, 255);
    static constexpr ImU32 kCell = IM_COL32(48, 56, 66, 210);
    static constexpr ImU32 kShadow = IM_COL32(0, 0, 0, 110);

    // Font size in pixels for a window of this height: 20 at 720 lines, never under 16.
    static float FontPixels(int height);

    // Loads the font for this height (once per size; on a resize the atlas is built again).
    // Falls back to Dear ImGui's own font when no font file is found. Between frames only.
    void Prepare(int height);
    // Applies the style for this frame's size.
    void Apply(int width, int height);
    float em() const { return em_; }
    bool fontFromFile() const { return fromFile_; }

    // The texts put on screen this frame, in order.
    void BeginFrame() { texts_.clear(); }
    void Note(const std::string& text) {
        if (!text.empty()) texts_.push_back(text);
    }
    const std::vector<std::string>& texts() const { return texts_; }

    // A rounded translucent card.
    static void Card(ImDrawList* list, ImVec2 a, ImVec2 b, float rounding, ImU32 fill = kPanel);
    // Text with a soft shadow, noted.
    void Label(ImDrawList* list, ImVec2 at, ImU32 colour, const std::string& text);

private:
    float em_ = 20;
    float builtPixels_ = 0;
    bool fromFile_ = false;
    std::vector<std::string> texts_;
};

}  // namespace castaway::window

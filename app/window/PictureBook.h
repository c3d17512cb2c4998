#pragma once

#include <imgui.h>

#include <map>
#include <string>

namespace castaway::window {

// Every picture number the scenes use, drawn as a picture of ours: item icons below 50 (from
// the icon atlas when it has the item, else the item's category sign), objective signs 50-57
// and 70-77, the controls' hints 60-66, the objective's highlight, done and to-do marks
// 90-92, the failure mark 93, popup pictures 100-117, the portrait 120, the map 121 and our
// other games' tiles 130-139. Pictures
// are drawn with Dear ImGui's draw lists, so they scale with the panel and need no files.
class PictureBook {
public:
    // Where an item's icon lies in the atlas texture.
    struct AtlasCell {
        ImTextureID texture = nullptr;
        ImVec2 uv0, uv1;
    };
    enum class Kind {
        Item,
        Highlight,
        Done,
        ToDo,
        Failed,
        Objective,
        Control,
        Popup,
        Portrait,
        Map,
        Game,
        Unknown
    };

    // What a picture number shows.
    static Kind KindOf(int picture);
    // Draws picture `picture` filling the square (or rectangle) from `a` to `b`.
    void Draw(ImDrawList* list, int picture, ImVec2 a, ImVec2 b, float alpha = 1) const;
    // Draws an item's icon; `category` picks the sign when the atlas has no picture of it.
    void DrawItem(ImDrawList* list, int icon, const std::string& category, ImVec2 a, ImVec2 b,
                  float alpha = 1) const;

    // The sign of a vital: 0 health (a heart), 1 thirst (a drop), 2 hunger (a drumstick),
    // 3 stamina (a bolt).
    static void DrawVital(ImDrawList* list, int vital, ImVec2 a, ImVec2 b);

    // The icon atlas's cells by item icon number.
    std::map<int, AtlasCell> atlas;
    // Item categories and names by icon number, for the signs.
    std::map<int, std::string> categories;
    std::map<int, std::string> names;
};

}  // namespace castaway::window

/*
 * Sizes the interface font and Dear ImGui style from the window's height, and draws the shadowed
 * cards and labels that other drawing code uses. FontPixels is the shared root: Prepare builds the
 * font atlas at that size, and Apply scales paddings and roundings by it, so both need the same
 * height for text and layout to match. Both work on the current ImGui context, which must exist
 * first.
 */
#include "app/window/UiStyle.h"

#include <imgui_freetype.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace castaway::window {

namespace {

// Debian's fonts-dejavu-core; a browser build ships the same file beside its content.
const char* const kFontFiles[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts/DejaVuSans.ttf"};

// Opens the file for reading, so one that exists but can't be read counts as missing.
bool Exists(const char* path) { return std::ifstream(path).good(); }

}  // namespace

float UiStyle::FontPixels(int height) {
    // 720 gives 20 and 1080 gives 30; below about 576 the floor of 16 takes over.
    return std::max(16.0f, std::round(static_cast<float>(height) * 20.0f / 720.0f));
}

void UiStyle::Prepare(int height) {
    const float pixels = FontPixels(height);
    // Rounded sizes are compared, so a resize that leaves the pixel size unchanged costs nothing.
    if (pixels == builtPixels_) return;
    ImGuiIO& io = ImGui::GetIO();
    // Zero means no atlas was built yet, so there is no texture of ours to destroy or replace.
    const bool rebuild = builtPixels_ > 0;
    if (rebuild) ImGui_ImplOpenGL3_DestroyFontsTexture();
    io.Fonts->Clear();
    fromFile_ = false;
    const char* chosen = std::getenv("CASTAWAY_FONT");
    // A readable file named by the environment wins; otherwise the first one found in the list is
    // used.
    if (!chosen || !Exists(chosen)) {
        chosen = nullptr;
        for (const char* f : kFontFiles)
            if (Exists(f)) {
                chosen = f;
                break;
            }
    }
    ImFontConfig config;
    config.OversampleH = 1;
    if (chosen && io.Fonts->AddFontFromFileTTF(chosen, pixels, &config)) {
        fromFile_ = true;
        io.Fonts->FontBuilderIO = ImGuiFreeType::GetBuilderForFreeType();
        io.Fonts->FontBuilderFlags = ImGuiFreeTypeBuilderFlags_LightHinting;
    } else {
        // Dear ImGui's own small font, made larger: plain but readable.
        config.SizePixels = pixels;
        io.Fonts->AddFontDefault(&config);
    }
    io.Fonts->Build();
    if (rebuild) ImGui_ImplOpenGL3_CreateFontsTexture();
    builtPixels_ = pixels;
    em_ = pixels;
}

void UiStyle::Apply(int /*width*/, int height) {
    em_ = FontPixels(height);
    ImGuiStyle& s = ImGui::GetStyle();
    // 1 at a 20-pixel font, 1.5 at 30, where the window padding becomes 21 by 18. Sizes are
    // assigned, not multiplied in place, so calling this every frame doesn't compound them.
    const float u = em_ / 20.0f;
    s.WindowPadding = {14 * u, 12 * u};
    s.WindowRounding = 14 * u;
    s.WindowBorderSize = 0;
    s.ChildRounding = 10 * u;
    s.FramePadding = {14 * u, 8 * u};
    s.FrameRounding = 10 * u;
    s.FrameBorderSize = 0;
    s.ItemSpacing = {8 * u, 8 * u};
    s.ItemInnerSpacing = {6 * u, 6 * u};
    s.GrabRounding = 8 * u;
    s.GrabMinSize = 18 * u;
    s.ScrollbarSize = 12 * u;
    s.ScrollbarRounding = 6 * u;
    s.PopupRounding = 10 * u;
    s.WindowMinSize = {40 * u, 20 * u};
    s.AntiAliasedFill = true;
    s.AntiAliasedLines = true;
    ImVec4* c = s.Colors;
    c[ImGuiCol_WindowBg] = ImGui::ColorConvertU32ToFloat4(kPanel);
    c[ImGuiCol_PopupBg] = ImGui::ColorConvertU32ToFloat4(kPanel);
    c[ImGuiCol_Text] = ImGui::ColorConvertU32ToFloat4(kText);
    c[ImGuiCol_TextDisabled] = ImGui::ColorConvertU32ToFloat4(kTextDim);
    c[ImGuiCol_Button] = {0.86f, 0.52f, 0.2f, 0.92f};
    c[ImGuiCol_ButtonHovered] = {0.96f, 0.64f, 0.28f, 1.0f};
    c[ImGuiCol_ButtonActive] = {0.74f, 0.42f, 0.14f, 1.0f};
    c[ImGuiCol_FrameBg] = {0.16f, 0.2f, 0.25f, 0.9f};
    c[ImGuiCol_FrameBgHovered] = {0.22f, 0.27f, 0.33f, 0.95f};
    c[ImGuiCol_FrameBgActive] = {0.26f, 0.31f, 0.38f, 1.0f};
    c[ImGuiCol_CheckMark] = ImGui::ColorConvertU32ToFloat4(kAccent);
    c[ImGuiCol_SliderGrab] = ImGui::ColorConvertU32ToFloat4(kAccent);
    c[ImGuiCol_SliderGrabActive] = {1.0f, 0.75f, 0.35f, 1.0f};
    c[ImGuiCol_PlotHistogram] = ImGui::ColorConvertU32ToFloat4(kAccent);
    c[ImGuiCol_ScrollbarBg] = {0, 0, 0, 0};
    c[ImGuiCol_Border] = ImGui::ColorConvertU32ToFloat4(kPanelEdge);
}

void UiStyle::Card(ImDrawList* list, ImVec2 a, ImVec2 b, float rounding, ImU32 fill) {
    // The shadow goes first, because a draw list paints in call order and the card must cover it.
    list->AddRectFilled({a.x + 2, a.y + 3}, {b.x + 2, b.y + 3}, kShadow, rounding);
    list->AddRectFilled(a, b, fill, rounding);
}

void UiStyle::Label(ImDrawList* list, ImVec2 at, ImU32 colour, const std::string& text) {
    Note(text);
    // The shadow takes three fifths of the text's own alpha (255 gives 153, 210 gives 126), so it
    // fades along with the text.
    list->AddText({at.x + 1, at.y + 1}, IM_COL32(0, 0, 0, (colour >> IM_COL32_A_SHIFT & 0xFF) * 3 / 5),
                  text.c_str());
    list->AddText(at, colour, text.c_str());
}

}  // namespace castaway::window

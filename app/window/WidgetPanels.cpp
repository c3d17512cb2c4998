#include "app/window/WidgetPanels.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <vector>

#include "app/PanelRules.h"
#include "app/SessionRecorder.h"
#include "app/window/PictureBook.h"
#include "app/window/UiStyle.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/PointerBlocking.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/survival/CraftingMenuBase.h"
#include "platform/survival/FirstPersonItems.h"
#include "platform/survival/GuiWindow.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemDragHandler.h"
#include "platform/survival/PointerEventData.h"
#include "platform/survival/SlotBase.h"

namespace castaway::window {

namespace {

constexpr int kToDoMark = 92;  // the objective's to-do box

// The label a widget shows: its own text or the first text below it, never its object's name.
std::string LabelOf(const engine::Object& o) {
    if (auto* t = o.Get<engine::Text>()) return t->text;
    if (auto* t = o.GetBelow<engine::Text>()) return t->text;
    return {};
}

// Texts and pictures under a control or slot are left out by DrawTree, since LabelOf or the slot
// grid already stands for them. The walk starts at the parent, so a widget is not taken for its
// own label.
bool IsLabelOfWidget(const engine::Object& o) {
    for (const engine::Object* p = o.parent(); p; p = p->parent())
        if (p->Get<engine::Selectable>() || p->Get<survival::ItemCollection>() ||
            p->Get<survival::SlotBase>())
            return true;
    return false;
}

bool NameHas(const engine::Object* o, std::initializer_list<const char*> words) {
    if (!o) return false;
    std::string lower;
    for (char c : o->name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* w : words)
        if (lower.find(w) != std::string::npos) return true;
    return false;
}

// A panel that is a bare picture named for a fade or a cover (or on the fader's own canvas)
// covers the screen rather than sitting in it.
bool IsScreenCover(const engine::Object& panel) {
    if (!panel.Get<engine::Image>() || !panel.children().empty()) return false;
    return NameHas(&panel, {"fade", "cover"}) || NameHas(panel.parent(), {"fade"});
}

// Gives the slot's position in its collection, or -1 when it has no collection or is not found
// there. Recorded drags name slots by this number.
int SlotIndex(const survival::SlotBase& slot) {
    survival::ItemCollection* c = slot.Parent();
    if (!c) return -1;
    for (int i = 0; i < c->SlotCount(); ++i)
        if (c->GetSlot(i) == &slot) return i;
    return -1;
}

float GroupAlpha(const engine::Object& o) {
    auto* g = o.Get<engine::CanvasGroup>();
    return g && g->enabled() ? std::clamp(g->alpha, 0.0f, 1.0f) : 1.0f;
}

// Something in the panel would show: a text with words, a control, a picture, a slot grid.
// What `skip` holds is drawn elsewhere.
bool HasContent(const engine::Object& o, const std::set<const engine::Object*>* skip = nullptr) {
    if (!o.isOnInTree() || (skip && skip->count(&o))) return false;
    if (auto* g = o.Get<engine::CanvasGroup>(); g && g->enabled() && g->alpha <= 0) return false;
    if (o.Get<survival::ItemCollection>()) return true;
    if (auto* s = o.Get<engine::Selectable>(); s && s->enabled()) return true;
    if (auto* t = o.Get<engine::Text>(); t && t->enabled() && !t->text.empty()) return true;
    if (auto* i = o.Get<engine::Image>();
        i && i->enabled() && (i->sprite >= 0 || i->fillAmount() < 1) && o.children().empty())
        return true;
    for (auto& c : o.children())
        if (HasContent(*c, skip)) return true;
    return false;
}

// A button beside a sentence (a tutorial's hint and its "Next") answers it and stays with it.
bool AnswersASentence(const engine::Object& button) {
    if (!button.parent()) return false;
    for (auto& c : button.parent()->children()) {
        auto* t = c->Get<engine::Text>();
        if (c.get() == &button || !t || !c->isOnInTree()) continue;
        if (std::count(t->text.begin(), t->text.end(), ' ') >= 3) return true;
    }
    return false;
}

// The buttons of a HUD card that are the HUD's own (pause, home, attack): every enabled button
// below it that shows, outside a slot grid and not answering a sentence, with the alpha its
// groups give it.
void HudButtonsOf(engine::Object& o, float alpha, std::vector<std::pair<engine::Object*, float>>& out) {
    if (!o.isOnInTree() || o.Get<survival::ItemCollection>()) return;
    if (auto* g = o.Get<engine::CanvasGroup>(); g && g->enabled()) {
        if (g->alpha <= 0) return;
        alpha *= std::min(g->alpha, 1.0f);
    }
    if (auto* b = o.Get<engine::Button>(); b && b->enabled() && !LabelOf(o).empty()) {
        if (!AnswersASentence(o)) out.emplace_back(&o, alpha);
        return;
    }
    for (auto& c : o.children()) HudButtonsOf(*c, alpha, out);
}

int ControlsIn(const engine::Object& o) {
    if (!o.isOnInTree()) return 0;
    int n = 0;
    if (auto* s = o.Get<engine::Selectable>(); s && s->enabled() && !o.Get<survival::SlotBase>()) ++n;
    for (auto& c : o.children()) n += ControlsIn(*c);
    return n;
}

// The objective's per-step marks: a done tick or a to-do box for each step of the island.
bool IsStepMark(const engine::Object& o) {
    auto* img = o.Get<engine::Image>();
    if (!img || !o.children().empty()) return false;
    const PictureBook::Kind kind = PictureBook::KindOf(img->sprite);
    return kind == PictureBook::Kind::ToDo || kind == PictureBook::Kind::Done;
}

// The objective: a group holding a row of step marks beside its heading and lines.
bool IsObjective(const engine::Object& o) {
    for (auto& c : o.children())
        for (auto& mark : c->children())
            if (IsStepMark(*mark)) return true;
    return false;
}

bool HasWords(const engine::Object& o) {
    std::vector<engine::Text*> texts;
    o.GetAllBelow<engine::Text>(texts);
    for (engine::Text* t : texts)
        if (t->enabled() && !t->text.empty()) return true;
    return false;
}

// Who speaks in a conversation, by the kind of conversation its canvas runs.
const char* SpeakerOf(const engine::Object& canvas) {
    if (canvas.Get("MechanicTypeWrite")) return "The Mechanic";
    if (canvas.Get("TyperWriter")) return "The Master";
    return nullptr;
}

// Words for the loading screen, one shown per load.
constexpr const char* kTips[] = {
    "Tip: a campfire keeps the night away. Craft one from wood and stone.",
    "Tip: drink and eat before your bars run low; the heart falls when they are empty.",
    "Tip: drag an item from the bag onto the hotbar, then press its number to hold it.",
    "Tip: trees give wood and rocks give stone: hit them with the hatchet.",
    "Tip: a sleeping bag in a hut lets you rest until morning.",
};

}  // namespace

PanelRole RoleOf(const engine::Object& panel) {
    if (IsScreenCover(panel)) return PanelRole::Cover;
    if (panel.parent() && SpeakerOf(*panel.parent())) return PanelRole::Dialogue;
    if (IsOverlayPanel(panel)) return PanelRole::Overlay;
    if (panel.Get<survival::ItemCollection>()) return PanelRole::Hotbar;
    if (panel.children().empty()) return PanelRole::Button;
    if (panel.Get<survival::CraftingMenuBase>() || panel.Get<survival::GuiWindow>() ||
        panel.GetBelow<survival::ItemCollection>())
        return PanelRole::Window;
    if (ControlsIn(panel) >= 3) return PanelRole::Menu;
    return PanelRole::Hud;
}

void WidgetPanels::Record(std::initializer_list<std::string> words) {
    // Counted with or without a recorder, because the window compares presses() before and after
    // drawing to decide on a blip.
    ++presses_;
    if (recorder_) recorder_->Command(std::vector<std::string>(words));
}

void WidgetPanels::Remember(const std::string& path) {
    ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
    drawn_[path] = {a.x, a.y, b.x - a.x, b.y - a.y};
}

void WidgetPanels::Draw(int width, int height, float leftTop, bool cutScene, float minButton,
                        float leftBottom, float rightBottom, float footLeft, float footRight) {
    minButton_ = minButton;
    leftBottom_ = leftBottom > 0 ? leftBottom : static_cast<float>(height);
    rightBottom_ = rightBottom > 0 ? rightBottom : static_cast<float>(height);
    lifted_.clear();
    drawn_.clear();
    panels_.clear();
    slots_.clear();
    wantsPointer_ = false;
    width_ = static_cast<float>(width);
    height_ = static_cast<float>(height);
    const float em0 = style_.em(), m = em0 * 0.6f;
    leftY_ = leftTop_ = std::max(m, leftTop);
    leftX_ = m;
    leftWidth_ = 0;
    rightY_ = m;
    rightEdge_ = static_cast<float>(width);
    rightColumn_ = 0;
    middleWidth_ = nextMiddleWidth_;
    nextMiddleWidth_ = 0;
    footLeft_ = footLeft;
    footRight_ = footRight > 0 ? footRight : static_cast<float>(width);
    rightWidth_ = std::max(nextRightWidth_, width_ - footRight_);
    nextRightWidth_ = 0;
    footTop_ = nextFootTop_ > 0 && nextFootTop_ <= height_ ? nextFootTop_ : height_;
    nextFootTop_ = height_;
    // The windows in the middle keep right of the vitals and of the touch mode's stick.
    middleX_ = std::max({leftTop > 0 ? em0 * 10.8f : m, footLeft_ > 0 ? footLeft_ + m : m,
                         (width_ - rightWidth_ - middleWidth_) * 0.5f});
    std::vector<std::pair<engine::Object*, PanelRole>> later;
    std::map<engine::Object*, std::vector<engine::Object*>> dialogues;
    int index = 0;
    // A popup and what its canvas shows after it (the settings opened from the pause menu)
    // are drawn over everything else.
    std::set<const engine::Object*> afterPopup;
    // A menu whose controls a press still reaches while a popup shows lies over the popup.
    const std::vector<engine::Object*> onScreen = PanelsOnScreen(engine_);
    std::vector<engine::Object*> reachable;
    bool popupShown = false;
    for (engine::Object* panel : onScreen) {
        std::vector<engine::Object*> pressable = PressableWidgetsOf(*panel);
        reachable.insert(reachable.end(), pressable.begin(), pressable.end());
        popupShown = popupShown || IsOverlayPanel(*panel);
    }

    auto reachedOverPopup = [&](const engine::Object& panel) {
        if (!popupShown) return false;
        for (const engine::Object* w : reachable)
            if (w->IsChildOf(&panel)) return true;
        return false;
    };
    // A popup whose every control another popup drawn after it covers (the pause menu under
    // the settings opened from it) waits behind that one rather than showing through it.
    auto waitsBehind = [&](std::size_t at) {
        const engine::Object& panel = *onScreen[at];
        if (!ControlsIn(panel)) return false;
        for (const engine::Object* w : reachable)
            if (w->IsChildOf(&panel)) return false;
        for (std::size_t later = at + 1; later < onScreen.size(); ++later)
            if (IsOverlayPanel(*onScreen[later])) return true;
        return false;
    };
    for (std::size_t at = 0; at < onScreen.size(); ++at) {
        engine::Object* panel = onScreen[at];
        if (!HasContent(*panel) && !IsScreenCover(*panel)) continue;
        const PanelRole role = RoleOf(*panel);
        if (role == PanelRole::Overlay && waitsBehind(at)) continue;
        const bool late = role == PanelRole::Overlay || afterPopup.count(panel->parent()) ||
                          (role == PanelRole::Menu && reachedOverPopup(*panel));
        if (role == PanelRole::Overlay) afterPopup.insert(panel->parent());
        if (cutScene && (role == PanelRole::Hotbar || role == PanelRole::Button || role == PanelRole::Hud ||
                         role == PanelRole::Window))
            continue;
        if (role == PanelRole::Dialogue) {
            dialogues[panel->parent()].push_back(panel);
        } else if (late || role == PanelRole::Cover) {
            later.emplace_back(panel, role);
        } else {
            DrawPanel(*panel, role, index++);
        }
    }
    for (auto& [canvas, parts] : dialogues) DrawDialogue(*canvas, parts, index++);
    // Popups and covers last: drawn over everything, as the presses they take say they are.
    for (auto& [panel, role] : later) {
        if (role == PanelRole::Overlay) wantsPointer_ = true;
        DrawPanel(*panel, role, index++);
    }
    if (auto* inventory = survival::InventoryControllerBase::Find(engine_);
        inventory && !inventory->IsClosed())
        wantsPointer_ = true;
    FinishDrag();
}

void WidgetPanels::DrawPanel(engine::Object& panel, PanelRole role, int index) {
    const float w = width_, h = height_, em = style_.em(), m = em * 0.6f;
    const std::string path = panel.Path();
    if (role == PanelRole::Cover) {
        // The fader: its picture's colour over the whole screen, as opaque as its group says.
        auto* img = panel.Get<engine::Image>();
        ImGui::GetForegroundDrawList()->AddRectFilled(
            {0, 0}, {w, h},
            ImGui::ColorConvertFloat4ToU32(
                {img->color.r, img->color.g, img->color.b, img->color.a * GroupAlpha(panel)}));
        panels_[path] = {{0, 0, w, h}, role};
        return;
    }
    if (role == PanelRole::Hud) {
        // A HUD card's own buttons stand with the HUD's buttons down the right-hand side, not
        // in the card, where the cards of the left column would cover or crowd them.
        std::vector<std::pair<engine::Object*, float>> buttons;
        HudButtonsOf(panel, 1.0f, buttons);
        for (auto& [button, alpha] : buttons) {
            lifted_.insert(button);
            inheritedAlpha_ = alpha;
            DrawPanel(*button, PanelRole::Button, index);
            inheritedAlpha_ = 1.0f;
        }
        if (!HasContent(panel, &lifted_)) return;
    }
    const ImVec2 known = sizes_.count(path) ? sizes_[path] : ImVec2{em * 16, em * 2};
    ImVec2 pos{m, m};
    ImVec2 minSize{0, 0}, maxSize{w - 2 * m, h - 2 * m};
    // A card in the middle is centred in the band above the hotbar, where it fits there.
    const float bandMiddle = known.y <= footTop_ - 2 * m ? (footTop_ - known.y) * 0.5f : (h - known.y) * 0.5f;
    switch (role) {
        case PanelRole::Overlay:
            pos = {(w - known.x) * 0.5f, bandMiddle};
            minSize.x = std::min(em * 18, maxSize.x);
            maxSize.x = std::min(em * 30, maxSize.x);
            break;
        case PanelRole::Menu:
            pos = {(w - known.x) * 0.5f, bandMiddle};
            minSize.x = std::min(em * 16, maxSize.x);
            maxSize.x = std::min(em * 24, maxSize.x);
            break;
        case PanelRole::Hotbar:
            pos = {(w - known.x) * 0.5f, h - known.y - m * 0.5f};
            break;
        case PanelRole::Button:
            // Down the right-hand side; one that would run into what stands at the foot there
            // (the touch mode's buttons) starts a column to the left of this one.
            if (rightY_ > m && rightY_ + known.y > rightBottom_ - m) {
                rightEdge_ -= rightColumn_ + m;
                rightY_ = m;
                rightColumn_ = 0;
            }
            pos = {rightEdge_ - known.x - m, rightY_};
            rightY_ += known.y + em * 0.3f;
            rightColumn_ = std::max(rightColumn_, known.x);
            nextRightWidth_ = std::max(nextRightWidth_, w - pos.x);
            break;
        case PanelRole::Window:
            // Side by side (the inventory beside the crafting menu), centred together between
            // the vitals and the HUD's buttons, above the hotbar.
            pos = {std::max(middleX_, m), m};
            maxSize = {std::max(em * 10, (w - rightWidth_ - 3 * m) * 0.5f), h - m - em * 5.5f};
            middleX_ += known.x + m;
            nextMiddleWidth_ += known.x + m;
            break;
        case PanelRole::Hud:
            // A panel that would run past the column's foot starts a second column beside it.
            if (leftY_ > leftTop_ && leftY_ + known.y > leftBottom_ - m) {
                leftX_ += leftWidth_ + m;
                leftY_ = leftTop_;
                leftWidth_ = 0;
            }
            pos = {leftX_, leftY_};
            maxSize = {std::min(em * 17, w * 0.34f), std::max(em * 2, leftBottom_ - leftY_ - m)};
            leftY_ += std::min(known.y, maxSize.y) + em * 0.4f;
            leftWidth_ = std::max(leftWidth_, known.x);
            break;
        default:
            break;
    }
    // Inside the screen, whatever the last frame's size was.
    pos.x = std::clamp(pos.x, m * 0.5f, std::max(m * 0.5f, w - known.x - m * 0.5f));
    if (role != PanelRole::Hud)
        pos.y = std::clamp(pos.y, m * 0.5f, std::max(m * 0.5f, h - known.y - m * 0.5f));
    if (role == PanelRole::Window) pos.x = std::max(m * 0.5f, std::min(pos.x, w - rightWidth_ - known.x - m));
    ImGui::SetNextWindowPos(pos, ImGuiCond_Always);
    ImGui::SetNextWindowSizeConstraints(minSize, maxSize);
    wrapWidth_ = std::min(maxSize.x, em * 26) - ImGui::GetStyle().WindowPadding.x * 2;
    if (role == PanelRole::Overlay) ImGui::SetNextWindowFocus();
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize |
                             ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoCollapse |
                             ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoFocusOnAppearing;
    const bool bare = role == PanelRole::Button;
    if (bare) flags |= ImGuiWindowFlags_NoBackground;
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, GroupAlpha(panel) * inheritedAlpha_);
    if (bare) ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, {0, 0});
    const std::string id = "##panel" + path;
    if (role == PanelRole::Overlay) {
        // A popup dims the game behind it.
        ImGui::GetBackgroundDrawList()->AddRectFilled({0, 0}, {w, h}, IM_COL32(0, 0, 0, 90));
    }
    if (ImGui::Begin(id.c_str(), nullptr, flags)) {
        pictureRow_ = false;
        slotRow_ = false;
        menuLike_ = role == PanelRole::Menu || role == PanelRole::Overlay;
        // Buttons a fingertip high stacked one a row can outgrow the screen (the main menu
        // in the touch mode): then a menu's buttons go two a row. Decided by the height the
        // card would have as one column, so the choice holds from frame to frame.
        pairButtons_ = menuLike_ && known.y + pairedSaving_[path] >= maxSize.y - 1;
        savedByPairs_ = 0;
        hotbar_ = role == PanelRole::Hotbar ? &panel : nullptr;
        titleDone_ = !menuLike_;
        drawingLifted_ = &panel;
        DrawTree(panel);
        drawingLifted_ = nullptr;
        if (panel.Get("Loading")) {
            // The loading screen carries a tip.
            ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(UiStyle::kTextDim));
            const std::string tip =
                kTips[static_cast<std::size_t>(index + static_cast<int>(engine_.time.frameCount / 600)) %
                      std::size(kTips)];
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + std::min(em * 24, maxSize.x - em));
            ImGui::TextWrapped("%s", tip.c_str());
            ImGui::PopTextWrapPos();
            style_.Note(tip);
            ImGui::PopStyleColor();
        }
    }
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    sizes_[path] = size;
    pairedSaving_[path] = pairButtons_ ? savedByPairs_ : 0;
    pairButtons_ = false;
    if (role == PanelRole::Hotbar) nextFootTop_ = std::min(nextFootTop_, at.y);
    panels_[path] = {{at.x, at.y, size.x, size.y}, role};
    ImGui::End();
    if (bare) ImGui::PopStyleVar();
    ImGui::PopStyleVar();
}

// One box along the bottom for a conversation: the speaker's portrait and name, the lines
// being typed (or, while the answers show, the last lines, so the question stays), the answers.
void WidgetPanels::DrawDialogue(engine::Object& canvas, const std::vector<engine::Object*>& parts,
                                int /*index*/) {
    const float w = width_, h = height_, em = style_.em(), m = em * 0.6f;
    const std::string path = canvas.Path();
    std::string typed;
    std::vector<engine::Object*> answers;
    for (engine::Object* p : parts)
        if (!p->Get<engine::Image>() || ControlsIn(*p)) answers.push_back(p);
    // The typed lines stay in the printer's text when the game puts the printer away.
    for (auto& c : canvas.children())
        if (c->Get<engine::Image>() && !c->Get<engine::Selectable>())
            if (auto* t = c->GetBelow<engine::Text>(true); t && !t->text.empty()) typed = t->text;
    if (!typed.empty()) lastQuestion_[path] = typed;
    const std::string question = typed.empty() ? lastQuestion_[path] : typed;
    const float boxW = std::min(w - 2 * m, em * 44);
    const ImVec2 known = sizes_.count(path) ? sizes_[path] : ImVec2{boxW, em * 8};
    ImGui::SetNextWindowPos({(w - boxW) * 0.5f, std::max(m, h - known.y - m)}, ImGuiCond_Always);
    ImGui::SetNextWindowSizeConstraints({boxW, 0}, {boxW, h - 2 * m});
    if (!answers.empty()) ImGui::SetNextWindowFocus();
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_AlwaysAutoResize |
                                   ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;
    if (ImGui::Begin(("##dialogue" + path).c_str(), nullptr, flags)) {
        const float face = em * 4.2f;
        ImVec2 c = ImGui::GetCursorScreenPos();
        pictures_.Draw(ImGui::GetWindowDrawList(), 120, c, {c.x + face, c.y + face});
        ImGui::Dummy({face, face});
        ImGui::SameLine();
        ImGui::BeginGroup();
        if (const char* who = SpeakerOf(canvas)) {
            ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(UiStyle::kAccent));
            ImGui::TextUnformatted(who);
            ImGui::PopStyleColor();
            style_.Note(who);
        }
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + boxW - face - em * 2.5f);
        ImGui::TextWrapped("%s", question.c_str());
        ImGui::PopTextWrapPos();
        style_.Note(question);
        ImGui::EndGroup();
        for (engine::Object* a : answers) {
            menuLike_ = true;
            titleDone_ = true;
            DrawTree(*a);
        }
        wantsPointer_ = wantsPointer_ || !answers.empty();
    }
    const ImVec2 at = ImGui::GetWindowPos(), size = ImGui::GetWindowSize();
    sizes_[path] = size;
    panels_[path] = {{at.x, at.y, size.x, size.y}, PanelRole::Dialogue};
    for (engine::Object* p : parts) drawn_[p->Path()] = {at.x, at.y, size.x, size.y};
    ImGui::End();
}

// Words wrap at the panel's widest, not at its width of the last frame (a panel that sizes
// itself to its words would otherwise shrink to a letter a line).
void WidgetPanels::Wrapped(const std::string& text) {
    const float x = ImGui::GetCursorPosX();
    ImGui::PushTextWrapPos(x +
                           std::max(style_.em() * 4, wrapWidth_ - (x - ImGui::GetStyle().WindowPadding.x)));
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
}

// A button that is a picture (a recipe): a tile with its picture, its words in a tooltip.
void WidgetPanels::DrawTile(engine::Object& o, float side) {
    auto* b = o.Get<engine::Button>();
    const std::string path = o.Path();
    const bool can = b->enabled() && b->IsInteractable() && engine::ReachesPointer(o);
    const bool pressed = ImGui::InvisibleButton(("##" + path).c_str(), {side, side});
    Remember(path);
    ImVec2 a = ImGui::GetItemRectMin(), z = ImGui::GetItemRectMax();
    ImDrawList* list = ImGui::GetWindowDrawList();
    const bool hovered = ImGui::IsItemHovered();
    list->AddRectFilled(a, z, hovered && can ? IM_COL32(64, 74, 86, 230) : UiStyle::kCell, side * 0.16f);
    if (auto* icon = o.GetBelow<engine::Image>())
        pictures_.Draw(list, icon->sprite, {a.x + side * 0.12f, a.y + side * 0.12f},
                       {z.x - side * 0.12f, z.y - side * 0.12f},
                       ImGui::GetStyle().Alpha * (can ? 1.0f : 0.45f));
    const std::string label = LabelOf(o);
    if (hovered && !label.empty()) {
        ImGui::BeginTooltip();
        ImGui::TextUnformatted(label.c_str());
        ImGui::EndTooltip();
        style_.Note(label);
    }
    if (pressed && can && b->Click()) Record({"click", path});
}

void WidgetPanels::DrawPicture(engine::Object& o, float size) {
    auto* img = o.Get<engine::Image>();
    // Pictures side by side only among siblings (the to-do marks, the control hints).
    float wide = size;
    if (PictureBook::KindOf(img->sprite) == PictureBook::Kind::Map) wide = size * 1.4f;
    // The row wraps where the panel's words would (the control hints in a narrow card).
    const float rowEnd = ImGui::GetWindowPos().x + ImGui::GetStyle().WindowPadding.x + wrapWidth_;
    if (pictureRow_ && rowParent_ == o.parent() &&
        ImGui::GetItemRectMax().x + ImGui::GetStyle().ItemSpacing.x + wide <= rowEnd + 0.5f)
        ImGui::SameLine();
    rowParent_ = o.parent();
    ImVec2 a = ImGui::GetCursorScreenPos();
    ImGui::Dummy({wide, size});
    Remember(o.Path());
    pictures_.Draw(ImGui::GetWindowDrawList(), img->sprite, a, {a.x + wide, a.y + size},
                   ImGui::GetStyle().Alpha);
}

void WidgetPanels::DrawTree(engine::Object& o) {
    if (!o.isOnInTree()) return;
    if (lifted_.count(&o) && &o != drawingLifted_) return;  // drawn with the HUD's buttons
    auto* group = o.Get<engine::CanvasGroup>();
    if (group && group->enabled() && group->alpha <= 0) return;
    // The step marks stand for the island's steps, not for lines to read: the objective shows
    // the lines that have words, each after a box of its own, and nothing while it has none.
    if (IsStepMark(o)) return;
    if (IsObjective(o)) {
        if (!HasWords(o)) return;
        objectiveLines_ = 0;
    }
    bool pushedAlpha = false;
    if (group && group->enabled() && group->alpha < 1) {
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * group->alpha);
        pushedAlpha = true;
    }
    const float em = style_.em();
    const std::string path = o.Path();
    // A press reaches a widget only when it is interactable and nothing covers it.
    auto pressable = [&](const engine::Selectable& s) {
        return s.IsInteractable() && engine::ReachesPointer(o);
    };
    const bool isPicture = [&] {
        auto* img = o.Get<engine::Image>();
        return img && img->enabled() && o.children().empty() && img->sprite >= 0 && img->fillAmount() >= 1 &&
               !bars_.count(path) && !IsLabelOfWidget(o) && !o.Get<engine::Selectable>();
    }();
    if (!isPicture && !o.Get<survival::ItemCollection>() &&
        (o.Get<engine::Selectable>() || o.Get<engine::Text>()))
        pictureRow_ = false;
    if (!o.GetBelow<survival::ItemCollection>()) slotRow_ = false;
    if (o.Get<survival::ItemCollection>()) {
        DrawCollection(o);
    } else if (auto* b = o.Get<engine::Button>(); b && b->enabled()) {
        const bool can = pressable(*b);
        const std::string label = LabelOf(o);
        style_.Note(label);
        ImGui::BeginDisabled(!can);
        const engine::Image* icon = nullptr;
        for (auto* img : o.GetAll<engine::Image>()) icon = img->sprite >= 0 ? img : icon;
        if (!icon)
            if (auto* below = o.GetBelow<engine::Image>(); below && below->sprite >= 0) icon = below;
        const ImVec2 size{rowWidth_ > 0 ? rowWidth_ : menuLike_ ? -FLT_MIN : 0, minButton_};
        bool pressed = false;
        if (icon) {
            // A button with a picture (a recipe): the picture before its words.
            const float side = em * 1.6f;
            const std::string text = "      " + label;
            pressed = ImGui::Button((text + "##" + path).c_str(),
                                    {size.x, std::max(minButton_, side + ImGui::GetStyle().FramePadding.y)});
            ImVec2 a = ImGui::GetItemRectMin();
            pictures_.Draw(ImGui::GetWindowDrawList(), icon->sprite, {a.x + em * 0.4f, a.y + em * 0.2f},
                           {a.x + em * 0.4f + side, a.y + em * 0.2f + side}, ImGui::GetStyle().Alpha);
        } else {
            pressed = ImGui::Button((label + "##" + path).c_str(), size);
        }
        ImGui::EndDisabled();
        Remember(path);
        if (pressed && can && b->Click()) Record({"click", path});
    } else if (auto* t = o.Get<engine::Toggle>(); t && t->enabled()) {
        const bool can = pressable(*t);
        bool on = t->isOn();
        const std::string label = LabelOf(o);
        style_.Note(label);
        ImGui::BeginDisabled(!can);
        const bool changed = ImGui::Checkbox((label + "##" + path).c_str(), &on);
        ImGui::EndDisabled();
        Remember(path);
        if (changed && can && t->Press()) Record({"call", path, "Toggle", "Press"});
    } else if (auto* s = o.Get<engine::Slider>(); s && s->enabled()) {
        const bool can = pressable(*s);
        float v = s->value();
        ImGui::BeginDisabled(!can);
        ImGui::SetNextItemWidth(std::min(em * 14, ImGui::GetContentRegionAvail().x));
        bool changed = false;
        if (s->wholeNumbers) {
            int iv = static_cast<int>(v);
            changed = ImGui::SliderInt(("##" + path).c_str(), &iv, static_cast<int>(s->minValue),
                                       static_cast<int>(s->maxValue));
            v = static_cast<float>(iv);
        } else {
            changed = ImGui::SliderFloat(("##" + path).c_str(), &v, s->minValue, s->maxValue, "%.2f");
        }
        ImGui::EndDisabled();
        Remember(path);
        if (changed && can && v != s->value()) {
            s->SetValue(v);
            Record({"set", path, "Slider", "value", SessionRecorder::Number(s->value())});
        }
    } else if (auto* t = o.Get<engine::Text>();
               t && t->enabled() && !IsLabelOfWidget(o) && !t->text.empty()) {
        style_.Note(t->text);
        if (o.parent() && IsObjective(*o.parent()) && objectiveLines_++ > 0) {
            // A line of the objective (the heading is the first): its to-do box before it.
            const float side = ImGui::GetTextLineHeight() * 0.9f;
            ImVec2 a = ImGui::GetCursorScreenPos();
            ImGui::Dummy({side, side});
            pictures_.Draw(ImGui::GetWindowDrawList(), kToDoMark, {a.x, a.y + side * 0.08f},
                           {a.x + side, a.y + side * 1.08f}, ImGui::GetStyle().Alpha);
            ImGui::SameLine();
        }
        if (!titleDone_) {
            // A menu's first words are its title.
            titleDone_ = true;
            ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(UiStyle::kAccent));
            ImGui::SetWindowFontScale(1.35f);
            Wrapped(t->text);
            ImGui::SetWindowFontScale(1.0f);
            ImGui::PopStyleColor();
        } else {
            Wrapped(t->text);
        }
        Remember(path);
    } else if (auto* img = o.Get<engine::Image>(); img && img->enabled() && !IsLabelOfWidget(o)) {
        if ((img->fillAmount() < 1 || bars_.count(path)) && o.children().empty()) {
            // A bar shows how full it is.
            bars_.insert(path);
            ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ImGui::ColorConvertU32ToFloat4(UiStyle::kAccent));
            ImGui::ProgressBar(img->fillAmount(),
                               ImVec2(std::min(em * 16, ImGui::GetContentRegionAvail().x), em * 0.7f), "");
            ImGui::PopStyleColor();
            Remember(path);
        } else if (isPicture) {
            float size = em * 1.2f;
            switch (PictureBook::KindOf(img->sprite)) {
                case PictureBook::Kind::Popup:
                    size = std::min(em * 7, height_ * 0.3f);
                    break;
                case PictureBook::Kind::Portrait:
                    size = em * 4;
                    break;
                case PictureBook::Kind::Map:
                    size = std::min(width_, height_) * 0.55f;
                    break;
                case PictureBook::Kind::Objective:
                    size = em * 2.2f;
                    break;
                case PictureBook::Kind::Control:
                    size = em * 1.8f;
                    break;
                case PictureBook::Kind::Item:
                case PictureBook::Kind::Game:
                    size = em * 3;
                    break;
                default:
                    break;
            }
            DrawPicture(o, size);
            pictureRow_ = true;
        }
    }
    if (!o.Get<survival::ItemCollection>()) {
        // A group of nothing but buttons lays them side by side: pictures as a grid of
        // tiles (the recipes), words in rows that wrap (the categories, a row of links).
        std::vector<engine::Object*> row;
        bool onlyButtons = !o.Get<engine::Selectable>() && !o.Get<engine::Text>() && o.children().size() > 1;
        bool allIcons = true;
        std::vector<engine::Object*> others;
        // A switch's caption before its toggles (the settings' "Music: On Off") heads their row.
        engine::Object* caption = nullptr;
        for (auto& c : o.children()) {
            if (!HasContent(*c, &lifted_)) continue;
            if (!caption && row.empty() && others.empty() && c->Get<engine::Text>() &&
                c->children().empty() && !c->Get<engine::Selectable>()) {
                caption = c.get();
                continue;
            }
            if (!c->Get<engine::Button>() && !c->Get<engine::Toggle>()) {
                // A highlight or a caption among the buttons is drawn after them.
                others.push_back(c.get());
                continue;
            }
            row.push_back(c.get());
            auto* icon = c->GetBelow<engine::Image>();
            allIcons = allIcons && icon && icon->sprite >= 0;
        }
        for (engine::Object* c : others)
            onlyButtons = onlyButtons && !c->Get<engine::Text>() && !c->GetBelow<engine::Text>();
        if (caption) {
            bool toggles = row.size() > 1;
            for (engine::Object* c : row) toggles = toggles && c->Get<engine::Toggle>();
            if (toggles && onlyButtons) {
                DrawTree(*caption);
            } else {
                // Not a switch: the caption goes back among the rest, in its place.
                row.clear();
                others.clear();
                onlyButtons = false;
            }
        }
        const ImGuiStyle& st = ImGui::GetStyle();
        if (onlyButtons && row.size() > 1 && allIcons) {
            const float tile = em * 2.8f, avail = std::max(ImGui::GetContentRegionAvail().x, wrapWidth_);
            const int columns =
                std::max(1, static_cast<int>((avail + st.ItemSpacing.x) / (tile + st.ItemSpacing.x)));
            for (std::size_t i = 0; i < row.size(); ++i) {
                if (i % static_cast<std::size_t>(columns)) ImGui::SameLine();
                DrawTile(*row[i], tile);
            }
            for (engine::Object* c : others) DrawTree(*c);
        } else if (onlyButtons && row.size() > 1) {
            const float avail = menuLike_ ? ImGui::GetContentRegionAvail().x
                                          : std::max(ImGui::GetContentRegionAvail().x, wrapWidth_);
            const float even = (avail - st.ItemSpacing.x * static_cast<float>(row.size() - 1)) /
                               static_cast<float>(row.size());
            float widest = 0;
            // A toggle is its box and its words; a button its words inside its padding.
            auto widthOf = [&](engine::Object& c) {
                const float text = ImGui::CalcTextSize(LabelOf(c).c_str()).x;
                return c.Get<engine::Toggle>() ? ImGui::GetFrameHeight() + st.ItemInnerSpacing.x + text
                                               : text + st.FramePadding.x * 2;
            };
            for (engine::Object* c : row) widest = std::max(widest, widthOf(*c));
            // Even widths when every label fits, else as wide as each label, wrapping.
            const bool evenly = menuLike_ && widest <= even;
            float x = 0;
            for (std::size_t i = 0; i < row.size(); ++i) {
                const float bw = evenly ? even : widthOf(*row[i]);
                if (i && x + bw <= avail) ImGui::SameLine();
                if (!i || x + bw > avail) x = 0;
                x += bw + st.ItemSpacing.x;
                rowWidth_ = bw;
                DrawTree(*row[i]);
            }
            rowWidth_ = 0;
            for (engine::Object* c : others) DrawTree(*c);
        } else {
            bool lastShort = false;
            const auto& kids = o.children();
            auto lone = [&](const engine::Object& c) {
                auto* b = c.Get<engine::Button>();
                return c.isOnInTree() && b && b->enabled() && LabelOf(c).size() > 2;
            };
            for (std::size_t i = 0; i < kids.size(); ++i) {
                engine::Object& c = *kids[i];
                if (pairButtons_ && lone(c)) {
                    std::size_t j = i + 1;
                    while (j < kids.size() && !HasContent(*kids[j], &lifted_)) ++j;
                    if (j < kids.size() && lone(*kids[j])) {
                        rowWidth_ = (ImGui::GetContentRegionAvail().x - st.ItemSpacing.x) * 0.5f;
                        DrawTree(c);
                        ImGui::SameLine();
                        DrawTree(*kids[j]);
                        rowWidth_ = 0;
                        savedByPairs_ += ImGui::GetItemRectSize().y + st.ItemSpacing.y;
                        lastShort = false;
                        i = j;
                        continue;
                    }
                }
                // Buttons of a sign or two (less, more) share a line.
                const bool isShort = c.isOnInTree() && c.Get<engine::Button>() && LabelOf(c).size() <= 2;
                if (isShort && lastShort) ImGui::SameLine();
                DrawTree(c);
                if (c.isOnInTree()) lastShort = isShort;
            }
        }
    }
    if (pushedAlpha) ImGui::PopStyleVar();
}

void WidgetPanels::DrawCollection(engine::Object& o) {
    auto* collection = o.Get<survival::ItemCollection>();
    const int count = collection->SlotCount();
    const bool hotbar = &o == hotbar_;
    const int columns = hotbar ? std::max(count, 1) : std::clamp(count, 1, 6);
    const float em = style_.em();
    const ImGuiStyle& st = ImGui::GetStyle();
    // Cells as large as the panel allows, up to a thumb's width.
    // The hotbar is centred between the foot's corners (the touch mode's stick and buttons).
    const float across =
        hotbar ? std::min(width_ * 0.9f,
                          2 * std::min(width_ * 0.5f - footLeft_, footRight_ - width_ * 0.5f) - em)
               : std::min(width_ * 0.46f, wrapWidth_ + st.WindowPadding.x * 2);
    const float room = (across - st.WindowPadding.x * 2) / static_cast<float>(columns) - st.ItemSpacing.x;
    const float base = std::clamp(room, em * 1.8f, em * (hotbar ? 3.4f : 3.0f));
    // One-slot collections (the worn equipment) line up in one row.
    if (count == 1 && slotRow_) ImGui::SameLine();
    slotRow_ = count == 1;
    int selected = -1;
    if (hotbar)
        if (auto* hands = engine_.FindOfType<survival::FirstPersonItems>()) selected = hands->SelectedSlot();
    ImGui::BeginGroup();
    ImDrawList* list = ImGui::GetWindowDrawList();
    const float rowTop = ImGui::GetCursorPosY();
    for (int i = 0; i < count; ++i) {
        survival::SlotBase* slot = collection->GetSlot(i);
        if (!slot) continue;
        const bool rowStart = i % columns == 0;
        if (!rowStart) ImGui::SameLine();
        const std::string path = slot->object().Path();
        // The selected hotbar slot grows as its own scale says.
        const float scale = hotbar ? std::clamp(slot->object().localScale.x, 0.5f, 1.5f) : 1.0f;
        const float side = base * scale;
        if (hotbar) ImGui::SetCursorPosY(rowTop + base * 1.25f - side);
        ImGui::InvisibleButton(("##" + path).c_str(), {side, side});
        ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        drawn_[path] = {a.x, a.y, b.x - a.x, b.y - a.y};
        slots_[path] = slot;
        auto item = slot->CurrentItem();
        const bool held = slot == pressed_ && dragging_;
        const float r = side * 0.16f;
        const bool hovered = ImGui::IsItemHovered();
        list->AddRectFilled(a, b,
                            held      ? IM_COL32(120, 90, 40, 220)
                            : hovered ? IM_COL32(64, 74, 86, 230)
                                      : UiStyle::kCell,
                            r);
        if (i == selected) list->AddRect(a, b, UiStyle::kAccent, r, 0, std::max(2.0f, em * 0.14f));
        if (item && !held) {
            const auto& def = item->Definition();
            const float pad = side * 0.12f;
            pictures_.DrawItem(list, def.Icon, def.Category, {a.x + pad, a.y + pad}, {b.x - pad, b.y - pad});
            if (item->CurrentInStack() > 1) {
                const std::string n = std::to_string(item->CurrentInStack());
                ImVec2 ts = ImGui::CalcTextSize(n.c_str());
                style_.Label(list, {b.x - ts.x - side * 0.08f, b.y - ts.y - side * 0.04f}, UiStyle::kText, n);
            }
            if (const auto* d = item->GetProperty("Durability"); d && d->Default > 0) {
                const float f = std::clamp(d->Ratio(), 0.0f, 1.0f);
                const float y = b.y - side * 0.1f;
                list->AddRectFilled({a.x + pad, y - 3}, {b.x - pad, y + 1}, IM_COL32(20, 20, 20, 200), 2);
                list->AddRectFilled(
                    {a.x + pad, y - 3}, {a.x + pad + (b.x - a.x - 2 * pad) * f, y + 1},
                    IM_COL32(static_cast<int>(255 * (1 - f)), static_cast<int>(210 * f), 50, 255), 2);
            }
            if (hovered && !dragging_) {
                ImGui::BeginTooltip();
                ImGui::PushStyleColor(ImGuiCol_Text, ImGui::ColorConvertU32ToFloat4(UiStyle::kAccent));
                ImGui::TextUnformatted(def.DisplayName.c_str());
                ImGui::PopStyleColor();
                style_.Note(def.DisplayName);
                ImGui::PushTextWrapPos(em * 16);
                for (const std::string& line : def.Descriptions) {
                    ImGui::TextWrapped("%s", line.c_str());
                    style_.Note(line);
                }
                ImGui::PopTextWrapPos();
                ImGui::EndTooltip();
            }
        }
        if (hotbar) {
            const std::string key = std::to_string(i + 1);
            style_.Label(list, {a.x + side * 0.08f, a.y + side * 0.02f}, UiStyle::kTextDim, key);
        }
        if (ImGui::IsItemActivated() && !pressed_) {
            survival::PointerEventData data;
            data.hovered = slot->owner();
            data.splitKeyHeld = ImGui::GetIO().KeyShift;
            pressed_ = slot;
            dragging_ = false;
            splitAtPress_ = data.splitKeyHeld;
            slot->OnPointerDown(data);
        }
    }
    ImGui::EndGroup();
}

// A press on a slot becomes a drag once the pointer moves past the event system's threshold,
// and ends over whatever slot is under the pointer when it is let go (or over nothing).
void WidgetPanels::FinishDrag() {
    if (!pressed_) return;
    ImGuiIO& io = ImGui::GetIO();
    survival::PointerEventData data;
    data.position = {io.MousePos.x, io.MousePos.y};
    data.splitKeyHeld = splitAtPress_;
    std::string targetPath;
    for (const auto& [path, rect] : drawn_)
        if (slots_.count(path) && rect.Contains(io.MousePos.x, io.MousePos.y)) {
            data.hovered = slots_[path]->owner();
            targetPath = path;
        }
    float threshold = 10;
    if (auto* events = engine::EventSystem::Find(engine_))
        threshold = static_cast<float>(events->pixelDragThreshold);
    auto* handler = engine_.FindOfType<survival::ItemDragHandler>();
    if (!dragging_ && ImGui::IsMouseDragging(ImGuiMouseButton_Left, threshold)) {
        survival::PointerEventData start = data;
        start.hovered = pressed_->owner();
        start.splitKeyHeld = splitAtPress_;
        pressed_->OnBeginDrag(start);
        dragging_ = handler && handler->IsDragging();
    }
    if (dragging_) {
        pressed_->OnDrag(data);
        if (handler && handler->DraggedItem()) {
            // The dragged item's icon follows the pointer.
            const auto& def = handler->DraggedItem()->Definition();
            const float s = style_.em() * 2.6f;
            ImVec2 a{io.MousePos.x - s * 0.5f, io.MousePos.y - s * 0.5f};
            pictures_.DrawItem(ImGui::GetForegroundDrawList(), def.Icon, def.Category, a, {a.x + s, a.y + s},
                               0.85f);
        }
    }
    if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) return;
    survival::SlotBase* source = pressed_;
    pressed_ = nullptr;
    if (dragging_) {
        dragging_ = false;
        source->OnEndDrag(data);
        source->OnPointerUp(data);
        survival::ItemCollection* from = source->Parent();
        std::string fromName = from ? from->Name() : "";
        std::string fromIndex = std::to_string(SlotIndex(*source));
        survival::SlotBase* target = targetPath.empty() ? nullptr : slots_[targetPath];
        std::vector<std::string> words{"drag", fromName, fromIndex};
        if (target && target->Parent()) {
            words.insert(words.end(), {target->Parent()->Name(), std::to_string(SlotIndex(*target))});
        } else {
            words.emplace_back("outside");
        }
        if (splitAtPress_) words.emplace_back("split");
        ++presses_;
        if (recorder_) recorder_->Command(words);
        return;
    }
    source->OnPointerUp(data);
}

}  // namespace castaway::window

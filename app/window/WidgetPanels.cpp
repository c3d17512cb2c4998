/*
 * Turns the engine's widget objects into ImGui calls anew each frame and feeds what the player
 * does back to them. Draw lays out the panels in order, DrawPanel opens a window for one, and
 * DrawTree walks its objects, leaving item collections to DrawCollection. While drawing, the
 * rectangles and slots are stored by object path in drawn_ and slots_; FinishDrag then reads them
 * to find what lies under the pointer, so it has to run last. A slot press lasts over several
 * frames in pressed_, dragging_ and splitAtPress_, while buttons, toggles and sliders are dealt
 * with at the moment they are drawn.
 */
#include "app/window/WidgetPanels.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/PanelRules.h"
#include "app/SessionRecorder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ui/PointerBlocking.h"
#include "platform/engine/ui/Widgets.h"
#include "platform/survival/DurabilityBar.h"
#include "platform/survival/InventoryControllerBase.h"
#include "platform/survival/ItemCollection.h"
#include "platform/survival/ItemDragHandler.h"
#include "platform/survival/PointerEventData.h"
#include "platform/survival/SlotBase.h"

namespace castaway::window {

namespace {

// Looks for a caption on the object itself, then among the objects below it, and falls back to the
// object's name, so a widget without text still has something to show.
std::string LabelOf(const engine::Object& o) {
    if (auto* t = o.Get<engine::Text>()) return t->text;
    if (auto* t = o.GetBelow<engine::Text>()) return t->text;
    return o.name;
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

ImVec4 ToImGui(engine::Color c) { return {c.r, c.g, c.b, c.a}; }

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

}  // namespace

void WidgetPanels::Record(std::initializer_list<std::string> words) {
    // Counted with or without a recorder, because the window compares presses() before and after
    // drawing to decide on a blip.
    ++presses_;
    if (recorder_) recorder_->Command(std::vector<std::string>(words));
}

void WidgetPanels::Draw(int width, int height) {
    drawn_.clear();
    slots_.clear();
    wantsPointer_ = false;
    stackedTop_ = 0;
    // Centring needs the total width before the first middle panel is drawn, so last frame's total
    // is used. Panels 400 and 300 wide count as 408 and 308, and in a window of 1280 the row
    // starts at (1280 - 716) / 2 = 282. A panel that opens or closes shifts the row one frame
    // later.
    centreWidth_ = nextCentreWidth_;
    nextCentreWidth_ = 0;
    centreX_ = (static_cast<float>(width) - centreWidth_) * 0.5f;
    std::vector<engine::Object*> overlays;
    int index = 0;
    for (engine::Object* panel : PanelsOnScreen(engine_)) {
        if (IsOverlayPanel(*panel)) {
            overlays.push_back(panel);
            continue;
        }
        DrawPanel(*panel, width, height, index++);
    }
    // Overlays last: drawn over everything, as the presses they take say they are.
    for (engine::Object* panel : overlays) {
        wantsPointer_ = true;
        DrawPanel(*panel, width, height, index++);
    }
    // An open inventory claims the pointer even when no overlay panel is up, which frees the
    // cursor for dragging items.
    if (auto* inventory = survival::InventoryControllerBase::Instance(engine_);
        inventory && !inventory->IsClosed())
        wantsPointer_ = true;
    FinishDrag();
}

void WidgetPanels::DrawPanel(engine::Object& panel, int width, int height, int index) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    if (IsScreenCover(panel)) {
        // The fader: its picture's colour over the whole screen, as opaque as its group says.
        auto* img = panel.Get<engine::Image>();
        float alpha = img->color.a;
        if (auto* g = panel.Get<engine::CanvasGroup>(); g && g->enabled()) alpha *= g->alpha;
        // The foreground list is drawn over all ImGui windows, so the fade covers panels whatever
        // order they came in.
        ImGui::GetForegroundDrawList()->AddRectFilled(
            {0, 0}, {w, h},
            ImGui::ColorConvertFloat4ToU32({img->color.r, img->color.g, img->color.b, alpha}));
        drawn_[panel.Path()] = {0, 0, w, h};
        return;
    }
    const std::string panelPath = panel.Path();
    // An auto-sized window's size is known only once it has been drawn. The first frame uses a
    // guess of 360 by 40, later ones the size stored at the end of this method.
    auto [knownW, knownH] =
        sizes_.count(panelPath) ? sizes_[panelPath] : std::pair<float, float>{360.0f, 40.0f};
    const bool overlay = IsOverlayPanel(panel);
    const bool strip = panel.Get<survival::ItemCollection>() != nullptr;
    const bool single = !overlay && !strip && panel.children().empty();
    // Where a panel goes: overlays in the middle, a panel that is a slot row along the bottom,
    // lone widgets down the right-hand side, the rest in the middle one under the other.
    ImVec2 pos, pivot;
    if (overlay) {
        pos = {w * 0.5f, h * 0.5f};
        pivot = {0.5f, 0.5f};
    } else if (strip) {
        pos = {w * 0.5f, h - 8};
        pivot = {0.5f, 1};
    } else if (single) {
        pos = {w - 8, 8 + stackedTop_};
        // The next lone widget starts below this one: a height of 40 moves it down by 44.
        stackedTop_ += knownH + 4;
        pivot = {1, 0};
    } else {
        // Middle panels side by side (the inventory beside the crafting menu), centred together.
        pos = {std::max(centreX_, 4.0f), h * 0.05f};
        // Both sums grow by the same step but serve different frames: centreX_ places the next
        // middle panel now, nextCentreWidth_ becomes the centring width in the next Draw.
        centreX_ += knownW + 8;
        nextCentreWidth_ += knownW + 8;
        pivot = {0, 0};
    }
    ImGui::SetNextWindowPos(pos, ImGuiCond_Always, pivot);
    // Wide enough for a sentence; texts wrap inside.
    if (!single && !strip)
        ImGui::SetNextWindowSizeConstraints({std::min(360.0f, w * 0.9f), 0}, {w * 0.9f, h * 0.9f});
    // Focus brings a window to the front, so asking for it each frame keeps the overlay above the
    // ordinary panels.
    if (overlay) ImGui::SetNextWindowFocus();
    ImGuiWindowFlags flags = ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoFocusOnAppearing;
    if (single || strip) flags |= ImGuiWindowFlags_NoTitleBar;
    float alpha = 1;
    if (auto* g = panel.Get<engine::CanvasGroup>(); g && g->enabled()) alpha = g->alpha;
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, std::clamp(alpha, 0.0f, 1.0f));
    // ImGui shows the part before ## and uses the whole string as the window's id; the index keeps
    // two panels of the same name apart.
    std::string title = panel.name + "##" + std::to_string(index);
    // Begin may return false when nothing of the window is visible. End is still owed in that
    // case, so only the contents depend on the result.
    if (ImGui::Begin(title.c_str(), nullptr, flags)) DrawTree(panel);
    // Has to stand between Begin and End, where ImGui's size calls refer to this window.
    sizes_[panelPath] = {ImGui::GetWindowWidth(), ImGui::GetWindowHeight()};
    if (!single && !strip) wantsPointer_ = wantsPointer_ || overlay;
    ImGui::End();
    ImGui::PopStyleVar();
}

// Draws an object first and its children after it. An early return for an object that is off or
// fully faded hides everything below it too.
void WidgetPanels::DrawTree(engine::Object& o) {
    if (!o.isOnInTree()) return;
    auto* group = o.Get<engine::CanvasGroup>();
    if (group && group->enabled() && group->alpha <= 0) return;
    bool pushedAlpha = false;
    // The flag remembers whether a style was pushed, so the pop at the end matches it; ImGui's
    // style stack must be balanced.
    if (group && group->enabled() && group->alpha < 1) {
        ImGui::PushStyleVar(ImGuiStyleVar_Alpha, ImGui::GetStyle().Alpha * group->alpha);
        pushedAlpha = true;
    }
    const std::string path = o.Path();
    // Must be called straight after the widget, because ImGui reports the rectangle of the last
    // item submitted.
    auto remember = [&] {
        ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        drawn_[path] = {a.x, a.y, b.x - a.x, b.y - a.y};
    };
    // A press reaches a widget only when it is interactable and nothing covers it.
    auto pressable = [&](const engine::Selectable& s) {
        return s.IsInteractable() && engine::ReachesPointer(o);
    };
    // Tracks whether one-slot collections still follow each other. An object that neither is nor
    // contains a collection breaks the row, while a mere wrapper around one leaves the flag alone,
    // so worn items in separate wrappers can still line up.
    if (o.Get<survival::ItemCollection>()) {
        DrawCollection(o);
    } else if (!o.GetBelow<survival::ItemCollection>()) {
        lastWasSingleSlot_ = false;
    }
    // The empty branch keeps a collection, already drawn above, from being drawn a second time as
    // a button, text or picture it may also carry.
    if (o.Get<survival::ItemCollection>()) {
    } else if (auto* b = o.Get<engine::Button>(); b && b->enabled()) {
        bool can = pressable(*b);
        ImGui::BeginDisabled(!can);
        // The path after ## gives each button its own id, so two buttons that both read "Use" do
        // not share a press.
        bool pressed = ImGui::Button((LabelOf(o) + "##" + path).c_str());
        ImGui::EndDisabled();
        remember();
        // Recorded when Click returns true, so a press the button turned down does not enter the
        // recording.
        if (pressed && can && b->Click()) Record({"click", path});
    } else if (auto* t = o.Get<engine::Toggle>(); t && t->enabled()) {
        bool can = pressable(*t);
        // The checkbox flips this local copy. The toggle's real state changes through Press, and
        // the next frame shows whatever it became.
        bool on = t->isOn();
        ImGui::BeginDisabled(!can);
        bool changed = ImGui::Checkbox((LabelOf(o) + "##" + path).c_str(), &on);
        ImGui::EndDisabled();
        remember();
        if (changed && can && t->Press()) Record({"call", path, "Toggle", "Press"});
    } else if (auto* s = o.Get<engine::Slider>(); s && s->enabled()) {
        bool can = pressable(*s);
        float v = s->value();
        ImGui::BeginDisabled(!can);
        bool changed =
            s->wholeNumbers ? false : ImGui::SliderFloat(("##" + path).c_str(), &v, s->minValue, s->maxValue);
        // Whole-number sliders go through ImGui's integer slider, with the result carried back as
        // a float so that one check below serves both kinds.
        if (s->wholeNumbers) {
            int iv = static_cast<int>(v);
            changed = ImGui::SliderInt(("##" + path).c_str(), &iv, static_cast<int>(s->minValue),
                                       static_cast<int>(s->maxValue));
            v = static_cast<float>(iv);
        }
        ImGui::EndDisabled();
        remember();
        if (changed && can && v != s->value()) {
            s->SetValue(v);
            // The value is read back after SetValue, so the recording holds what the slider kept
            // rather than what the mouse asked for.
            Record({"set", path, "Slider", "value", SessionRecorder::Number(s->value())});
        }
    } else if (auto* t = o.Get<engine::Text>(); t && t->enabled() && !IsLabelOfWidget(o)) {
        ImGui::PushStyleColor(ImGuiCol_Text, ToImGui(t->color));
        // The text goes in as an argument, not as the format, so a percent sign in it is printed
        // as it stands.
        ImGui::TextWrapped("%s", t->text.c_str());
        ImGui::PopStyleColor();
        remember();
    } else if (auto* img = o.Get<engine::Image>(); img && img->enabled() && !IsLabelOfWidget(o)) {
        if (img->fillAmount() < 1.0f) {
            // A bar shows how full it is.
            ImGui::PushStyleColor(ImGuiCol_PlotHistogram, ToImGui(img->color));
            ImGui::ProgressBar(img->fillAmount(), ImVec2(200, 0), o.name.c_str());
            ImGui::PopStyleColor();
            remember();
        } else if (o.children().empty()) {
            // A picture shows as its colour and its picture's number.
            ImGui::ColorButton(("##" + path).c_str(), ToImGui(img->color), ImGuiColorEditFlags_NoTooltip,
                               ImVec2(18, 18));
            remember();
            ImGui::SameLine();
            ImGui::TextDisabled(
                "%s", (o.name + (img->sprite >= 0 ? " #" + std::to_string(img->sprite) : "")).c_str());
        }
    }
    // A collection's children are skipped because DrawCollection has drawn its slots.
    if (!o.Get<survival::ItemCollection>())
        for (auto& c : o.children()) DrawTree(*c);
    if (pushedAlpha) ImGui::PopStyleVar();
}

void WidgetPanels::DrawCollection(engine::Object& o) {
    auto* collection = o.Get<survival::ItemCollection>();
    const int count = collection->SlotCount();
    // Up to six slots go in a row: ten slots make rows of six and four, as i % columns is 0 for
    // slots 0 and 6 and no SameLine is called there.
    const int columns = std::clamp(count, 1, 6);
    const ImVec2 size(64, 64);
    // One-slot collections (the worn equipment) line up in one row.
    if (count == 1 && lastWasSingleSlot_) ImGui::SameLine();
    lastWasSingleSlot_ = count == 1;
    ImGui::BeginGroup();
    ImGui::TextDisabled("%s", collection->Name().c_str());
    for (int i = 0; i < count; ++i) {
        survival::SlotBase* slot = collection->GetSlot(i);
        if (!slot) continue;
        if (i % columns) ImGui::SameLine();
        const std::string path = slot->object().Path();
        auto item = slot->CurrentItem();
        std::string label = item ? item->Name() : "";
        if (item && item->CurrentInStack() > 1) label += "\nx" + std::to_string(item->CurrentInStack());
        const bool held = slot == pressed_ && dragging_;
        ImGui::PushStyleColor(ImGuiCol_Button,
                              held ? ImVec4(0.5f, 0.45f, 0.2f, 0.9f) : ImVec4(0.18f, 0.2f, 0.24f, 0.9f));
        ImGui::Button((label + "##" + path).c_str(), size);
        ImGui::PopStyleColor();
        ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
        drawn_[path] = {a.x, a.y, b.x - a.x, b.y - a.y};
        slots_[path] = slot;
        if (item)
            if (const auto* d = item->GetProperty("Durability"); d && d->Default > 0) {
                ImDrawList* list = ImGui::GetWindowDrawList();
                // At a ratio of 0.25 a slot 64 wide gets a bar of (64 - 8) * 0.25 = 14 pixels,
                // coloured red 191 and green 55; the bar turns greener as the ratio rises.
                float r = std::clamp(d->Ratio(), 0.0f, 1.0f);
                list->AddRectFilled({a.x + 4, b.y - 7}, {b.x - 4, b.y - 3}, IM_COL32(40, 40, 40, 220));
                list->AddRectFilled(
                    {a.x + 4, b.y - 7}, {a.x + 4 + (b.x - a.x - 8) * r, b.y - 3},
                    IM_COL32(static_cast<int>(255 * (1 - r)), static_cast<int>(220 * r), 40, 255));
            }
        // IsItemActivated is true on the frame the button goes down, whereas Button reports the
        // release, and a drag has to begin with the press. Testing pressed_ keeps a second press
        // from replacing one still under way.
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
    // Runs after the panels each frame while a slot is pressed. It first finds the slot under the
    // pointer, then starts or continues the drag, and at last, once the button is up, ends it and
    // records it.
    if (!pressed_) return;
    ImGuiIO& io = ImGui::GetIO();
    survival::PointerEventData data;
    data.position = {io.MousePos.x, io.MousePos.y};
    // The split key counts as it was at the press, so letting go of Shift halfway does not change
    // what the drag does.
    data.splitKeyHeld = splitAtPress_;
    std::string targetPath;
    // drawn_ holds widgets of all kinds; the look-up in slots_ lets only slots be a drop target.
    for (const auto& [path, rect] : drawn_)
        if (slots_.count(path) && rect.Contains(io.MousePos.x, io.MousePos.y)) {
            data.hovered = slots_[path]->owner();
            targetPath = path;
        }
    float threshold = 10;
    if (auto* events = engine::EventSystem::current())
        threshold = static_cast<float>(events->pixelDragThreshold);
    auto* handler = engine_.FindOfType<survival::ItemDragHandler>();
    if (!dragging_ && ImGui::IsMouseDragging(ImGuiMouseButton_Left, threshold)) {
        survival::PointerEventData start = data;
        start.hovered = pressed_->owner();
        start.splitKeyHeld = splitAtPress_;
        pressed_->OnBeginDrag(start);
        // The handler decides whether a drag really began. If it did not, dragging_ stays false
        // and the attempt is made again next frame while the pointer is past the threshold.
        dragging_ = handler && handler->IsDragging();
    }
    if (dragging_) {
        pressed_->OnDrag(data);
        if (handler && handler->DraggedItem())
            ImGui::GetForegroundDrawList()->AddText({io.MousePos.x + 12, io.MousePos.y + 12},
                                                    IM_COL32(255, 240, 160, 255),
                                                    handler->DraggedItem()->Name().c_str());
    }
    if (ImGui::IsMouseDown(ImGuiMouseButton_Left)) return;
    survival::SlotBase* source = pressed_;
    // Cleared before the callbacks, with source keeping the pointer, so the press is already over
    // when the game reacts to it.
    pressed_ = nullptr;
    if (dragging_) {
        dragging_ = false;
        source->OnEndDrag(data);
        source->OnPointerUp(data);
        survival::ItemCollection* from = source->Parent();
        std::string fromName = from ? from->Name() : "";
        std::string fromIndex = std::to_string(SlotIndex(*source));
        survival::SlotBase* target = targetPath.empty() ? nullptr : slots_[targetPath];
        // Dropping slot 2 of a collection named Hotbar on slot 5 of one named Bag with the split
        // key gives drag, Hotbar, 2, Bag, 5, split. With no slot under the pointer it is drag,
        // Hotbar, 2, outside, split.
        std::vector<std::string> words{"drag", fromName, fromIndex};
        if (target && target->Parent()) {
            words.insert(words.end(), {target->Parent()->Name(), std::to_string(SlotIndex(*target))});
        } else {
            words.emplace_back("outside");
        }
        if (splitAtPress_) words.emplace_back("split");
        // Does by hand what Record does, because the word list varies in length and Record takes a
        // fixed initializer list.
        ++presses_;
        if (recorder_) recorder_->Command(words);
        return;
    }
    // A press that did not become a drag ends as a plain release on the slot it began on.
    source->OnPointerUp(data);
}

}  // namespace castaway::window

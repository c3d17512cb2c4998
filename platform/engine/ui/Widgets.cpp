/*
 * Gives the widgets their behaviour: selection, presses and value changes. Selection is held by
 * the event system, not by the widgets, which look it up and compare it with their own object.
 * Presses are refused unless the widget is enabled and interactable; setters store the new value
 * first and then invoke the bound actions.
 */
#include "platform/engine/ui/Widgets.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"

namespace engine {

void RegisterWidgetTypes(TypeRegistry& r) {
    r.Add<Text>();
    r.Add<Image>();
    r.Add<CanvasGroup>();
    r.Add<Canvas>();
    r.Add<Selectable>();
    r.Add<Button>();
    r.Add<Slider>();
    r.Add<Toggle>();
    r.Add<EventSystem>();
}

// ---------------------------------------------------------------- Selectable

void Selectable::Select() {
    if (EventSystem* es = EventSystem::Find(engine())) es->Select(owner());
}

void Selectable::Deselect() {
    EventSystem* es = EventSystem::Find(engine());
    // Clears the selection only if this widget holds it, so another widget's selection survives.
    if (es && es->currentSelection() == owner()) es->Select(nullptr);
}

bool Selectable::isSelected() const {
    EventSystem* es = EventSystem::Find(engine());
    return es && es->currentSelection() == owner();
}

bool Selectable::IsInteractable() const {
    if (!interactable) return false;
    // Walks from the widget's own object up to the root; one group switched off anywhere on the
    // way is enough.
    for (Object* o = owner(); o; o = o->parent())
        if (auto* g = o->Get<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

void Selectable::OnDisable() {
    if (isSelected()) Deselect();
}

bool Button::Click() {
    if (!isOnAndEnabled() || !IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

float Slider::Clamp(float v) const {
    // Sorted because std::clamp needs its low bound not above its high one, and scene data may
    // give them reversed.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValue(float v) {
    float next = Clamp(v);
    // Compared after clamping, so pushing a slider at 1 on to 1.5 in a 0 to 1 range raises
    // nothing.
    if (next == value_) return;
    value_ = next;
    // Not on an object yet: scene data is being read, and the bound actions are not resolved.
    if (owner()) onValueChanged.Invoke(Value(value_));
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    if (owner()) onValueChanged.Invoke(Value(isOn_));  // as for Slider::SetValue
}

bool Toggle::Press() {
    if (!isOnAndEnabled() || !IsInteractable()) return false;
    SetIsOn(!isOn_);
    return true;
}

// ---------------------------------------------------------------- EventSystem

EventSystem* EventSystem::Find(Engine& engine) { return InstanceCache<EventSystem>::Find(engine); }

void EventSystem::OnEnable() { InstanceCache<EventSystem>::Hold(*this); }

void EventSystem::OnDisable() { InstanceCache<EventSystem>::Release(*this); }

void EventSystem::Select(Object* o) { selected_ = o; }

}  // namespace engine

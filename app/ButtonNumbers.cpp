#include "app/ButtonNumbers.h"

#include <algorithm>
#include <vector>

#include "app/PanelRules.h"
#include "platform/engine/Engine.h"

namespace castaway {

ButtonNumbers& ButtonNumbers::Of(engine::Engine& engine) { return engine.Statics<ButtonNumbers>(); }

void ButtonNumbers::Update(engine::Engine& engine) {
    const std::vector<engine::Object*> uncovered = UncoveredWidgets(engine);
    auto shown = [&](const Held& h) {
        return std::find(uncovered.begin(), uncovered.end(), h.widget) != uncovered.end() &&
               h.widget->Path() == h.path;
    };
    for (auto it = numbers_.begin(); it != numbers_.end();)
        it = shown(it->second) ? std::next(it) : numbers_.erase(it);
    int next = 1;
    for (engine::Object* widget : PressableWidgets(engine)) {
        if (NumberOf(*widget)) continue;
        while (numbers_.count(next)) ++next;
        numbers_[next] = {widget, widget->Path()};
    }
}

int ButtonNumbers::NumberOf(const engine::Object& widget) const {
    for (const auto& [n, held] : numbers_)
        if (held.widget == &widget) return n;
    return 0;
}

engine::Object* ButtonNumbers::WidgetOf(int number) const {
    auto it = numbers_.find(number);
    return it == numbers_.end() ? nullptr : it->second.widget;
}

}  // namespace castaway

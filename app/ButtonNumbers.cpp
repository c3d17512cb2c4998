/*
 * Keeps a map from number to widget in step with the screen. Update first drops the entries whose
 * widget is no longer uncovered, then numbers the new widgets panel by panel, so a number freed in
 * a call can be given out again in that same call. The lookups read the map as the last Update
 * left it.
 */
#include "app/ButtonNumbers.h"

#include <algorithm>
#include <vector>

#include "app/PanelRules.h"
#include "platform/engine/Engine.h"

namespace castaway {

ButtonNumbers& ButtonNumbers::Of(engine::Engine& engine) { return engine.Statics<ButtonNumbers>(); }

void ButtonNumbers::Update(engine::Engine& engine) {
    const std::vector<engine::Object*> uncovered = UncoveredWidgets(engine);
    // The address is looked up first because the held object may have been freed: Path() is called
    // only on a widget found in the current list.
    auto shown = [&](const Held& h) {
        return std::find(uncovered.begin(), uncovered.end(), h.widget) != uncovered.end() &&
               h.widget->Path() == h.path;
    };
    for (auto it = numbers_.begin(); it != numbers_.end();)
        it = shown(it->second) ? std::next(it) : numbers_.erase(it);
    // The new widgets of a panel take numbers in a row, at the lowest free run that fits them.
    for (engine::Object* panel : PanelsOnScreen(engine)) {
        std::vector<engine::Object*> fresh;
        for (engine::Object* widget : PressableWidgetsOf(*panel))
            if (!NumberOf(*widget)) fresh.push_back(widget);
        if (fresh.empty()) continue;
        const int run = static_cast<int>(fresh.size());
        int first = 1;
        // Moving first also moves the loop's end. With 1, 2 and 5 taken and three widgets to
        // number, first goes 2, 3, then 6, and 6 to 8 are free.
        for (int n = first; n < first + run; ++n)
            if (numbers_.count(n)) first = n + 1;
        for (int i = 0; i < run; ++i)
            numbers_[first + i] = {fresh[static_cast<std::size_t>(i)],
                                   fresh[static_cast<std::size_t>(i)]->Path()};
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

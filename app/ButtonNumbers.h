#pragma once

#include <map>
#include <string>

namespace engine {
class Engine;
class Object;
}  // namespace engine

namespace castaway {

// The numbers the console gives the buttons and toggles a player can press. A number stays with
// its widget while the widget stays on screen and uncovered, greyed out for a moment or not, so
// the number a player read is still the one to type after the screen has changed around it. The
// widgets that come up with a panel take a row of free numbers, the lowest row that fits them; a
// covered or gone widget gives its number up.
class ButtonNumbers {
public:
    static ButtonNumbers& Of(engine::Engine& engine);

    // Brings the numbers up to date with what is on screen now.
    void Update(engine::Engine& engine);
    // The widget's number, 0 when it has none.
    int NumberOf(const engine::Object& widget) const;
    // The widget holding the number, or null.
    engine::Object* WidgetOf(int number) const;

private:
    struct Held {
        engine::Object* widget = nullptr;
        std::string path;  // an object freed and another made at its address is not the same widget
    };
    std::map<int, Held> numbers_;
};

}  // namespace castaway

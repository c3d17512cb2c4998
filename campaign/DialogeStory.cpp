/*
 * Types lines of text into a text element over time, as a coroutine.
 */
#include "campaign/DialogeStory.h"

namespace castaway {

// The arguments are taken by value because the coroutine outlives the call that starts it.
engine::Routine TypeLines(engine::Ref<engine::Text> txt, std::vector<std::string> lines, float timer) {
    for (const std::string& line : lines) {
        if (txt) txt->text = " ";
        for (char letter : line) {
            if (txt) txt->text += letter;
            co_await engine::Wait{timer};
        }
        co_await engine::Wait{2};
    }
}

}  // namespace castaway

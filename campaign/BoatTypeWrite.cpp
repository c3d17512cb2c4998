/*
 * Starts one TypeLines routine when the object wakes, giving it the text element, the lines and
 * the delay between letters.
 */
#include "campaign/BoatTypeWrite.h"

#include "campaign/DialogeStory.h"

namespace castaway {

void BoatTypeWrite::Reflect(engine::TypeBuilder<BoatTypeWrite>& t) {
    t.Field("txt", &BoatTypeWrite::txt)
        .Field("story", &BoatTypeWrite::story)
        .Field("textTimer", &BoatTypeWrite::textTimer);
}

void BoatTypeWrite::Awake() { StartRoutine(TypeLines(txt, story, textTimer), "PrintText"); }

}  // namespace castaway

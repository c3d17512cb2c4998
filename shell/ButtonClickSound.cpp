/*
 * Plays a button's click sound when the stored switch allows it.
 */
#include "shell/ButtonClickSound.h"

#include "platform/engine/Engine.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

void ButtonClickSound::Reflect(engine::TypeBuilder<ButtonClickSound>& t) {
    t.Field("source", &ButtonClickSound::source)
        .Field("clip", &ButtonClickSound::clip)
        .Op("Play", &ButtonClickSound::Play);
}

void ButtonClickSound::Play() {
    // A missing key reads as 0, so clicks are on until the player turns them off.
    if (PrefsManager::Store(engine()).GetInt(Constants::Key::ClickSound, 0) != 0) return;
    if (source) source->PlayOneShot(clip, 1);
}

}  // namespace castaway

/*
 * Keeps the player's settings in the preference store and applies them to the engine and the
 * scene. The bound operations turn a toggle's state into a stored number through the setters, some
 * of which also pass the value on to the engine. Awake works the other way, from the store to the
 * controls; it connects the toggle listeners first, so the restored toggles already follow the
 * one-on-per-list rule.
 */
#include "shell/Settings.h"

#include "platform/engine/AudioListener.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Quality.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

namespace {
using Key = Constants::Key;
constexpr float kDefaultSensitivity = 5;
}  // namespace

// Every choice is kept at once: a kill right after choosing must not lose it.
void Settings::Store(std::string_view key, int value) { PrefsManager::SetValueToPref(key, value); }

void Settings::Reflect(engine::TypeBuilder<Settings>& t) {
    t.Field("defaultQualityLevel", &Settings::defaultQualityLevel)
        .Field("worldCamera", &Settings::worldCamera)
        .Field("timeOfDay", &Settings::timeOfDay)
        .Field("directionalLight", &Settings::directionalLight)
        .Field("qualityToggles", &Settings::qualityToggles)
        .Field("clickSoundToggle", &Settings::clickSoundToggle)
        .Field("bGSoundToggle", &Settings::bGSoundToggle)
        .Field("sFXSoundToggle", &Settings::sFXSoundToggle)
        .Field("sensivitySlider", &Settings::sensivitySlider)
        .Field("BGSource", &Settings::BGSource)
        .Property("QualityLevel", &Settings::QualityLevel, &Settings::SetQualityLevelValue)
        .Property("BgSoundStatus", &Settings::BgSoundStatus, &Settings::SetBgSoundStatus)
        .Property("SFXSoundStatus", &Settings::SFXSoundStatus, &Settings::SetSFXSoundStatus)
        .Property("ClickSoundStatus", &Settings::ClickSoundStatus, &Settings::SetClickSoundStatus)
        .Op("lowQuality", &Settings::lowQuality)
        .Op("MediumeQuality", &Settings::MediumeQuality)
        .Op("HighQuality", &Settings::HighQuality)
        .Op("SetQualityLevel", &Settings::SetQualityLevel)
        .Op("SoundBG", &Settings::SoundBG)
        .Op("SoundSFX", &Settings::SoundSFX)
        .Op("SoundClick", &Settings::SoundClick)
        .Op("CameraSensivity", &Settings::SetCameraSensivity);
}

// ---------------------------------------------------------------- stored values

int Settings::QualityLevel() const {
    // defaultQualityLevel answers only while no level has been stored.
    return PrefsManager::Store(engine()).GetInt(Key::qualityLevel, defaultQualityLevel);
}

void Settings::SetQualityLevelValue(int value) {
    Store(Key::qualityLevel, value);
    engine::Quality::Of(engine()).SetQualityLevel(value, true);
}

int Settings::BgSoundStatus() const { return PrefsManager::Store(engine()).GetInt(Key::SoundBG, 0); }
void Settings::SetBgSoundStatus(int value) { Store(Key::SoundBG, value); }

int Settings::SFXSoundStatus() const { return PrefsManager::Store(engine()).GetInt(Key::SFXSound, 0); }
void Settings::SetSFXSoundStatus(int value) {
    Store(Key::SFXSound, value);
    engine::AudioListener::SetVolume(engine(), static_cast<float>(value));
}

int Settings::ClickSoundStatus() const { return PrefsManager::Store(engine()).GetInt(Key::ClickSound, 0); }
void Settings::SetClickSoundStatus(int value) { Store(Key::ClickSound, value); }

float Settings::CameraSensivity() const {
    return PrefsManager::Store(engine()).GetFloat(Key::CameraSensivity, kDefaultSensitivity);
}
void Settings::SetCameraSensivity(float value) {
    PrefsManager::Store(engine()).SetFloat(Key::CameraSensivity, value);
    // Store takes only ints, so this float is written and flushed here to keep the same promise of
    // surviving a kill.
    PrefsManager::Store(engine()).Flush();
}

// ---------------------------------------------------------------- operations

void Settings::lowQuality(bool check) {
    // A false is ignored here and in the two methods below: when one quality toggle goes off as
    // another goes on, only the newly chosen level is applied.
    if (check) SetQualityLevel(0);
}
void Settings::MediumeQuality(bool check) {
    if (check) SetQualityLevel(1);
}
void Settings::HighQuality(bool check) {
    if (check) SetQualityLevel(2);
}

void Settings::SetQualityLevel(int qualityLevel) {
    // Guards the three-entry kFarClip: level 1 sets the distance to 150, while level 5 would leave
    // the camera as it was.
    if (qualityLevel >= 0 && qualityLevel < 3) {
        if (engine::Camera* camera = GameplayCamera())
            camera->farClipPlane = kFarClip[static_cast<std::size_t>(qualityLevel)];
    }
    SetQualityLevelValue(qualityLevel);
    engine().log.Info("Quality Level: " + std::to_string(QualityLevel()));
}

void Settings::SoundBG(bool check) {
    // Stored inverted, because an absent key reads as 0 and music is on until the player switches
    // it off.
    SetBgSoundStatus(check ? 0 : 1);
    SwitchMusic(check);
}

void Settings::SoundSFX(bool check) { SetSFXSoundStatus(check ? 1 : 0); }

// Inverted like the music switch, so a missing key means clicks are on.
void Settings::SoundClick(bool check) { SetClickSoundStatus(check ? 0 : 1); }

void Settings::setToggles(const Toggles& toggles, int index) {
    // The chosen one first: a grouped toggle switched off while no other is on turns itself back on.
    if (index >= 0 && index < static_cast<int>(toggles.size()) && toggles[static_cast<std::size_t>(index)])
        toggles[static_cast<std::size_t>(index)]->SetIsOn(true);
    // In a grouped list, the listener of a toggle that has just come on switches the others off
    // already; this loop also covers lists that were never grouped.
    for (std::size_t i = 0; i < toggles.size(); ++i)
        if (toggles[i] && static_cast<int>(i) != index) toggles[i]->SetIsOn(false);
}

void Settings::Awake() {
    for (const Toggles* group : {&qualityToggles, &bGSoundToggle, &sFXSoundToggle, &clickSoundToggle})
        GroupToggles(*group);
    // Read once, before the toggles change: they may be bound to operations that store a level,
    // and the level to restore must be the one found at the start.
    int quality = QualityLevel();
    setToggles(qualityToggles, quality);
    SetQualityLevel(quality);
    if (sensivitySlider) sensivitySlider->SetValue(CameraSensivity());
    setToggles(bGSoundToggle, BgSoundStatus());
    setToggles(sFXSoundToggle, SFXSoundStatus());
    setToggles(clickSoundToggle, ClickSoundStatus());
    // Only the off state is acted on; with music on, the source is left as the scene set it up.
    if (BgSoundStatus() == 1) SwitchMusic(false);
    // Effects switched off stay off after a restart: the listener follows a stored choice (with
    // nothing stored it keeps the engine's full volume).
    if (PrefsManager::Store(engine()).HasKey(Key::SFXSound))
        engine::AudioListener::SetVolume(engine(), static_cast<float>(SFXSoundStatus()));
}

engine::Camera* Settings::GameplayCamera() const {
    if (worldCamera) return worldCamera.get();
    return engine::Camera::World(engine());
}

// A source found by tag is kept in BGSource, so the search runs only while that reference is
// unset. The result can be null, which SwitchMusic checks.
engine::AudioSource* Settings::Music() {
    if (!BGSource)
        if (engine::Object* tagged = engine().FindTagged("Music"))
            BGSource = tagged->Get<engine::AudioSource>();
    return BGSource.get();
}

void Settings::SwitchMusic(bool on) {
    engine::AudioSource* music = Music();
    if (!music) return;
    music->SetEnabled(on);
    // Play is skipped while the source is already playing, so switching on again does not restart
    // the track.
    if (on && !music->isPlaying()) music->Play();
}

void Settings::GroupToggles(const Toggles& toggles) {
    for (const auto& t : toggles) {
        if (!t) continue;
        // The listener captures its own copies of the toggle reference and the list, so it does
        // not depend on the caller's vector staying unchanged.
        toggleListeners_.push_back(
            t->onValueChanged.Connect([self = t, group = toggles](const engine::Value&) {
                if (!self) return;
                // Suppose A is on and B is pressed: B's listener finds B on and switches A off.
                // A's listener then runs, finds B on and returns, so the chain ends there.
                if (self->isOn()) {
                    for (const auto& other : group)
                        if (other && other.get() != self.get() && other->isOn()) other->SetIsOn(false);
                    return;
                }
                for (const auto& other : group)
                    if (other && other->isOn()) return;
                // Reached when the only active toggle was pressed: no other is on, so it goes back
                // on. The listener call this causes finds no other toggle to switch off.
                self->SetIsOn(true);
            }));
    }
}

}  // namespace castaway

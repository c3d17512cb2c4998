#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"

namespace castaway {

// The settings panel: graphics quality, music, effects and click switches, look sensitivity.
// Every choice is stored at once and applied; creation restores the controls from the store.
class Settings : public engine::Component {
public:
    static constexpr std::string_view TypeName = "Settings";
    static void Reflect(engine::TypeBuilder<Settings>& t);

    using Toggles = std::vector<engine::Ref<engine::Toggle>>;

    int defaultQualityLevel = 2;
    // The gameplay camera; when unset the world camera of the scene is used (a panel nested in
    // a prefab cannot point at the scene's camera).
    engine::Ref<engine::Camera> worldCamera;
    engine::Ref<engine::Object> timeOfDay;
    engine::Ref<engine::Object> directionalLight;
    Toggles qualityToggles;
    Toggles clickSoundToggle;
    Toggles bGSoundToggle;
    Toggles sFXSoundToggle;
    engine::Ref<engine::Slider> sensivitySlider;
    // The background music; when unset, the sound on the object tagged "Music" (the menu's or
    // the island's own, which a panel nested in a prefab cannot point at).
    engine::Ref<engine::AudioSource> BGSource;

    // Far clipping distance of the gameplay camera at each quality level.
    static constexpr float kFarClip[3] = {80, 150, 250};

    // --- stored values ---
    int QualityLevel() const;
    void SetQualityLevelValue(int value);  // stores and applies to the engine
    int BgSoundStatus() const;             // 0 music on, 1 off
    void SetBgSoundStatus(int value);
    int SFXSoundStatus() const;  // 1 effects on, 0 off; also the listener volume
    void SetSFXSoundStatus(int value);
    int ClickSoundStatus() const;  // 0 clicks on, 1 off
    void SetClickSoundStatus(int value);
    float CameraSensivity() const;
    void SetCameraSensivity(float value);

    // --- bound operations ---
    void lowQuality(bool check);
    void MediumeQuality(bool check);
    void HighQuality(bool check);
    void SetQualityLevel(int qualityLevel);
    void SoundBG(bool check);
    void SoundSFX(bool check);
    void SoundClick(bool check);
    // Turns on the toggle at `index` and off every other one.
    static void setToggles(const Toggles& toggles, int index);

    void Awake() override;

private:
    void Store(std::string_view key, int value);
    engine::Camera* GameplayCamera() const;
    engine::AudioSource* Music();
    // Each list acts as one switch: turning one toggle on turns the others off, and the one that
    // is on cannot be turned off by pressing it again.
    void GroupToggles(const Toggles& toggles);
    void SwitchMusic(bool on);

    std::vector<engine::Connection> toggleListeners_;
};

}  // namespace castaway

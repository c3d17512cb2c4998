/*
 * Awake readies the panels in scene data: all start hidden, and each OK button is wired to hide
 * its own panel. ShowPopup then finds an entry by name, fills in its texts, switches it on and
 * starts the timers that hide things later. The first registry to wake is also held as the
 * PopupRegistry, and only that one gives the place up when it is destroyed.
 */
#include "services/GenericPopup.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

void GenericPopup::Popup::Reflect(engine::StructBuilder<Popup>& s) {
    s.Field("popupName", &Popup::popupName)
        .Field("panel", &Popup::panel)
        .Field("heading", &Popup::heading)
        .Field("description", &Popup::description)
        .Field("audio", &Popup::audio)
        .Field("btn_ok", &Popup::btn_ok)
        .Field("additionalObjs", &Popup::additionalObjs);
}

void GenericPopup::Reflect(engine::TypeBuilder<GenericPopup>& t) {
    t.Field("startAudioSource", &GenericPopup::startAudioSource)
        .Field("popups", &GenericPopup::popups)
        .Op("ShowPopup", &GenericPopup::ShowPopup)
        .Op("BtnOkClick", &GenericPopup::BtnOkClick);
}

GenericPopup* GenericPopup::instance() { return engine::InstanceCache<GenericPopup>::Find(); }

void GenericPopup::Awake() {
    // Loading the first scene again brings another registry: the first one stays.
    if (!engine::InstanceCache<GenericPopup>::KeepFirst(*this)) {
        engine().Destroy(owner());
        return;
    }
    for (auto& p : popups) {
        if (p.panel) p.panel->SwitchOn(false);
        if (p.btn_ok) {
            // The listener captures its own copy of the panel reference, not the loop's entry, so
            // it does not depend on where the entries of popups lie in memory.
            engine::Ref<engine::Object> panel = p.panel;
            okListeners_.push_back(p.btn_ok->onClick.Connect([panel](const engine::Value&) {
                if (panel) panel->SwitchOn(false);
            }));
        }
    }
    engine::InstanceCache<PopupRegistry>::Hold(*this);
}

void GenericPopup::OnDestroy() {
    // A second registry destroyed by Awake does not hold the place, so it leaves here without
    // touching the PopupRegistry entry of the first.
    if (!engine::InstanceCache<GenericPopup>::Release(*this)) return;
    engine::InstanceCache<PopupRegistry>::Release(*this);
}

bool GenericPopup::ShowPopup(const std::string& name, std::string heading, std::string description,
                             bool DisablePopup) {
    // A default Popup is named "null", so it stands for "not found" when the loop matches nothing.
    // An entry left with that default name is therefore refused too, even when asked for by it.
    Popup none;
    Popup* chosen = &none;
    for (auto& p : popups)
        if (p.popupName == name) {
            chosen = &p;
            break;
        }
    if (chosen->popupName == "null") {
        engine().log.Error("popup " + name + " not available.");
        return false;
    }
    if (!chosen->panel) {
        engine().log.Error("popup " + name + " has no panel set");
        return false;
    }
    // Both routines outlive this call, so they take their references by value and test them again
    // after the wait, when the objects may be gone.
    if (DisablePopup) StartRoutine(okbuttonOff(chosen->panel), "okbuttonOff");
    if (chosen->heading) chosen->heading->text = std::move(heading);
    if (chosen->description) chosen->description->text = std::move(description);
    chosen->panel->SwitchOn(true);
    if (!chosen->additionalObjs.empty()) {
        for (auto& o : chosen->additionalObjs)
            if (o) o->SwitchOn(true);
        StartRoutine(OnPoppersDestroy(chosen->additionalObjs, static_cast<float>(kAdditionalSeconds)),
                     "OnPoppersDestroy");
    }
    PlaySound(*chosen);
    return true;
}

void GenericPopup::BtnOkClick(engine::Object* target) {
    if (target) target->SwitchOn(false);
}

engine::Routine GenericPopup::okbuttonOff(engine::Ref<engine::Object> panel) {
    co_await engine::Wait{kAutoHideSeconds};
    if (panel) panel->SwitchOn(false);
}

engine::Routine GenericPopup::OnPoppersDestroy(std::vector<engine::Ref<engine::Object>> objects,
                                               float delay) {
    co_await engine::Wait{delay};
    for (auto& o : objects)
        if (o) o->SwitchOn(false);
}

// The sound goes through reflection: the first component of startAudioSource whose type offers
// PlayOneShot gets the clip, and the search ends there even if the call fails. With no such
// component the panel opens silently.
void GenericPopup::PlaySound(const Popup& popup) {
    // Panels speak only when the popup sound was switched on; nothing is stored by default.
    if (PrefsManager::Store(engine()).GetInt(Constants::Key::Sound, 0) != 1 || popup.audio.empty()) return;
    engine::Object* source = startAudioSource.get();
    if (!source) return;
    for (auto& c : source->components()) {
        if (!c->type() || !c->type()->HasOperation("PlayOneShot")) continue;
        engine::Value clip = popup.audio, result;
        std::string error;
        if (!c->type()->Call(*c, "PlayOneShot", std::span<const engine::Value>(&clip, 1), result, error))
            engine().log.Error("popup sound: " + error);
        return;
    }
}

}  // namespace castaway

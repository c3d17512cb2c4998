#include "services/GenericPopup.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/InstanceCache.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

void GenericPopup::Reflect(engine::TypeBuilder<GenericPopup>& t) {
    t.Field("startAudioSource", &GenericPopup::startAudioSource)
        .Field("popups", &GenericPopup::popups)
        .Op("ShowPopup", &GenericPopup::ShowPopup)
        .Op("BtnOkClick", &GenericPopup::BtnOkClick);
}

GenericPopup* GenericPopup::instance() { return engine::InstanceCache<GenericPopup>::Held(); }

void GenericPopup::Awake() {
    engine::InstanceCache<GenericPopup>::Hold(*this);
    if (!owner()->parent()) engine().KeepAcrossScenes(owner());
    for (auto& p : popups) {
        if (p.panel) p.panel->SwitchOn(false);
        if (p.btn_ok) {
            engine::Ref<engine::Object> panel = p.panel;
            okListeners_.push_back(p.btn_ok->onClick.Connect([panel](const engine::Value&) {
                if (panel) panel->SwitchOn(false);
            }));
        }
    }
    engine::InstanceCache<PopupRegistry>::Hold(*this);
}

void GenericPopup::OnDestroy() {
    if (!engine::InstanceCache<GenericPopup>::Release(*this)) return;
    engine::InstanceCache<PopupRegistry>::Release(*this);
}

bool GenericPopup::ShowPopup(const std::string& name, std::string heading, std::string description,
                             bool DisablePopup) {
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

namespace engine {

bool FieldCodec<castaway::GenericPopup::Popup>::Read(castaway::GenericPopup::Popup& v,
                                                     const nlohmann::json& j, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.Fail("a popup entry must be an object, found " + JsonText(j));
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const nlohmann::json& x = it.value();
        bool ok;
        if (k == "popupName")
            ok = FieldCodec<std::string>::Read(v.popupName, x, ctx);
        else if (k == "panel")
            ok = FieldCodec<Ref<Object>>::Read(v.panel, x, ctx);
        else if (k == "heading")
            ok = FieldCodec<Ref<::engine::Text>>::Read(v.heading, x, ctx);
        else if (k == "description")
            ok = FieldCodec<Ref<::engine::Text>>::Read(v.description, x, ctx);
        else if (k == "audio")
            ok = FieldCodec<std::string>::Read(v.audio, x, ctx);
        else if (k == "btn_ok")
            ok = FieldCodec<Ref<Button>>::Read(v.btn_ok, x, ctx);
        else if (k == "additionalObjs")
            ok = FieldCodec<std::vector<Ref<Object>>>::Read(v.additionalObjs, x, ctx);
        else {
            ctx.Fail("unknown key \"" + k + "\" in a popup entry");
            return false;
        }
        if (!ok) return false;
    }
    return true;
}

void FieldCodec<castaway::GenericPopup::Popup>::Remap(castaway::GenericPopup::Popup& v, const RemapFn& map) {
    FieldCodec<Ref<Object>>::Remap(v.panel, map);
    FieldCodec<Ref<::engine::Text>>::Remap(v.heading, map);
    FieldCodec<Ref<::engine::Text>>::Remap(v.description, map);
    FieldCodec<Ref<Button>>::Remap(v.btn_ok, map);
    FieldCodec<std::vector<Ref<Object>>>::Remap(v.additionalObjs, map);
}

}  // namespace engine

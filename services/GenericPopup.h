#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Widgets.h"
#include "shell/state/PopupRegistry.h"

namespace castaway {

// A registry of named message panels that survives scene loads. Any part of the game shows a
// panel by name with a heading and a text; it stays until its OK button is pressed or, when
// asked, hides itself three seconds later.
class GenericPopup : public PopupRegistry {
public:
    static constexpr std::string_view TypeName = "GenericPopup";
    static void Reflect(engine::TypeBuilder<GenericPopup>& t);

    // One panel.
    struct Popup {
        std::string popupName = "null";
        engine::Ref<engine::Object> panel;
        engine::Ref<engine::Text> heading;
        engine::Ref<engine::Text> description;
        std::string audio;  // clip played when the panel opens
        engine::Ref<engine::Button> btn_ok;
        std::vector<engine::Ref<engine::Object>> additionalObjs;  // shown with the panel for a second
    };

    // The registry of the running game, or null.
    static GenericPopup* instance();

    engine::Ref<engine::Object> startAudioSource;  // an object whose audio component plays the clips
    std::vector<Popup> popups;

    void Awake() override;
    void OnDestroy() override;

    // Shows the first panel of that name; false (and an error line) when there is none.
    bool ShowPopup(const std::string& name, std::string heading, std::string description,
                   bool DisablePopup) override;
    // For buttons wired in the scene: hides the object given.
    void BtnOkClick(engine::Object* target);

    static constexpr double kAutoHideSeconds = 3;
    static constexpr double kAdditionalSeconds = 1;

private:
    engine::Routine okbuttonOff(engine::Ref<engine::Object> panel);
    engine::Routine OnPoppersDestroy(std::vector<engine::Ref<engine::Object>> objects, float delay);
    void PlaySound(const Popup& popup);

    std::vector<engine::Connection> okListeners_;
};

}  // namespace castaway

namespace engine {

// A panel entry in scene data: {"popupName": ..., "panel": "/path", "heading": "/path", ...}.
template <>
struct FieldCodec<castaway::GenericPopup::Popup> {
    static std::string Name() { return "popup"; }
    static bool Read(castaway::GenericPopup::Popup& v, const nlohmann::json& j, LoadContext& ctx);
    static std::string Text(const castaway::GenericPopup::Popup& v) { return v.popupName; }
    static bool Parse(castaway::GenericPopup::Popup&, std::string_view, std::string& err) {
        err = "popups cannot be set from a text";
        return false;
    }
    static void Remap(castaway::GenericPopup::Popup& v, const RemapFn& map);
};

}  // namespace engine

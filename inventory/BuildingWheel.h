#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Signal.h"
#include "platform/engine/ui/Text.h"
#include "platform/survival/BuildingCategory.h"
#include "platform/survival/BuildingPieceEntry.h"
#include "platform/survival/BuildingSoundPlayer.h"
#include "platform/survival/GuiWindow.h"
#include "platform/survival/InventoryControllerBase.h"

namespace castaway {

class PlayerEventHandler;

// The radial wheel of building categories. With a building tool in hand and the inventory
// closed, starting the player's "select buildable" activity opens it; choosing a piece makes it
// the player's selected buildable and closes the wheel again.
class BuildingWheel : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BuildingWheel";
    static void Reflect(engine::TypeBuilder<BuildingWheel>& t);

    engine::Ref<survival::GuiWindow> m_Window;
    engine::Ref<engine::Object> m_SelectionHighlight;
    engine::Ref<engine::Text> m_CategoryName;
    engine::Ref<engine::Text> m_PieceName;
    engine::Ref<survival::BuildingSoundPlayer> m_RefreshAudio;
    float m_Distance = 211.7f;  // radius of the highlight's circle
    float m_Offset = 0;         // angle of category 0, degrees
    float m_Spacing = 45;       // angle between neighbouring categories, degrees
    std::vector<engine::Ref<survival::BuildingCategory>> m_Categories;  // found at start
    engine::Ref<survival::BuildingCategory> m_SelectedCategory;
    engine::Ref<survival::BuildingPieceEntry> m_SelectedPiece;
    engine::Ref<survival::BuildingPieceEntry> m_HighlightedPiece;
    engine::Ref<engine::Object> PlaceBtn;

    BuildingWheel() = default;
    BuildingWheel(const BuildingWheel& o);

    engine::Object* SelectionHighlight() const { return m_SelectionHighlight.get(); }
    float Distance() const { return m_Distance; }
    float Offset() const { return m_Offset; }
    float Spacing() const { return m_Spacing; }

    void SelectCategory(int index);
    void SelectPiece(int index);
    void CloseScroller();
    bool TryStart_SelectBuildable();
    bool TryStop_SelectBuildable();

    std::string SelectedCategoryName() const;
    std::string SelectedPieceName() const;

    void Start() override;
    void OnDestroy() override;

private:
    PlayerEventHandler* Hub() const;

    engine::Ref<PlayerEventHandler> m_Hub;
    engine::Ref<survival::InventoryControllerBase> m_Inventory;
    int m_StartDecider = 0, m_StopDecider = 0;
    engine::Connection m_StateListener;
};

}  // namespace castaway

/*
 * Runs the building wheel as a pair of deciders on the player's "select buildable" activity: the
 * start decider opens the window and locks the view, and the stop decider undoes both. Start
 * gathers the categories and connects to the player and the inventory, so the choices work only
 * after it. Choosing a category shows its pieces and previews the first; choosing a piece hands it
 * to the hub and then stops the activity. Closing goes through the hub as well, so the window and
 * the activity stay in step.
 */
#include "inventory/BuildingWheel.h"

#include <cmath>
#include <numbers>

#include "inventory/PlayerEventHandler.h"
#include "platform/engine/Engine.h"
#include "platform/survival/FrameworkHooks.h"

namespace castaway {

namespace {
const std::string kAllowsBuilding = "Allows Building";
// Categories 1 to 7 share the wheel with the close entry at 0.
constexpr int kLastCategory = 7;
}  // namespace

void BuildingWheel::Reflect(engine::TypeBuilder<BuildingWheel>& t) {
    t.Field("m_Window", &BuildingWheel::m_Window)
        .Field("m_SelectionHighlight", &BuildingWheel::m_SelectionHighlight)
        .Field("m_CategoryName", &BuildingWheel::m_CategoryName)
        .Field("m_PieceName", &BuildingWheel::m_PieceName)
        .Field("m_RefreshAudio", &BuildingWheel::m_RefreshAudio)
        .Field("m_Distance", &BuildingWheel::m_Distance)
        .Field("m_Offset", &BuildingWheel::m_Offset)
        .Field("m_Spacing", &BuildingWheel::m_Spacing)
        .Field("m_Categories", &BuildingWheel::m_Categories)
        .Field("m_SelectedCategory", &BuildingWheel::m_SelectedCategory)
        .Field("m_SelectedPiece", &BuildingWheel::m_SelectedPiece)
        .Field("m_HighlightedPiece", &BuildingWheel::m_HighlightedPiece)
        .Field("PlaceBtn", &BuildingWheel::PlaceBtn)
        .Op("SelectCategory", &BuildingWheel::SelectCategory)
        .Op("SelectPiece", &BuildingWheel::SelectPiece)
        .Op("CloseScroller", &BuildingWheel::CloseScroller)
        .Op("TryStart_SelectBuildable", &BuildingWheel::TryStart_SelectBuildable)
        .Op("TryStop_SelectBuildable", &BuildingWheel::TryStop_SelectBuildable)
        .Op("SelectionHighlight", &BuildingWheel::SelectionHighlight)
        .Op("Distance", &BuildingWheel::Distance)
        .Op("Offset", &BuildingWheel::Offset)
        .Op("Spacing", &BuildingWheel::Spacing)
        .Op("SelectedCategoryName", &BuildingWheel::SelectedCategoryName)
        .Op("SelectedPieceName", &BuildingWheel::SelectedPieceName);
}

// Only the set-up fields are copied. The categories, the choices, the hub and the decider ids stay
// at their defaults, because Start finds them anew for the copy; with copied ids, destroying the
// copy would remove the original's deciders.
BuildingWheel::BuildingWheel(const BuildingWheel& o)
    : engine::Component(o),
      m_Window(o.m_Window),
      m_SelectionHighlight(o.m_SelectionHighlight),
      m_CategoryName(o.m_CategoryName),
      m_PieceName(o.m_PieceName),
      m_RefreshAudio(o.m_RefreshAudio),
      m_Distance(o.m_Distance),
      m_Offset(o.m_Offset),
      m_Spacing(o.m_Spacing),
      PlaceBtn(o.PlaceBtn) {}

PlayerEventHandler* BuildingWheel::Hub() const { return m_Hub.get(); }

void BuildingWheel::Start() {
    // The list is a reflected field and may already hold entries, so it is emptied before the
    // search. The order in which categories are found becomes the index that SelectCategory takes.
    m_Categories.clear();
    std::vector<survival::BuildingCategory*> found;
    object().GetAllBelow<survival::BuildingCategory>(found, false);
    for (auto* c : found) m_Categories.emplace_back(c);

    PlayerEventHandler* hub = object().GetAbove<PlayerEventHandler>();
    if (!hub) hub = PlayerEventHandler::Find(engine());
    m_Hub = hub;
    if (hub) {
        engine::Ref<BuildingWheel> self(this);
        m_StartDecider =
            hub->SelectBuildable.AddStartDecider([self] { return self && self->TryStart_SelectBuildable(); });
        // The two deciders answer differently once the wheel is gone: a start is refused, but a
        // stop is allowed, so an activity already running can still end.
        m_StopDecider =
            hub->SelectBuildable.AddStopDecider([self] { return !self || self->TryStop_SelectBuildable(); });
    } else {
        engine().log.Error("BuildingWheel on '" + object().Path() + "': no player to build for");
    }

    // The inventory is optional. Without one, TryStart_SelectBuildable treats it as closed.
    if (survival::InventoryControllerBase* inventory = survival::InventoryControllerBase::Find(engine())) {
        m_Inventory = inventory;
        engine::Ref<BuildingWheel> self(this);
        // Any change that leaves the inventory in a state other than closed ends a running
        // selection. The stop goes through the hub, whose stop decider then closes the window.
        m_StateListener = inventory->State.Connect([self] {
            BuildingWheel* wheel = self.get();
            if (!wheel || !wheel->m_Inventory || wheel->m_Inventory->IsClosed()) return;
            if (PlayerEventHandler* h = wheel->Hub(); h && h->SelectBuildable.Active())
                h->SelectBuildable.TryStop();
        });
    }

    // Pieces are hidden up front because SelectCategory picks a first piece only for a category
    // whose pieces are not yet showing.
    for (auto& c : m_Categories)
        if (c) c->SetShowPieces(false);
    if (m_PieceName) m_PieceName->owner()->SwitchOn(false);
    // The wheel is closed until the player opens it.
    if (survival::GuiWindow* window = m_Window.get(); window && window->IsOpen()) window->Close();
}

// The hub and the inventory may outlive the wheel, so its deciders and its listener are taken off
// them here.
void BuildingWheel::OnDestroy() {
    if (PlayerEventHandler* hub = m_Hub.get()) {
        hub->SelectBuildable.Remove(m_StartDecider);
        hub->SelectBuildable.Remove(m_StopDecider);
    }
    m_StateListener.Disconnect();
}

// Decides whether building may start. The tests run in order and the first that fails raises its
// own message: inventory open, empty hand, then an item without the building property. Nothing is
// opened or locked until they have passed.
bool BuildingWheel::TryStart_SelectBuildable() {
    PlayerEventHandler* hub = Hub();
    if (!hub) return false;
    const bool inventoryClosed = !m_Inventory || m_Inventory->IsClosed();
    const survival::ItemRecord::Ptr& held = hub->EquippedItem.Get();
    auto& refused = survival::FrameworkHooks::Of(engine()).refused;
    // The comma runs Raise, drops its result and returns false.
    if (!inventoryClosed) return refused.Raise("close the inventory before building"), false;
    if (!held) return refused.Raise("take a building plan in hand to build"), false;
    if (!held->HasProperty(kAllowsBuilding))
        return refused.Raise("the " + held->Name() + " in hand does not build: take a building plan"), false;
    if (survival::GuiWindow* window = m_Window.get()) window->Open();
    hub->ViewLocked.Set(true);
    return true;
}

// Never refuses, so a stop is not held up by a missing window or hub. The view lock set at the
// start is released here.
bool BuildingWheel::TryStop_SelectBuildable() {
    if (survival::GuiWindow* window = m_Window.get()) window->Close();
    if (PlayerEventHandler* hub = Hub()) hub->ViewLocked.Set(false);
    return true;
}

// Shows one category, moves the highlight to it and previews its first piece. Index 0 is the close
// entry; an index outside the list, or one whose category is gone, only logs a warning and leaves
// the wheel as it was.
void BuildingWheel::SelectCategory(int index) {
    if (index == 0) {
        CloseScroller();
        return;
    }
    if (index < 0 || index >= static_cast<int>(m_Categories.size()) ||
        !m_Categories[static_cast<std::size_t>(index)]) {
        engine().log.Warning("The building wheel has no category " + std::to_string(index));
        return;
    }
    // The chosen category is hidden along with its neighbours. For indexes 1 to 7 the block at the
    // end therefore runs again, and picking the same category twice returns to its first piece.
    for (int i = 1; i <= kLastCategory && i < static_cast<int>(m_Categories.size()); ++i)
        if (survival::BuildingCategory* c = m_Categories[static_cast<std::size_t>(i)].get();
            c && c->ShowPieces())
            c->SetShowPieces(false);

    survival::BuildingCategory* category = m_Categories[static_cast<std::size_t>(index)].get();
    m_SelectedCategory = category;
    if (survival::GuiWindow* window = m_Window.get()) window->Refresh();
    if (survival::BuildingSoundPlayer* audio = m_RefreshAudio.get()) audio->Play();
    if (m_CategoryName) m_CategoryName->text = category->m_Name;

    if (engine::Object* highlight = m_SelectionHighlight.get()) {
        // The angle is counted from straight up, so sine gives x and cosine gives y. With offset
        // 0, spacing 45 and index 2, the angle is 90 degrees and the position is (211.7, 0, 0),
        // right of the centre.
        const float a = m_Offset + m_Spacing * static_cast<float>(index);
        const float rad = a * std::numbers::pi_v<float> / 180.0f;
        highlight->localPosition = engine::Vec3{std::sin(rad), std::cos(rad), 0} * m_Distance;
        // Clockwise as the player sees it: a negative turn about the axis into the screen.
        highlight->localRotation = engine::Quat::AngleAxis(-a, {0, 0, 1});
    }

    if (!category->ShowPieces()) {
        category->SetShowPieces(true);
        category->SelectFirst();
        // This is a preview only: m_SelectedPiece and the hub's selected buildable stay as they
        // were until SelectPiece is called.
        m_HighlightedPiece = category->HighlightedEntry();
        if (m_PieceName && m_HighlightedPiece) {
            m_PieceName->text = m_HighlightedPiece->m_Name;
            m_PieceName->owner()->SwitchOn(true);
        }
    }
}

// Needs a category chosen earlier and does nothing without one.
void BuildingWheel::SelectPiece(int index) {
    survival::BuildingCategory* category = m_SelectedCategory.get();
    if (!category) return;
    category->SelectAt(index);
    survival::BuildingPieceEntry* entry = category->HighlightedEntry();
    // No highlighted entry after SelectAt is taken as a bad index, and the earlier selected piece
    // is kept.
    if (!entry) {
        engine().log.Warning("The building category '" + category->m_Name + "' has no piece " +
                             std::to_string(index));
        return;
    }
    m_HighlightedPiece = entry;
    m_SelectedPiece = entry;
    // The label names the piece in hand, so a reopened wheel does not show the category's first.
    if (m_PieceName) m_PieceName->text = entry->m_Name;
    // The piece is set before the stop below, so whoever hears the activity end already finds the
    // new choice in the hub.
    if (PlayerEventHandler* hub = Hub()) hub->SelectedBuildable.Set(entry->Piece());
    if (PlaceBtn) PlaceBtn->SwitchOn(true);
    if (PlayerEventHandler* hub = Hub()) hub->SelectBuildable.TryStop();
}

// Leaves building altogether: unlike SelectPiece, it clears the player's buildable before stopping
// the activity, and hides the piece label and the place button.
void BuildingWheel::CloseScroller() {
    if (PlayerEventHandler* hub = Hub()) {
        hub->SelectedBuildable.Set(nullptr);
        hub->SelectBuildable.TryStop();
    }
    if (m_PieceName) m_PieceName->owner()->SwitchOn(false);
    if (PlaceBtn) PlaceBtn->SwitchOn(false);
}

std::string BuildingWheel::SelectedCategoryName() const {
    return m_SelectedCategory ? m_SelectedCategory->m_Name : std::string();
}

std::string BuildingWheel::SelectedPieceName() const {
    return m_SelectedPiece ? m_SelectedPiece->m_Name : std::string();
}

}  // namespace castaway

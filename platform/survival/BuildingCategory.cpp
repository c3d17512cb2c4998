/*
 * Shows, hides and highlights the piece entries below one category. The entries are looked up
 * afresh on each call instead of being cached, so changes in the hierarchy are picked up.
 * Selection runs through Highlight, which keeps at most one entry marked by this category.
 */
#include "platform/survival/BuildingCategory.h"

#include "platform/engine/Engine.h"
#include "platform/survival/BuildingPieceEntry.h"

namespace survival {

void BuildingCategory::Reflect(engine::TypeBuilder<BuildingCategory>& t) {
    t.Field("m_Name", &BuildingCategory::m_Name)
        .Field("m_PieceHolder", &BuildingCategory::m_PieceHolder)
        .Op("ShowPieces", &BuildingCategory::ShowPieces)
        .Op("SetShowPieces", &BuildingCategory::SetShowPieces)
        .Op("SelectFirst", &BuildingCategory::SelectFirst)
        .Op("SelectAt", &BuildingCategory::SelectAt)
        .Op("HighlightedName", &BuildingCategory::HighlightedName);
}

// The highlight is left out: it refers to an entry below the original, not to one below the copy.
BuildingCategory::BuildingCategory(const BuildingCategory& other)
    : engine::Component(other),
      m_Name(other.m_Name),
      m_PieceHolder(other.m_PieceHolder),
      m_ShowPieces(other.m_ShowPieces) {}

std::vector<BuildingPieceEntry*> BuildingCategory::Entries() const {
    std::vector<BuildingPieceEntry*> out;
    // Hidden entries must be included, or those switched off by SetShowPieces(false) could not be
    // found to switch on again.
    object().GetAllBelow<BuildingPieceEntry>(out, true);
    return out;
}

void BuildingCategory::SetShowPieces(bool show) {
    m_ShowPieces = show;
    // With a holder set, one switch covers the pieces and the entries' own switches stay
    // untouched.
    if (m_PieceHolder) {
        m_PieceHolder->SwitchOn(show);
        return;
    }
    for (BuildingPieceEntry* entry : Entries()) entry->owner()->SwitchOn(show);
}

void BuildingCategory::SelectFirst() {
    auto entries = Entries();
    Highlight(entries.empty() ? nullptr : entries.front());
}

void BuildingCategory::SelectAt(int index) {
    auto entries = Entries();
    Highlight(index >= 0 && index < static_cast<int>(entries.size())
                  ? entries[static_cast<std::size_t>(index)]
                  : nullptr);
}

std::string BuildingCategory::HighlightedName() const {
    return m_Highlighted ? m_Highlighted->m_Name : std::string();
}

// The old entry is unmarked first, so choosing the same entry again leaves it marked. Null just
// clears the highlight.
void BuildingCategory::Highlight(BuildingPieceEntry* entry) {
    if (BuildingPieceEntry* old = m_Highlighted.get()) old->SetHighlighted(false);
    m_Highlighted = entry;
    if (entry) entry->SetHighlighted(true);
}

}  // namespace survival

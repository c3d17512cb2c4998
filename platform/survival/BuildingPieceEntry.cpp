/*
 * Resolves a wheel entry to the building piece on its template.
 */
#include "platform/survival/BuildingPieceEntry.h"

#include "platform/engine/Engine.h"
#include "platform/survival/BuildingPiece.h"

namespace survival {

void BuildingPieceEntry::Reflect(engine::TypeBuilder<BuildingPieceEntry>& t) {
    t.Field("m_Name", &BuildingPieceEntry::m_Name)
        .Field("m_Piece", &BuildingPieceEntry::m_Piece)
        .Op("IsHighlighted", &BuildingPieceEntry::IsHighlighted);
}

BuildingPiece* BuildingPieceEntry::Piece() const {
    const engine::Object* tmpl = m_Piece.root.get();
    // An entry without a loaded template yields null quietly; a template lacking the component is
    // logged, as that is a content mistake. Callers have to handle null in both cases.
    if (!tmpl) return nullptr;
    auto* piece = tmpl->Get<BuildingPiece>();
    if (!piece)
        engine().log.Error("Piece entry '" + m_Name + "': template '" + m_Piece.name +
                           "' has no BuildingPiece");
    return piece;
}

}  // namespace survival

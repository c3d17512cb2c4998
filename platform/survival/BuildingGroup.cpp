/*
 * Takes pieces into a building and reports them to the scene's recorder. AddPiece settles parent,
 * group and preview state before the recorder hears of the piece, so it is told about a finished
 * member.
 */
#include "platform/survival/BuildingGroup.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/survival/BuildingPiece.h"
#include "platform/survival/BuildingRecorder.h"

namespace survival {

void BuildingGroup::Reflect(engine::TypeBuilder<BuildingGroup>& t) {
    t.Op("PieceCount", &BuildingGroup::PieceCount);
}

BuildingRecorder* BuildingGroup::Recorder() const { return m_Recorder.get(); }

void BuildingGroup::OnEnable() { m_Recorder = engine().FindOfType<BuildingRecorder>(); }

void BuildingGroup::OnDisable() { m_Recorder = nullptr; }

// Destroyed pieces keep their slot as a null reference, so the list's size can exceed this count.
int BuildingGroup::PieceCount() const {
    return static_cast<int>(
        std::count_if(m_Pieces.begin(), m_Pieces.end(), [](const auto& p) { return bool(p); }));
}

void BuildingGroup::AddPiece(BuildingPiece* piece) {
    if (!piece) return;
    if (piece->owner()->parent() != owner()) piece->owner()->SetParent(owner(), true);
    piece->SetBuilding(this);
    piece->SetPreview(false);
    // A piece added again keeps its first position and gets no second slot, though the recorder is
    // still called.
    if (std::find(m_Pieces.begin(), m_Pieces.end(), piece) == m_Pieces.end()) m_Pieces.emplace_back(piece);
    // A recorder that came into the scene after the group was switched on still hears of it.
    if (!m_Recorder && isOnAndEnabled()) m_Recorder = engine().FindOfType<BuildingRecorder>();
    if (m_Recorder) m_Recorder->SaveItemInList(piece->owner());
}

}  // namespace survival

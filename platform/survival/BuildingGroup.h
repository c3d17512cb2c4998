#pragma once

#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"

namespace survival {

class BuildingPiece;
class BuildingRecorder;

// One connected building: the pieces placed together, kept as children of the group's object in
// the order they were added. Every piece it takes in is reported to the scene's recorder.
class BuildingGroup : public engine::Component {
public:
    static constexpr std::string_view TypeName = "BuildingGroup";
    static void Reflect(engine::TypeBuilder<BuildingGroup>& t);

    BuildingGroup() = default;
    // A copy starts empty: the pieces belong to the original.
    BuildingGroup(const BuildingGroup& other) : engine::Component(other) {}

    // Puts the piece under the group's object (keeping its world placement), makes this its
    // group and reports it to the recorder.
    void AddPiece(BuildingPiece* piece);
    // Pieces in the order they were added; destroyed ones read null.
    const std::vector<engine::Ref<BuildingPiece>>& Pieces() const { return m_Pieces; }
    int PieceCount() const;  // pieces that still exist
    BuildingRecorder* Recorder() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<engine::Ref<BuildingPiece>> m_Pieces;
    engine::Ref<BuildingRecorder> m_Recorder;  // held while the group is active
};

}  // namespace survival

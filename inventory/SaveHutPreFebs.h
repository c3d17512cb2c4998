#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldCodec.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Registry.h"
#include "platform/survival/BuildingRecorder.h"

namespace castaway {

// Records every placed building piece by its type name, writes where each one stands to the
// preference store at once, and rebuilds them all when the island starts again.
class SaveHutPreFebs : public survival::BuildingRecorder {
public:
    static constexpr std::string_view TypeName = "SaveHutPreFebs";
    static void Reflect(engine::TypeBuilder<SaveHutPreFebs>& t);

    using PieceList = std::vector<engine::Ref<engine::Object>>;

    PieceList m_Door_Wood;
    PieceList m_Doorway_Wood;
    PieceList m_Floor_Wood;
    PieceList m_LShapedStairs_Wood;
    PieceList m_Ladder_Wood;
    PieceList m_Pillar_Wood;
    PieceList m_Platform_Wood;
    PieceList m_Purlin_Wood;
    PieceList m_Roof_Metal;
    PieceList m_Stairs_Wood;
    PieceList m_Wall_Wood;
    PieceList m_Window_Frame_Wood;
    PieceList m_Window_Wood;
    PieceList m_CampFire;
    PieceList m_Building;
    PieceList m_SleepingBag;
    PieceList m_Ference;
    std::vector<engine::Prefab> preFebs;  // templates the saved pieces are rebuilt from
    std::vector<std::string> fileName;    // for each template, the type name its pieces carry
    engine::Ref<engine::Object> newBuilding;

    // Each list with the type name of the pieces it keeps, in saving order.
    struct ListKind {
        PieceList SaveHutPreFebs::*list;
        std::string_view typeName;
    };
    static const std::vector<ListKind>& Kinds();

    void SaveItemInList(engine::Object* piece) override;
    // Writes every list that holds at least one piece.
    void SaveAllLists();
    void SaveList(const PieceList& list, std::string_view typeName);
    // Rebuilds the saved pieces into a new building group; does nothing unless "isHouseBuild" is 1.
    void LoadBuildings();

    void Start() override;
};

}  // namespace castaway

#include "inventory/SaveHutPreFebs.h"

#include "platform/engine/Engine.h"
#include "platform/survival/BuildingGroup.h"
#include "platform/survival/BuildingPiece.h"

namespace castaway {

namespace {
const std::string kHouseBuild = "isHouseBuild";

std::string IndexedKey(std::string_view what, std::size_t index, std::string_view typeName) {
    return std::string(what) + std::to_string(index) + std::string(typeName);
}
}  // namespace

const std::vector<SaveHutPreFebs::ListKind>& SaveHutPreFebs::Kinds() {
    static const std::vector<ListKind> kinds = {
        {&SaveHutPreFebs::m_Door_Wood, "Door_Wood(Clone)"},
        {&SaveHutPreFebs::m_Doorway_Wood, "Doorway_Wood(Clone)"},
        {&SaveHutPreFebs::m_Floor_Wood, "Floor_Wood(Clone)"},
        {&SaveHutPreFebs::m_LShapedStairs_Wood, "L Shaped Stairs_Wood(Clone)"},
        {&SaveHutPreFebs::m_Ladder_Wood, "Ladder_Wood(Clone)"},
        {&SaveHutPreFebs::m_Pillar_Wood, "Pillar_Wood(Clone)"},
        {&SaveHutPreFebs::m_Platform_Wood, "Platform_Wood(Clone)"},
        {&SaveHutPreFebs::m_Purlin_Wood, "Purlin_Wood(Clone)"},
        {&SaveHutPreFebs::m_Roof_Metal, "Roof_Metal(Clone)"},
        {&SaveHutPreFebs::m_Stairs_Wood, "Stairs_Wood(Clone)"},
        {&SaveHutPreFebs::m_Wall_Wood, "Wall_Wood(Clone)"},
        {&SaveHutPreFebs::m_Window_Frame_Wood, "Window Frame_Wood(Clone)"},
        {&SaveHutPreFebs::m_Window_Wood, "Window_Wood(Clone)"},
        {&SaveHutPreFebs::m_CampFire, "Campfire(Clone)(Clone)"},
        {&SaveHutPreFebs::m_Building, "Building(Clone)(Clone)"},
        {&SaveHutPreFebs::m_SleepingBag, "Sleeping Bag(Clone)(Clone)"},
        {&SaveHutPreFebs::m_Ference, "Furnace(Clone)(Clone)"},
    };
    return kinds;
}

void SaveHutPreFebs::Reflect(engine::TypeBuilder<SaveHutPreFebs>& t) {
    t.Field("m_Door_Wood", &SaveHutPreFebs::m_Door_Wood)
        .Field("m_Doorway_Wood", &SaveHutPreFebs::m_Doorway_Wood)
        .Field("m_Floor_Wood", &SaveHutPreFebs::m_Floor_Wood)
        .Field("m_LShapedStairs_Wood", &SaveHutPreFebs::m_LShapedStairs_Wood)
        .Field("m_Ladder_Wood", &SaveHutPreFebs::m_Ladder_Wood)
        .Field("m_Pillar_Wood", &SaveHutPreFebs::m_Pillar_Wood)
        .Field("m_Platform_Wood", &SaveHutPreFebs::m_Platform_Wood)
        .Field("m_Purlin_Wood", &SaveHutPreFebs::m_Purlin_Wood)
        .Field("m_Roof_Metal", &SaveHutPreFebs::m_Roof_Metal)
        .Field("m_Stairs_Wood", &SaveHutPreFebs::m_Stairs_Wood)
        .Field("m_Wall_Wood", &SaveHutPreFebs::m_Wall_Wood)
        .Field("m_Window_Frame_Wood", &SaveHutPreFebs::m_Window_Frame_Wood)
        .Field("m_Window_Wood", &SaveHutPreFebs::m_Window_Wood)
        .Field("m_CampFire", &SaveHutPreFebs::m_CampFire)
        .Field("m_Building", &SaveHutPreFebs::m_Building)
        .Field("m_SleepingBag", &SaveHutPreFebs::m_SleepingBag)
        .Field("m_Ference", &SaveHutPreFebs::m_Ference)
        .Field("preFebs", &SaveHutPreFebs::preFebs)
        .Field("fileName", &SaveHutPreFebs::fileName)
        .Field("newBuilding", &SaveHutPreFebs::newBuilding)
        .Op("SaveItemInList", &SaveHutPreFebs::SaveItemInList)
        .Op("SaveAllLists", &SaveHutPreFebs::SaveAllLists);
}

void SaveHutPreFebs::SaveItemInList(engine::Object* piece) {
    if (piece) {
        for (const ListKind& kind : Kinds())
            if (piece->name == kind.typeName) {
                (this->*kind.list).emplace_back(piece);
                break;
            }
    }
    SaveAllLists();
}

void SaveHutPreFebs::SaveAllLists() {
    for (const ListKind& kind : Kinds()) {
        const PieceList& list = this->*kind.list;
        if (!list.empty()) SaveList(list, kind.typeName);
    }
}

void SaveHutPreFebs::SaveList(const PieceList& list, std::string_view typeName) {
    auto& prefs = engine().prefs();
    prefs.SetInt(kHouseBuild, 1);
    prefs.SetInt("Count" + std::string(typeName), static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) {
        // A destroyed piece keeps the place it was last saved at.
        const engine::Object* piece = list[i].get();
        if (!piece) continue;
        const engine::Vec3 p = piece->Position();
        prefs.SetFloat(IndexedKey("positionx", i, typeName), p.x);
        prefs.SetFloat(IndexedKey("positiony", i, typeName), p.y);
        prefs.SetFloat(IndexedKey("positionz", i, typeName), p.z);
        prefs.SetFloat(IndexedKey("rotationy", i, typeName),
                       survival::NormalizeHeading(piece->EulerAngles().y));
    }
}

void SaveHutPreFebs::Start() { LoadBuildings(); }

void SaveHutPreFebs::LoadBuildings() {
    auto& prefs = engine().prefs();
    if (prefs.GetInt(kHouseBuild, 0) != 1) return;
    engine::Object* group = engine().CreateObject("Building");
    auto* building = group->Add<survival::BuildingGroup>();
    newBuilding = group;
    for (std::size_t k = 0; k < preFebs.size(); ++k) {
        if (k >= fileName.size()) {
            engine().log.Error("SaveHutPreFebs on '" + owner()->Path() + "': template " + std::to_string(k) +
                               " has no file name; its pieces are not rebuilt");
            break;
        }
        const engine::Object* tmpl = preFebs[k].root.get();
        const std::string& typeName = fileName[k];
        const int count = prefs.GetInt("Count" + typeName, 0);
        if (count > 0 && !tmpl) {
            engine().log.Error("SaveHutPreFebs on '" + owner()->Path() + "': template " + std::to_string(k) +
                               " is missing; " + std::to_string(count) + " saved " + typeName +
                               " not rebuilt");
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const auto index = static_cast<std::size_t>(i);
            engine::Object* copy = engine().Clone(*tmpl);
            if (!copy) continue;
            copy->SetPosition({prefs.GetFloat(IndexedKey("positionx", index, typeName), 0),
                               prefs.GetFloat(IndexedKey("positiony", index, typeName), 0),
                               prefs.GetFloat(IndexedKey("positionz", index, typeName), 0)});
            copy->SetRotation(
                engine::Quat::Euler(0, prefs.GetFloat(IndexedKey("rotationy", index, typeName), 0), 0));
            auto* piece = copy->Get<survival::BuildingPiece>();
            if (!piece) {
                engine().log.Error("'" + tmpl->name + "' has no BuildingPiece; saved " + typeName +
                                   " not rebuilt");
                engine().Destroy(copy);
                break;
            }
            copy->SetParent(group, true);
            piece->SetBuilding(building);
            building->AddPiece(piece);
            std::vector<survival::BuildingHit> supports;
            if (piece->HasSupport(supports) && supports.front().piece)
                piece->SetAttachedTo(supports.front().piece);
        }
    }
}

}  // namespace castaway

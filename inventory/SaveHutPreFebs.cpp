/*
 * Keeps placed building pieces in one list per type and mirrors their poses to the preference
 * store. SaveItemInList files a piece by its object name and then rewrites the non-empty lists,
 * while Start goes the other way and clones templates at the stored poses. The type name links
 * both directions: Kinds supplies it for saving and fileName for loading, so the two have to spell
 * it alike.
 */
#include "inventory/SaveHutPreFebs.h"

#include <optional>

#include "platform/engine/Engine.h"
#include "platform/survival/BuildingGroup.h"
#include "platform/survival/BuildingPiece.h"
#include "shell/state/PrefsManager.h"
#include "shell/state/SavedBuildings.h"

namespace castaway {

// Pairs a pointer to a list member with the exact object name of its pieces, so saving can loop
// over the lists instead of naming each one. The "(Clone)" endings, doubled for some types, are
// part of the name that is compared. m_Ference takes the pieces named "Furnace(Clone)(Clone)".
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

// A piece named "Wall_Wood(Clone)" goes into m_Wall_Wood. A name that is not in Kinds is not
// recorded, and a null piece adds nothing; in both cases the lists are still written again.
void SaveHutPreFebs::SaveItemInList(engine::Object* piece) {
    if (piece) {
        for (const ListKind& kind : Kinds())
            if (piece->name == kind.typeName) {
                (this->*kind.list).emplace_back(piece);
                break;
            }
    }
    // Writes the pieces recorded earlier as well, so those that have moved since are stored at
    // their present place.
    SaveAllLists();
}

void SaveHutPreFebs::SaveAllLists() {
    for (const ListKind& kind : Kinds()) {
        const PieceList& list = this->*kind.list;
        if (!list.empty()) SaveList(list, kind.typeName);
    }
}

void SaveHutPreFebs::SaveList(const PieceList& list, std::string_view typeName) {
    // Entry i belongs to list entry i. A destroyed piece leaves an empty entry instead of being
    // skipped, since skipping would shift the later pieces to other positions. With the second of
    // three pieces gone, the result is pose, empty, pose.
    std::vector<std::optional<SavedBuildings::Pose>> poses;
    poses.reserve(list.size());
    for (const auto& ref : list) {
        // A destroyed piece keeps the place it was last saved at.
        const engine::Object* piece = ref.get();
        if (piece)
            poses.push_back(
                SavedBuildings::Pose{piece->Position(), survival::NormalizeHeading(piece->EulerAngles().y)});
        else
            poses.push_back(std::nullopt);
    }
    SavedBuildings::Write(PrefsManager::Store(engine()), typeName, poses);
}

void SaveHutPreFebs::Start() { LoadBuildings(); }

void SaveHutPreFebs::LoadBuildings() {
    const auto& prefs = PrefsManager::Store(engine());
    // Checked before the group is created, so a game without saved buildings gets no empty
    // "Building" object.
    if (!SavedBuildings::Built(prefs)) return;
    engine::Object* group = engine().CreateObject("Building");
    auto* building = group->Add<survival::BuildingGroup>();
    newBuilding = group;
    // preFebs and fileName are matched by index and must be kept in the same order. With 3
    // templates and 2 names, the first two are rebuilt and the third ends the loop with an error.
    for (std::size_t k = 0; k < preFebs.size(); ++k) {
        if (k >= fileName.size()) {
            engine().log.Error("SaveHutPreFebs on '" + owner()->Path() + "': template " + std::to_string(k) +
                               " has no file name; its pieces are not rebuilt");
            break;
        }
        const engine::Object* tmpl = preFebs[k].root.get();
        const std::string& typeName = fileName[k];
        const std::vector<SavedBuildings::Pose> saved = SavedBuildings::Read(prefs, typeName);
        // A missing template matters only when there are poses for it. Without poses the loop
        // below does not run, so the null template is never dereferenced.
        if (!saved.empty() && !tmpl) {
            engine().log.Error("SaveHutPreFebs on '" + owner()->Path() + "': template " + std::to_string(k) +
                               " is missing; " + std::to_string(saved.size()) + " saved " + typeName +
                               " not rebuilt");
            // Only this type is lost; the later templates are still rebuilt.
            continue;
        }
        for (const SavedBuildings::Pose& pose : saved) {
            engine::Object* copy = engine().Clone(*tmpl);
            if (!copy) continue;
            copy->SetPosition(pose.position);
            // Pitch and roll come back as 0.
            copy->SetRotation(engine::Quat::Euler(0, pose.heading, 0));
            auto* piece = copy->Get<survival::BuildingPiece>();
            if (!piece) {
                engine().log.Error("'" + tmpl->name + "' has no BuildingPiece; saved " + typeName +
                                   " not rebuilt");
                engine().Destroy(copy);
                // Further copies of the same template would lack the component too, so the
                // remaining poses of this type are given up after one error.
                break;
            }
            copy->SetParent(group, true);
            // The link is made in both directions: the piece learns its building and the building
            // lists the piece.
            piece->SetBuilding(building);
            building->AddPiece(piece);
            // Looked up after the copy has its pose and its building. The first support found
            // becomes the piece it is attached to; when that entry has no piece, no attachment is
            // set.
            std::vector<survival::BuildingHit> supports;
            if (piece->HasSupport(supports) && supports.front().piece)
                piece->SetAttachedTo(supports.front().piece);
        }
    }
}

}  // namespace castaway

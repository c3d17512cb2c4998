/*
 * Saves and reloads the poses of placed pieces as numbered floats, one group per type name. Writer
 * and reader build their keys with the same helpers, so the x of piece 2 of "Floor_Wood(Clone)" is
 * under "positionx2Floor_Wood(Clone)". The stored count alone decides how far the reader goes, so
 * floats left above it by a longer earlier save stay unread.
 */
#include "shell/state/SavedBuildings.h"

#include <string>

#include "shell/state/SavedLayout.h"

namespace castaway {

namespace {
std::string CountKey(std::string_view typeName) {
    return std::string(SavedBuildings::kCountKey) + std::string(typeName);
}
}  // namespace

void SavedBuildings::Write(engine::PrefStore& prefs, std::string_view typeName,
                           const std::vector<std::optional<Pose>>& pieces) {
    prefs.SetInt(kBuiltKey, 1);
    prefs.SetInt(CountKey(typeName), static_cast<int>(pieces.size()));
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        // Skipping must not close the gap: for {A, none, C} the count is 3, indexes 0 and 2 are
        // rewritten, and index 1 keeps its old floats.
        if (!pieces[i]) continue;
        const auto n = static_cast<long long>(i);
        prefs.SetFloat(saved::Numbered(kXKey, n, typeName), pieces[i]->position.x);
        prefs.SetFloat(saved::Numbered(kYKey, n, typeName), pieces[i]->position.y);
        prefs.SetFloat(saved::Numbered(kZKey, n, typeName), pieces[i]->position.z);
        prefs.SetFloat(saved::Numbered(kHeadingKey, n, typeName), pieces[i]->heading);
    }
}

bool SavedBuildings::Built(const engine::PrefStore& prefs) { return prefs.GetInt(kBuiltKey, 0) == 1; }

std::vector<SavedBuildings::Pose> SavedBuildings::Read(const engine::PrefStore& prefs,
                                                       std::string_view typeName) {
    std::vector<Pose> pieces;
    const int count = saved::SavedCount(prefs, CountKey(typeName));
    for (int i = 0; i < count; ++i)
        pieces.push_back({{prefs.GetFloat(saved::Numbered(kXKey, i, typeName), 0),
                           prefs.GetFloat(saved::Numbered(kYKey, i, typeName), 0),
                           prefs.GetFloat(saved::Numbered(kZKey, i, typeName), 0)},
                          prefs.GetFloat(saved::Numbered(kHeadingKey, i, typeName), 0)});
    return pieces;
}

}  // namespace castaway

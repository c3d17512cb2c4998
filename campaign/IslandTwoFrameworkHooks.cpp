/*
 * Counts the oil cans picked up on the second island in a pref and, from the fifth on, sets the
 * island's step to 9 and tells its director; other pickups are ignored.
 */
#include "campaign/IslandTwoFrameworkHooks.h"

#include "campaign/ManagerIsland2.h"
#include "platform/survival/FrameworkHooks.h"
#include "platform/survival/ItemPickup.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

using Key = Constants::Key;

IslandTwoFrameworkHooks::IslandTwoFrameworkHooks(engine::Engine& engine) : engine_(engine) {
    pickupListener_ = survival::FrameworkHooks::Of(engine).pickupUsed.Connect(
        [this](engine::Object& pickup, const std::string&) {
            auto* item = pickup.Get<survival::ItemPickup>();
            if (!item || item->m_ItemName != "Oil Cans") return;
            // With 4 stored, the next can gives 5 and reaches the goal. The step is written before
            // the director is called, so it is stored even without one.
            const int count = PrefsManager::GetValueFromPref(Key::OilCansCount) + 1;
            PrefsManager::SetValueToPref(Key::OilCansCount, count);
            if (count >= 5) {
                PrefsManager::SetValueToPref(Key::CurrentLevelIsland_2, 9);
                if (ManagerIsland2* director = ManagerIsland2::Instance(engine_))
                    director->CollectOilCansObjective();
            }
            // The can goes whether or not the bag had room for it.
            engine_.Destroy(&pickup);
        });
}

IslandTwoFrameworkHooks::~IslandTwoFrameworkHooks() = default;

}  // namespace castaway

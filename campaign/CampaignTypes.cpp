/*
 * Hands the campaign's component classes to the engine's type registry, one Add call for each
 * class. The list serves both islands: GameManager and ManagerIsland2, the two directors, go in
 * side by side with the zones, cut scene pieces and typed texts.
 */
#include "campaign/CampaignTypes.h"

#include "campaign/BeesDamageZone.h"
#include "campaign/BeesPuzzle.h"
#include "campaign/BigFootCamera.h"
#include "campaign/BoatSailing.h"
#include "campaign/BoatTypeWrite.h"
#include "campaign/CampaignLootBox.h"
#include "campaign/CatchMachanic.h"
#include "campaign/CompFireTrigger.h"
#include "campaign/EntityDeathRecord.h"
#include "campaign/GameManager.h"
#include "campaign/HutBuildingTrigger.h"
#include "campaign/MachnicnAITrigger.h"
#include "campaign/ManagerIsland2.h"
#include "campaign/MasterBaseTriger.h"
#include "campaign/MechanicTypeWrite.h"
#include "campaign/MessagePopUp.h"
#include "campaign/PopUpHandler.h"
#include "campaign/RaftTrigger.h"
#include "campaign/ShowPopUpOnTrigger.h"
#include "campaign/TalkWithMachanic.h"
#include "campaign/ToturialTrigger.h"
#include "campaign/TriggerHandler.h"
#include "campaign/TyperWriter.h"
#include "campaign/UICharacter.h"
#include "campaign/cameraAnimator.h"
#include "campaign/levelUpGrade.h"
#include "platform/engine/Registry.h"

namespace castaway {

// Add receives the class as a template argument and nothing else, so what the registry learns
// about a component must come from the class itself, such as its TypeName and Reflect. A new
// component therefore needs its header included above as well as a line here. The registry belongs
// to the caller, and nothing here keeps a reference to it.
void RegisterCampaignTypes(engine::TypeRegistry& registry) {
    registry.Add<GameManager>();
    registry.Add<PopUpHandler>();
    registry.Add<CampaignLootBox>();
    registry.Add<CompFireTrigger>();
    registry.Add<HutBuildingTrigger>();
    registry.Add<RaftTrigger>();
    registry.Add<ShowPopUpOnTrigger>();
    registry.Add<ToturialTrigger>();
    registry.Add<BeesPuzzle>();
    registry.Add<BeesDamageZone>();
    registry.Add<UICharacter>();
    registry.Add<cameraAnimator>();
    registry.Add<BigFootCamera>();
    registry.Add<ManagerIsland2>();
    registry.Add<levelUpGrade>();
    registry.Add<EntityDeathRecord>();
    registry.Add<TriggerHandler>();
    registry.Add<MasterBaseTriger>();
    registry.Add<CatchMachanic>();
    registry.Add<MachnicnAITrigger>();
    registry.Add<TalkWithMachanic>();
    registry.Add<MessagePopUp>();
    registry.Add<TyperWriter>();
    registry.Add<MechanicTypeWrite>();
    registry.Add<BoatTypeWrite>();
    registry.Add<BoatSailing>();
}

}  // namespace castaway

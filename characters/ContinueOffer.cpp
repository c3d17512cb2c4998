/*
 * Passes the two button operations on to the scene's PlayerDeathHandler, which is looked up at
 * each press; with no handler, a press does nothing.
 */
#include "characters/ContinueOffer.h"

#include "characters/PlayerDeathHandler.h"
#include "platform/engine/Engine.h"

namespace castaway {

void ContinueOffer::Reflect(engine::TypeBuilder<ContinueOffer>& t) {
    t.Field("m_Panel", &ContinueOffer::m_Panel)
        .Field("m_TimerText", &ContinueOffer::m_TimerText)
        .Op("OnContinue", &ContinueOffer::OnContinue)
        .Op("NoThanks", &ContinueOffer::NoThanks);
}

void ContinueOffer::OnContinue() {
    if (PlayerDeathHandler* h = PlayerDeathHandler::Instance(engine())) h->OnContinue();
}

void ContinueOffer::NoThanks() {
    if (PlayerDeathHandler* h = PlayerDeathHandler::Instance(engine())) h->NoThanks();
}

}  // namespace castaway

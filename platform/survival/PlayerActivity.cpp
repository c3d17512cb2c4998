/*
 * Guards an on/off state with two lists of deciding functions and signals each switch; the Try
 * methods ask first, then share the Force methods' path.
 */
#include "platform/survival/PlayerActivity.h"

namespace survival {

bool PlayerActivity::AllAgree(const std::vector<std::pair<int, Decider>>& deciders) {
    // Iterating over a copy lets a decider add or remove deciders while being asked.
    auto snapshot = deciders;
    for (auto& [id, decider] : snapshot)
        if (!decider()) return false;
    return true;
}

bool PlayerActivity::TryStart() {
    if (active_ || !AllAgree(startDeciders_)) return false;
    ForceStart();
    return true;
}

bool PlayerActivity::TryStop() {
    if (!active_ || !AllAgree(stopDeciders_)) return false;
    ForceStop();
    return true;
}

void PlayerActivity::ForceStart() {
    // Set before the signal, so listeners already see the activity as active.
    active_ = true;
    started.Raise();
}

void PlayerActivity::ForceStop() {
    active_ = false;
    stopped.Raise();
}

int PlayerActivity::AddStartDecider(Decider decider) {
    startDeciders_.emplace_back(nextId_, std::move(decider));
    // Both lists share one counter, so an id names a single decider.
    return nextId_++;
}

int PlayerActivity::AddStopDecider(Decider decider) {
    stopDeciders_.emplace_back(nextId_, std::move(decider));
    return nextId_++;
}

void PlayerActivity::Remove(int id) {
    auto byId = [id](const auto& e) { return e.first == id; };
    std::erase_if(startDeciders_, byId);
    std::erase_if(stopDeciders_, byId);
}

}  // namespace survival

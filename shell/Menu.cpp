/*
 * Drives the main menu from stored progress: Awake turns the island and step keys into a
 * percentage, and the buttons continue, restart, open links or quit. Island_1_Completed picks the
 * island both for the percentage and for ContinueGame, so the two agree. A restart requested
 * through CheckToResetGame either begins at once or opens the confirmation popup.
 */
#include "shell/Menu.h"

#include <array>
#include <span>

#include "platform/engine/Engine.h"
#include "shell/state/AdsService.h"
#include "shell/state/Constants.h"
#include "shell/state/PrefsManager.h"

namespace castaway {

namespace {
using Key = Constants::Key;

// Percent reached at each step of each island, from step 1 on; other steps count as "0".
constexpr std::array<std::string_view, 7> kIsland1Progress{"5", "13", "20", "25", "36", "42", "50"};
constexpr std::array<std::string_view, 8> kIsland2Progress{"58", "67", "75", "80", "87", "92", "95", "98"};

// Steps count from 1 and the table from 0: step 3 of the first island reads index 2 and gives
// "20", while steps 0 and 8 fall outside its seven entries and give "0".
std::string ProgressAt(std::span<const std::string_view> table, int step) {
    if (step < 1 || step > static_cast<int>(table.size())) return "0";
    return std::string(table[static_cast<std::size_t>(step - 1)]);
}
}  // namespace

void Menu::Reflect(engine::TypeBuilder<Menu>& t) {
    t.Field("LoadingPanel", &Menu::LoadingPanel)
        .Field("newGamePopUp", &Menu::newGamePopUp)
        .Field("ContinueBTN", &Menu::ContinueBTN)
        .Field("gameprogress", &Menu::gameprogress)
        .Op("CalCulateGameProgress", &Menu::CalCulateGameProgress)
        .Op("ContinueGame", &Menu::ContinueGame)
        .Op("CheckToResetGame", &Menu::CheckToResetGame)
        .Op("StartNewGame", &Menu::StartNewGame)
        .Op("OpenLink", &Menu::OpenLink)
        .Op("ExitPopUp", &Menu::ExitPopUp)
        .Op("ExitGame", &Menu::ExitGame);
}

void Menu::Awake() {
    std::string progress = CalCulateGameProgress();
    if (gameprogress)
        gameprogress->text = progress + "%";
    else
        engine().log.Error("Menu on '" + owner()->Path() + "': gameprogress is not set");
    // Compares the bare number, without the percent sign added for the label. With no progress
    // keys stored, the step reads as 0 and the continue button is hidden.
    if (progress == "0") {
        if (ContinueBTN)
            ContinueBTN->SwitchOn(false);
        else
            engine().log.Error("Menu on '" + owner()->Path() + "': ContinueBTN is not set");
    }
}

std::string Menu::CalCulateGameProgress() const {
    auto& prefs = PrefsManager::Store(engine());
    if (prefs.GetInt(Key::Island_1_Completed, 0) != 0)
        return ProgressAt(kIsland2Progress, prefs.GetInt(Key::CurrentLevelIsland_2, 0));
    return ProgressAt(kIsland1Progress, prefs.GetInt(Key::CurrentLevel, 0));
}

void Menu::ContinueGame() {
    if (!HasLoadingPanel()) return;
    bool secondIsland = PrefsManager::Store(engine()).GetInt(Key::Island_1_Completed, 0) != 0;
    LoadingPanel->LoadLevel(secondIsland ? "island-2" : "island-1", 0);
}

void Menu::CheckToResetGame() {
    auto& prefs = PrefsManager::Store(engine());
    bool nothingStarted =
        prefs.GetInt(Key::CurrentLevel, 0) <= 0 && prefs.GetInt(Key::CurrentLevelIsland_2, 0) <= 0;
    // With both level keys at 0 or below there is nothing to lose, and a completed game also
    // restarts without asking. CurrentLevel 2 in an uncompleted game opens the popup instead.
    if (nothingStarted || prefs.GetInt(Key::isGameCompleted, 0) != 0) {
        StartNewGame();
        return;
    }
    if (newGamePopUp)
        newGamePopUp->SwitchOn(true);
    else
        engine().log.Error("Menu on '" + owner()->Path() + "': newGamePopUp is not set");
}

void Menu::StartNewGame() {
    // Must come before the load, so that the island does not start from the earlier game's
    // preferences.
    Constants::DeletePrefs();
    if (HasLoadingPanel()) LoadingPanel->LoadLevel("island-1", 0);
}

void Menu::OpenLink(const std::string& url) {
    // Announced before the address opens, so that the service can tell the coming resume from an
    // ordinary one. Without a service the link still opens.
    if (AdsService* ads = AdsService::Find(engine())) ads->MarkShowingAd();
    engine().app.OpenURL(url);
}

void Menu::ExitPopUp() {}

void Menu::ExitGame() { engine().app.Quit(); }

// Logs the missing reference itself, so callers only need to skip the load on false.
bool Menu::HasLoadingPanel() {
    if (LoadingPanel) return true;
    engine().log.Error("Menu on '" + owner()->Path() + "': LoadingPanel is not set");
    return false;
}

}  // namespace castaway

#pragma once

#include <array>
#include <string>
#include <string_view>

namespace castaway {

// Names of the saved state and the small helpers built on it.
class Constants {
public:
    // Build indexes of the fixed scenes; the islands are loaded by name.
    enum class Scene { Splash = 0, MainMenu = 1, Gameplay = 2 };

    // Experience needed for each player level.
    static constexpr std::array<int, 12> playerLevelExperience{0,    10,   110,   310,   500,   1000,
                                                               2000, 5000, 10000, 15000, 20000, 5000000};
    static constexpr std::string_view levelPref = "Level";      // + level number: 1 when unlocked
    static constexpr std::string_view levelStarPrefs = "star";  // + level number: stars earned
    static constexpr int totalStars = 3;
    static constexpr int isSound = 1;  // what "Sound" reads as before anyone chose

    // Every key of the preference store, spelled exactly as stored (keys are case-sensitive,
    // misspellings included: saved games depend on them).
    struct Key {
        // first island: campaign and tutorial
        static constexpr std::string_view CurrentLevel = "CurrentLevel";
        static constexpr std::string_view ToturialLevel = "ToturialLevel";
        static constexpr std::string_view isToturialPoPUpStarted = "isToturialPoPUpStarted";
        static constexpr std::string_view isToturialCompleted = "isToturialCompleted";
        static constexpr std::string_view isTochToturialCompleted = "isTochToturialCompleted";
        static constexpr std::string_view isCollectLootCompleted = "isCollectLootCompleted";
        static constexpr std::string_view isLootBoxUsed = "isLootBoxUsed";
        static constexpr std::string_view isHealingTreeUsed = "isHealingTreeUsed";
        static constexpr std::string_view isInventoryToolsSelected = "isInventoryToolsSelected";
        static constexpr std::string_view isAllSelectedTut = "isAllSelectedTut";
        static constexpr std::string_view isRecipeSloteSelected = "isRecipeSloteSelected";
        static constexpr std::string_view isCampfireSelectedTut = "isCampfireSelectedTut";
        static constexpr std::string_view isStoneHatchetDragedToHotBar = "isStoneHatchetDragedToHotBar";
        static constexpr std::string_view healingPlantIndicator = "healingPlantIndicator";
        static constexpr std::string_view TreeCraftIndicator = "TreeCraftIndicator";
        static constexpr std::string_view rockindicator = "rockindicator";
        static constexpr std::string_view isCampFirePlaced = "isCampFirePlaced";
        static constexpr std::string_view CampFireBurning = "CampFireBurning";
        static constexpr std::string_view HutPlacingPosition = "HutPlacingPosition";
        static constexpr std::string_view isBuildingPlaced = "isBuildingPlaced";
        static constexpr std::string_view isSleepingBagPlaced = "isSleepingBagPlaced";
        static constexpr std::string_view BeesPuzzleSolved = "BeesPuzzleSolved";
        static constexpr std::string_view cutgatepuzzle = "cutgatepuzzle";
        static constexpr std::string_view cutgatepuzzleSolved = "cutgatepuzzleSolved";
        static constexpr std::string_view Island_1_Completed = "Island_1_Completed";

        // second island
        static constexpr std::string_view CurrentLevelIsland_2 = "CurrentLevelIsland_2";
        static constexpr std::string_view WoodenClothWeared = "WoodenClothWeared";
        static constexpr std::string_view OilCansCount = "OilCansCount";
        static constexpr std::string_view isGameCompleted = "isGameCompleted";

        // settings, consent, rating, popups, revive
        static constexpr std::string_view qualityLevel = "qualityLevel";
        static constexpr std::string_view SoundBG = "SoundBG";
        static constexpr std::string_view SFXSound = "SFXSound";
        static constexpr std::string_view ClickSound = "ClickSound";
        static constexpr std::string_view CameraSensivity = "CameraSensivity";
        static constexpr std::string_view isConsentYes = "isConsentYes";
        static constexpr std::string_view PlayerAge = "PlayerAge";
        static constexpr std::string_view isRated = "isRated";
        static constexpr std::string_view Sound = "Sound";
        static constexpr std::string_view WantRevive = "WantRevive";
        static constexpr std::string_view ReviveCounter = "ReviveCounter";

        // saved inventory; the *Name and *Quantity keys are followed by the zero-based index
        static constexpr std::string_view InventorytotalItem = "InventorytotalItem";
        static constexpr std::string_view InventoryItemName = "InventoryItemName";
        static constexpr std::string_view InventoryItemQuantity = "InventoryItemQuantity";
        static constexpr std::string_view HotBartotalItems = "HotBartotalItems";
        static constexpr std::string_view HotbarItemName = "HotbarItemName";
        static constexpr std::string_view HotbarItemQuantity = "HotbarItemQuantity";
        static constexpr std::string_view HeadItem = "HeadItem";
        static constexpr std::string_view TorsoItem = "TorsoItem";
        static constexpr std::string_view LegsItem = "LegsItem";
        static constexpr std::string_view FeetItem = "FeetItem";
        static constexpr std::string_view HeadTotalItem = "HeadTotalItem";
        static constexpr std::string_view TorsoTotalItem = "TorsoTotalItem";
        static constexpr std::string_view LegsTotalItem = "LegsTotalItem";
        static constexpr std::string_view FeetTotalItem = "FeetTotalItem";

        // saved buildings: "Count" + piece name; the position keys + index + piece name
        static constexpr std::string_view isHouseBuild = "isHouseBuild";
        static constexpr std::string_view Count = "Count";
        static constexpr std::string_view positionx = "positionx";
        static constexpr std::string_view positiony = "positiony";
        static constexpr std::string_view positionz = "positionz";
        static constexpr std::string_view rotationy = "rotationy";

        // progression helpers below
        static constexpr std::string_view playerXP = "playerXP";
    };

    // New-game wipe: everything goes except the rated flag and the consent answer.
    // Not flushed; the next flush of the store makes it stick.
    static void DeletePrefs();

    // Popup sound switch ("Sound", on when absent). Setting it is not flushed.
    static bool IsSound();
    static void IsSound(bool on);

    static bool isLevelLocked(int level);
    // Unlocks level + 1; false when it already was.
    static bool UnlockNextLevel(int level);
    static int GetLevelStars(int level);

    // Experience: reads 10 when nothing is stored; setting adds to what is stored.
    static int playerXP();
    static void playerXP(int add);
    // Index of the last threshold the experience reaches; -1 below the first.
    static int playerLevel();
    static bool isXpReached(int level);

    // The game side of an earned ad reward, on the main thread: "continue" revives the player;
    // the other known types only log. The amount is not used. Time runs at normal speed after.
    static void RewardedAd(const std::string& _rewardType, int _reward);
    // The game side of a rewarded show that failed: "cash" tells the player why; other types
    // stay silent. Time runs at normal speed after.
    static void RewardedAdFailedShow(const std::string& _rewardType, int _reward, bool UserClosedAd);
};

}  // namespace castaway

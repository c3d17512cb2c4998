/*
 * Drives the crafting menu through its buttons and components and reads back what the player would
 * see: the highlight, the category name, the recipe rows and the inspector's texts. Choosing a
 * category refills the recipe list, clicking a row there sets the inspected recipe, and the craft
 * button hands that recipe to the queue. Button presses need the open inventory, so tests that
 * click call OpenInventory first, while those that only read the menu do not.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/CraftingMenu.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/PointerBlocking.h"
#include "platform/engine/ui/Text.h"
#include "platform/survival/CraftingCategory.h"
#include "platform/survival/RecipeInspector.h"
#include "platform/survival/RecipeList.h"
#include "platform/survival/RecipeSlot.h"
#include "tests/inventory/CraftingWorld.h"

namespace {

using crafttest::CraftingWorld;

// Relative to the player: CraftingWorld::At puts "/Player/" in front.
const std::string kMenu = "PlayerCrafting/CraftingMenu/";

// Keeps the order of the rows, so comparing the result checks the sorting as well as the content.
std::vector<std::string> Shown(survival::RecipeList& list) {
    std::vector<std::string> out;
    for (auto* slot : list.Slots()) out.push_back(slot->ItemName());
    return out;
}

TEST(CraftingMenu, startsOnTheFirstCategoryWithTheHighlightBehindTheButtons) {
    CraftingWorld w;
    auto* menu = w.Find<castaway::CraftingMenu>();
    auto* list = w.Find<survival::RecipeList>();
    engine::Object* tools = w.At(kMenu + "Categories/Tools");
    EXPECT_EQ(menu->SelectedCategory.Get(), tools->Get<survival::CraftingCategory>());
    engine::Object* highlight = menu->m_SpawnedBackground.get();
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(highlight->isOnInTree());
    EXPECT_EQ(highlight->parent(), tools->parent());
    // First among its siblings means drawn before them, which keeps the highlight behind the
    // category buttons.
    EXPECT_EQ(highlight->SiblingIndex(), 0);
    EXPECT_EQ(highlight->Position(), tools->Position());
    EXPECT_EQ(w.At(kMenu + "CategoryName")->Get<engine::Text>()->text, "Tools");
    // Spike and Twine come from CraftingWorld's own test items, whose category is Tools; they
    // follow the other recipes of that category.
    EXPECT_EQ(Shown(*list), (std::vector<std::string>{"Hatchet", "Pickaxe", "Axe", "Torch", "Building Plan",
                                                      "Spike", "Twine"}));
}

TEST(CraftingMenu, pressingACategoryMovesTheHighlightAndListsItsRecipesOnlyWhenItChanges) {
    CraftingWorld w;
    w.OpenInventory();
    auto* menu = w.Find<castaway::CraftingMenu>();
    auto* list = w.Find<survival::RecipeList>();
    engine::Object* weapons = w.At(kMenu + "Categories/Weapons");
    // Gives the button a position of its own, so the check below can tell whether the highlight
    // really moved there.
    weapons->localPosition = {0, -40, 0};
    const int shows = list->ShowCount();
    ASSERT_TRUE(weapons->Get<engine::Button>()->Click());
    EXPECT_EQ(menu->SelectedCategoryName(), "Weapons");
    EXPECT_EQ(menu->m_SpawnedBackground->Position(), weapons->Position());
    EXPECT_EQ(menu->m_SpawnedBackground->SiblingIndex(), 0);
    EXPECT_EQ(Shown(*list),
              (std::vector<std::string>{"Bone Club", "Bow", "Arrow", "Wood Spear", "Iron Spear"}));
    EXPECT_EQ(list->ShowCount(), shows + 1);

    weapons->Get<engine::Button>()->Click();
    EXPECT_EQ(list->ShowCount(), shows + 1);  // the same category: the list is not told again
    // Row objects are named after their item, and Bow is the second of the five, hence index 1.
    EXPECT_EQ(w.At(kMenu + "Recipes/List/Bow"), list->Slots()[1]->owner());
}

TEST(CraftingMenu, withoutCategoriesWarnsThatItIsUseless) {
    CraftingWorld w;
    // The object has no children, and no step is run afterwards: the warning has to be logged
    // while the component is being added.
    w.e().CreateObject("Empty Menu")->Add<castaway::CraftingMenu>();
    EXPECT_TRUE(w.e().log.Contains("No categories were found as children, this menu is useless!"));
}

TEST(RecipeInspector, craftingIsPartOfTheOpenInventoryAndItsQueueRunsOnWhenClosed) {
    CraftingWorld w;
    w.Give("Wood", 4);
    w.Give("Stone", 2);
    auto* inspector = w.Find<survival::RecipeInspector>();
    inspector->Inspect("Spike");
    engine::Object* craftButton = w.At(kMenu + "Inspector/CraftBTN");
    // Two separate conditions: the button itself accepts presses, and nothing above it in the tree
    // keeps the pointer away. Craft() is called directly below because it skips both and has to
    // refuse on its own.
    auto pressable = [&] {
        return craftButton->Get<engine::Button>()->IsInteractable() && engine::ReachesPointer(*craftButton);
    };
    ASSERT_TRUE(w.inventory().IsClosed());
    EXPECT_FALSE(pressable()) << "no crafting with the inventory closed";
    EXPECT_FALSE(inspector->Craft());
    EXPECT_EQ(w.Count("Wood"), 4);

    w.OpenInventory();
    EXPECT_TRUE(pressable());
    ASSERT_TRUE(craftButton->Get<engine::Button>()->Click());
    EXPECT_EQ(w.Count("Wood"), 2);

    w.e().RunSeconds(0.6);
    ASSERT_TRUE(w.inventory().SetState.Try(survival::InventoryState::Closed));
    EXPECT_FALSE(pressable());
    // Together with the 0.6 seconds before closing this makes 5.7, enough for the 5 seconds one
    // Spike takes.
    w.e().RunSeconds(5.1);
    EXPECT_EQ(w.Count("Spike"), 1) << "the queue goes on while the inventory is closed";
}

TEST(RecipeInspector, showsWhatARecipeNeedsAgainstTheBackpackAndCraftsTheChosenAmount) {
    CraftingWorld w;
    w.OpenInventory();
    w.Give("Wood", 5);
    w.Give("Stone", 1);
    auto* list = w.Find<survival::RecipeList>();
    auto* inspector = w.Find<survival::RecipeInspector>();
    survival::RecipeSlot* spike = nullptr;
    for (auto* slot : list->Slots())
        if (slot->ItemName() == "Spike") spike = slot;
    ASSERT_NE(spike, nullptr);
    ASSERT_TRUE(spike->Click());
    EXPECT_EQ(inspector->InspectedName(), "Spike");
    auto text = [&](const char* child) {
        return w.At(kMenu + "Inspector/" + child)->Get<engine::Text>()->text;
    };
    // Each entry reads "owned/needed" for the chosen amount, which starts at 1.
    EXPECT_EQ(text("Requirements"), "Wood 5/2, Stone 1/1");
    EXPECT_EQ(text("Duration"), "5s");

    // For two Spikes the needs double to 4 Wood and 2 Stone. The single Stone is then too little,
    // so crafting is refused and the Wood stays untouched as well.
    inspector->IncreaseAmount();
    EXPECT_EQ(text("Requirements"), "Wood 5/4, Stone 1/2");
    EXPECT_FALSE(inspector->CanCraft());
    EXPECT_FALSE(inspector->Craft());
    EXPECT_EQ(w.Count("Wood"), 5);

    inspector->DecreaseAmount();
    ASSERT_TRUE(w.At(kMenu + "Inspector/CraftBTN")->Get<engine::Button>()->Click());
    EXPECT_EQ(w.Count("Wood"), 3);
    // The texts follow the backpack after payment without inspecting the recipe again: 5 - 2 = 3
    // Wood and 1 - 1 = 0 Stone.
    EXPECT_EQ(text("Requirements"), "Wood 3/2, Stone 0/1");
}

}  // namespace

/*
 * Builds a small widget tree and checks whether a press reaches a button, and which panel covers
 * it if not. What is drawn later lies on top: later siblings within a canvas, and canvases by
 * sorting order.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/ui/PointerBlocking.h"
#include "platform/engine/ui/Widgets.h"

namespace {

using namespace engine;

// The engine comes first because the other members are created from it, and the overlay after the
// menu because sibling order is draw order.
struct Screen {
    Engine e;
    Object* canvas = e.CreateObject("Canvas");
    Object* menu = e.CreateObject("Menu", canvas);
    Object* button = e.CreateObject("PlayBTN", menu);
    Object* overlay = e.CreateObject("Overlay", canvas);

    Screen() {
        canvas->Add<Canvas>();
        button->Add<Button>();
        overlay->Add<CanvasGroup>();
        overlay->SwitchOn(false);
    }
};

TEST(PointerBlocking, anActiveOverlayPanelCoversThePanelsDrawnBeforeIt) {
    Screen s;
    EXPECT_TRUE(ReachesPointer(*s.button));
    s.overlay->SwitchOn(true);
    EXPECT_EQ(CoveringPanel(*s.button), s.overlay);
    EXPECT_FALSE(ReachesPointer(*s.button));
    // A panel drawn before the widget's own does not cover it.
    s.menu->SetParent(nullptr);
    // Reattaching puts the menu after the overlay among the canvas's children.
    s.menu->SetParent(s.canvas);
    EXPECT_EQ(CoveringPanel(*s.button), nullptr);
}

TEST(PointerBlocking, aGroupThatLetsPressesThroughNeitherCoversNorTakesPresses) {
    Screen s;
    s.overlay->SwitchOn(true);
    s.overlay->Get<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_TRUE(ReachesPointer(*s.button));
    // The group sits on the button's parent, so the button stops taking presses though nothing
    // covers it.
    s.menu->Add<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_FALSE(ReachesPointer(*s.button));
}

TEST(PointerBlocking, canvasesDrawnLaterCoverEarlierOnes) {
    Screen s;
    Object* popups = s.e.CreateObject("Popups");
    auto* popupCanvas = popups->Add<Canvas>();
    Object* popup = s.e.CreateObject("Popup", popups);
    popup->Add<CanvasGroup>();
    EXPECT_EQ(CoveringPanel(*s.button), popup);

    popupCanvas->sortingOrder = -1;  // now drawn under the menu
    EXPECT_EQ(CoveringPanel(*s.button), nullptr);
}

}  // namespace

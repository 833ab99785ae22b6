/*
 * Drives a yes/no dialog: its view is added over a shown root view, a mouse click is simulated on
 * one button, and the boolean handed to the callback is recorded. The first test builds a fresh
 * fixture and dialog for each choice. The second leaves the callback unset and calls the handler
 * directly, so there only the removal is checked.
 */
#include "Veltmoor/Views/DialogViewController.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

#include <QTest>

TEST(DialogScreen, EachButtonRemovesTheDialogAndReportsItsChoiceOnce)
{
    for (const bool showMe : { false, true }) {
        SCOPED_TRACE(showMe);
        uitest::ScreenFixture fixture;
        auto* root = new platform::ViewController;
        fixture.show(root);
        DialogViewController dialog;
        QList<bool> choices;
        bool viewGoneWhenCalled = false;
        dialog.callback = [&](bool choice) {
            choices << choice;
            // Read inside the callback, so it proves the dialog is already detached when the
            // choice is reported, not merely afterwards.
            viewGoneWhenCalled = dialog.view()->superview() == nullptr;
        };
        root->view()->addSubview(dialog.view());
        // The dialog covers the whole screen, its box framed in black.
        EXPECT_EQ(dialog.view()->frame(), QRectF(0, 0, 390, 844));
        EXPECT_EQ(dialog.mainView()->borderWidth(), 1.0);
        EXPECT_EQ(dialog.mainView()->borderColor(), QColor(Qt::black));

        dialog.view()->layoutIfNeeded();
        platform::Button* button = showMe ? dialog.yesButton() : dialog.noButton();
        QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
        EXPECT_EQ(choices, QList<bool>({ showMe }));
        EXPECT_TRUE(viewGoneWhenCalled);
    }
}

TEST(DialogScreen, WithoutCallbackATapOnlyRemovesTheDialog)
{
    uitest::ScreenFixture fixture;
    auto* root = new platform::ViewController;
    fixture.show(root);
    DialogViewController dialog;
    root->view()->addSubview(dialog.view());
    dialog.handleShowMe();
    EXPECT_EQ(dialog.view()->superview(), nullptr);
}

/*
 * Checks how the top screen is found and how class names are turned into plain identifiers. The
 * search starts at the given controller, or at the key window's root when given null, and goes
 * down through the selected tab, the top of a navigation stack and presented screens. Each test
 * builds its own window through ScreenFixture, and show makes its argument the root of the key
 * window. Pushes and presentations are settled before the result is read.
 */
#include "VeltmoorUtils/Extension/UIViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/RecordingViewController.h"
#include "platform/ui/TabBarController.h"
#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

using uitest::RecordingViewController;
using uitest::ScreenFixture;

namespace app {
class EditTagsViewController : public platform::ViewController
{
};
// Derived so that a name taken from the base class would differ from the right one.
class SpecialEditTagsViewController : public EditTagsViewController
{
};
} // namespace app

TEST(UIViewControllerTest, NoKeyWindowGivesNoScreen)
{
    EXPECT_EQ(UIViewController::topViewController(nullptr), nullptr);
    ScreenFixture fixture; // a window, but not key and without a root
    EXPECT_EQ(UIViewController::topViewController(nullptr), nullptr);
}

TEST(UIViewControllerTest, FollowsStackTabAndPresentedScreensFromTheKeyWindow)
{
    ScreenFixture fixture;
    auto* first = new RecordingViewController(QStringLiteral("first"), nullptr);
    auto* second = new RecordingViewController(QStringLiteral("second"), nullptr);
    auto* navigation = new platform::NavigationController(first);
    auto* other = new RecordingViewController(QStringLiteral("other"), nullptr);
    auto* tabs = new platform::TabBarController();
    tabs->setViewControllers({ other, navigation });
    // The navigation controller is second in the list, so following the first tab instead of the
    // selected one would end at "other".
    tabs->setSelectedViewController(navigation);
    fixture.show(tabs);

    // The path is tabs, then navigation, then first, the one screen on the stack.
    EXPECT_EQ(UIViewController::topViewController(nullptr), first);
    navigation->pushViewController(second, false);
    ScreenFixture::settle();
    EXPECT_EQ(UIViewController::topViewController(nullptr), second);
    EXPECT_EQ(UIViewController::topViewController(tabs), second);
    // A given start limits the search to what lies below it: other is not the selected tab, yet it
    // is its own top screen.
    EXPECT_EQ(UIViewController::topViewController(other), other);

    auto* modal = new RecordingViewController(QStringLiteral("modal"), nullptr);
    second->present(modal, false);
    ScreenFixture::settle();
    // The modal was presented by second, so the search has to go on past the top of the stack.
    EXPECT_EQ(UIViewController::topViewController(nullptr), modal);
}

TEST(UIViewControllerTest, EmptyStackGoesOnToPresentedScreens)
{
    ScreenFixture fixture;
    auto* navigation = new platform::NavigationController();
    fixture.show(navigation);
    // With no screen on the stack, the navigation controller itself is the answer, not null.
    EXPECT_EQ(UIViewController::topViewController(nullptr), navigation);
    EXPECT_EQ(UIViewController::topViewController(navigation), navigation);

    auto* modal = new RecordingViewController(QStringLiteral("modal"), nullptr);
    navigation->present(modal, false);
    ScreenFixture::settle();
    // The empty stack must not end the search early, as a screen presented by the navigation
    // controller lies above it.
    EXPECT_EQ(UIViewController::topViewController(navigation), modal);
}

TEST(UIViewControllerTest, ClassNamesAreIdentifiers)
{
    // The namespace is left out: app::EditTagsViewController gives the bare class name.
    EXPECT_EQ(UIViewController::typeName<app::EditTagsViewController>(), QStringLiteral("EditTagsViewController"));
    EXPECT_EQ(UIViewController::typeName<app::SpecialEditTagsViewController>(),
        QStringLiteral("SpecialEditTagsViewController"));
    app::SpecialEditTagsViewController special;
    const platform::ViewController& asBase = special;
    // The reference has the base type, so the name has to come from the object's run-time type and
    // not from the declared one.
    EXPECT_EQ(UIViewController::otherTypeName(asBase), QStringLiteral("SpecialEditTagsViewController"));
}

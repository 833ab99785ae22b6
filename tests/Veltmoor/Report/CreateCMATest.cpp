// The empty report screen: made by its factory from the tags storyboard, its back button does
// nothing, and the factory gives nothing for a scene of another class.
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Report/CreateCMAViewController.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/SceneRegistry.h"

#include "support/ScreenFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(CreateCMA, TheFactoryMakesTheScreenAndItsBackButtonLeavesItInPlace)
{
    Storyboard::registerScenes();
    uitest::ScreenFixture fixture;
    auto* root = new platform::ViewController;
    platform::NavigationController navigation(root);
    fixture.show(&navigation);
    CreateCMAViewController* screen = Storyboard::Instantiate::Tags::CreateCMAVC();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->hidesBottomBarWhenPushed());
    navigation.pushViewController(screen, false);
    fixture.settle();
    screen->backButtonTapped();
    fixture.settle();
    EXPECT_EQ(navigation.topViewController(), screen);

    // A scene of another class under that name gives nothing.
    platform::SceneRegistry::shared().registerScene(QStringLiteral("Tags"), QStringLiteral("CreateCMAViewController"),
        [] { return new platform::ViewController; });
    EXPECT_EQ(Storyboard::Instantiate::Tags::CreateCMAVC(), nullptr);
    platform::SceneRegistry::shared().clear();
    Storyboard::registerScenes();
}

} // namespace

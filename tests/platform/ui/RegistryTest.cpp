/*
 * Checks how screens, views and segues are registered under string keys and then built or
 * performed by those keys. The first tests cover type names, which serve as default keys, and the
 * exact matching of scenes and nibs. The later ones show real screens in a ScreenFixture, register
 * a segue and follow performSegue from the source's consent through prepare to the resulting
 * stack, child or presentation. The registries are shared by the whole process, so the fixture
 * empties them after each test.
 */
#include "support/ScreenFixture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/SceneRegistry.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/View.h"

#include <gtest/gtest.h>

using namespace platform;
using uitest::ScreenFixture;

namespace app {
class EditTagsViewController : public ViewController
{
};
class OtherViewController : public ViewController
{
};
class ChartCellHeader : public View
{
};
template<class T> class Wrapper
{
};
} // namespace app

namespace {
struct RegistryFixture : ::testing::Test
{
    void TearDown() override
    {
        SceneRegistry::shared().clear();
        SegueRegistry::shared().clear();
        NibRegistry::shared().clear();
    }
};
} // namespace

TEST(TypeName, DropsNamespacesAndTemplateArguments)
{
    // The bare class name is expected: app::Wrapper<int> loses both "app::" and "<int>".
    EXPECT_EQ(typeName<app::EditTagsViewController>(), "EditTagsViewController");
    EXPECT_EQ(typeName<app::Wrapper<int>>(), "Wrapper");
    app::EditTagsViewController screen;
    // Going through a base reference proves the name comes from the object's run-time type; the
    // static type would give "ViewController".
    const ViewController& base = screen;
    EXPECT_EQ(dynamicTypeName(base), "EditTagsViewController");
}

TEST_F(RegistryFixture, ScenesMatchExactlyAndUnknownKeysGiveNothing)
{
    SceneRegistry& scenes = SceneRegistry::shared();
    scenes.registerScene("Tags", "EditTagsViewController", [] { return new app::EditTagsViewController; });
    // No identifier is passed here, so the class name becomes the key, which the second row of the
    // table looks up.
    scenes.registerScene<app::OtherViewController>("Tags");
    scenes.setInitialScene("Tags", "OtherViewController");

    struct Case
    {
        QString storyboard;
        QString identifier;
        bool found;
    };
    // The failing rows each change one thing: the case of the storyboard or of the identifier, a
    // trailing space, an empty identifier, or a storyboard with no scenes.
    const QList<Case> cases = {
        { "Tags", "EditTagsViewController", true },
        { "Tags", "OtherViewController", true },
        { "tags", "EditTagsViewController", false },
        { "Tags", "editTagsViewController", false },
        { "Tags", "EditTagsViewController ", false },
        { "Tags", "", false },
        { "Search", "EditTagsViewController", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.storyboard + "/" + c.identifier));
        // The caller owns what instantiate returns, so each screen built is held in a unique_ptr.
        std::unique_ptr<ViewController> made(scenes.instantiate(c.storyboard, c.identifier));
        EXPECT_EQ(made != nullptr, c.found);
    }
    std::unique_ptr<ViewController> initial(Storyboard("Tags").instantiateInitialViewController());
    EXPECT_NE(dynamic_cast<app::OtherViewController*>(initial.get()), nullptr);
    EXPECT_EQ(Storyboard("Search").instantiateInitialViewController(), nullptr);

    // Typed look-ups refuse a screen of another class.
    std::unique_ptr<app::EditTagsViewController> typed(
        Storyboard("Tags").instantiateViewController<app::EditTagsViewController>("EditTagsViewController"));
    EXPECT_NE(typed, nullptr);
    EXPECT_EQ(scenes.instantiate<app::EditTagsViewController>("Tags", "OtherViewController"), nullptr);
    // Every call builds a new screen.
    std::unique_ptr<ViewController> one(scenes.instantiate("Tags", "OtherViewController"));
    // Both screens are alive when compared, so a freed address used again cannot make them look
    // equal.
    std::unique_ptr<ViewController> two(scenes.instantiate("Tags", "OtherViewController"));
    EXPECT_NE(one.get(), two.get());
}

TEST_F(RegistryFixture, NibsByNameAndByClassName)
{
    NibRegistry& nibs = NibRegistry::shared();
    nibs.registerNib("NoInternetView", [] { return new View; });
    nibs.registerClass<app::ChartCellHeader>();
    std::unique_ptr<QWidget> view(nibs.make("NoInternetView"));
    EXPECT_NE(view, nullptr);
    EXPECT_EQ(nibs.make("noInternetView"), nullptr);
    std::unique_ptr<app::ChartCellHeader> header(nibs.make<app::ChartCellHeader>("ChartCellHeader"));
    EXPECT_NE(header, nullptr);
    // The nib exists but builds a plain View, so the typed look-up gives null instead of a wrongly
    // cast pointer.
    EXPECT_EQ(nibs.make<app::ChartCellHeader>("NoInternetView"), nullptr);
}

namespace {
// Source of the segues below: it logs the two hooks in order, can refuse through allow, and keeps
// what prepare was handed for later checks.
class SourceScreen : public ViewController
{
public:
    bool allow = true;
    QStringList calls;
    // A QPointer turns null if the destination is deleted, so a test can read it after the segue
    // without dangling.
    QPointer<ViewController> prepared;
    QVariant preparedSender;

    bool shouldPerformSegue(const QString& identifier, const QVariant&) override
    {
        // Logged before answering, so a refused segue leaves an entry too.
        calls << "should " + identifier;
        return allow;
    }
    void prepare(StoryboardSegue& segue, const QVariant& sender) override
    {
        calls << "prepare " + segue.identifier();
        prepared = segue.destination();
        preparedSender = sender;
        // The title is set on the destination itself, which lets a test see that the screen
        // prepared is the one that ends up on the stack.
        if (auto* destination = segue.destination())
            destination->setTitle("Prepared");
    }
};
class DestinationScreen : public ViewController
{
};
} // namespace

TEST_F(RegistryFixture, SegueAsksThenPreparesThenPushes)
{
    ScreenFixture fixture;
    auto* source = new SourceScreen;
    auto* navigation = new NavigationController(source);
    fixture.show(navigation);
    SegueRegistry::shared().registerSegue(
        "ShowEditTagsViewController", { SegueKind::show, [] { return new DestinationScreen; } });

    // A refusal ends the segue after the first question: performSegue returns false, prepare is
    // not called and the stack stays at one screen.
    source->allow = false;
    EXPECT_FALSE(source->performSegue("ShowEditTagsViewController", 7));
    EXPECT_EQ(source->calls, QStringList { "should ShowEditTagsViewController" });
    EXPECT_EQ(navigation->viewControllers().size(), 1);

    source->allow = true;
    // Emptied so that the next comparison holds only the calls of the allowed run.
    source->calls.clear();
    EXPECT_TRUE(source->performSegue("ShowEditTagsViewController", 7));
    ScreenFixture::settle();
    EXPECT_EQ(
        source->calls, (QStringList { "should ShowEditTagsViewController", "prepare ShowEditTagsViewController" }));
    // The sender given to performSegue travels as a QVariant and reaches prepare unchanged.
    EXPECT_EQ(source->preparedSender.toInt(), 7);
    ASSERT_EQ(navigation->viewControllers().size(), 2);
    EXPECT_EQ(navigation->topViewController(), source->prepared.data());
    EXPECT_EQ(navigation->topViewController()->title(), "Prepared");

    // Only the case of the first letter differs, yet nothing matches and performSegue returns
    // false.
    EXPECT_FALSE(source->performSegue("showEditTagsViewController"));
}

TEST_F(RegistryFixture, SegueRegisteredForOneSourceTypeWins)
{
    ScreenFixture fixture;
    auto* source = new SourceScreen;
    fixture.show(source);
    // The handlers capture these locals by reference and stay registered until TearDown, which
    // runs after the locals are gone, so no segue may be performed once the test body ends.
    int generic = 0;
    int specific = 0;
    SegueRegistry::shared().registerSegue("ShowSharing",
        { SegueKind::custom, [] { return new DestinationScreen; }, true, {},
            [&generic](StoryboardSegue&) { ++generic; } });
    SegueRegistry::shared().registerSegue<SourceScreen>("ShowSharing",
        { SegueKind::custom, [] { return new DestinationScreen; }, true, {},
            [&specific](StoryboardSegue&) { ++specific; } });
    // Two registrations share this identifier; the source is a SourceScreen, so the typed one runs
    // and the general one stays at zero.
    EXPECT_TRUE(source->performSegue("ShowSharing"));
    EXPECT_EQ(specific, 1);
    EXPECT_EQ(generic, 0);
    auto* other = new DestinationScreen;
    // The type that counts is that of the screen performing the segue: other falls back to the
    // general registration although its parent is a SourceScreen.
    source->addChild(other);
    EXPECT_TRUE(other->performSegue("ShowSharing"));
    EXPECT_EQ(generic, 1);
}

TEST_F(RegistryFixture, EmbedSegueAddsAChildInTheContainer)
{
    ScreenFixture fixture;
    auto* source = new SourceScreen;
    fixture.show(source);
    SegueRegistry::shared().registerSegue(
        "ChartDropDownEmbedSegue", { SegueKind::embed, [] { return new DestinationScreen; } });
    // No settling follows, so the child must already be added and appeared when performSegue
    // returns.
    EXPECT_TRUE(source->performSegue("ChartDropDownEmbedSegue"));
    ASSERT_EQ(source->childViewControllers().size(), 1);
    ViewController* child = source->childViewControllers().first();
    EXPECT_TRUE(child->view()->isDescendantOf(source->view()));
    EXPECT_TRUE(child->isAppeared());
}

TEST_F(RegistryFixture, PresentSegueAndUnwindBackToTheDeclaringScreen)
{
    ScreenFixture fixture;
    auto* inbox = new SourceScreen;
    auto* navigation = new NavigationController(inbox);
    fixture.show(navigation);
    QStringList unwound;
    inbox->addUnwindAction("UnwindFromSendingMessage",
        [&unwound](StoryboardSegue& segue) { unwound << segue.identifier() + " from " + segue.source()->title(); });
    // The compose screen comes wrapped in its own navigation controller, which gives ShowDetail a
    // stack to push onto inside the modal.
    SegueRegistry::shared().registerSegue("ShowSendMessageViewController", { SegueKind::presentModally, [] {
                                                                                auto* compose = new SourceScreen;
                                                                                compose->setTitle("Compose");
                                                                                return static_cast<ViewController*>(
                                                                                    new NavigationController(compose));
                                                                            } });
    // An unwind builds no screen, so its factory is empty; the last field names the action to look
    // for, here the same text as the segue's identifier.
    SegueRegistry::shared().registerSegue(
        "UnwindFromSendingMessage", { SegueKind::unwind, {}, true, {}, {}, "UnwindFromSendingMessage" });
    SegueRegistry::shared().registerSegue("ShowDetail", { SegueKind::show, [] { return new DestinationScreen; } });

    ASSERT_TRUE(inbox->performSegue("ShowSendMessageViewController"));
    ScreenFixture::settle();
    // Either the inbox or the navigation controller around it may report the presentation, so both
    // are asked.
    auto* modal = qobject_cast<NavigationController*>(
        inbox->presentedViewController() ? inbox->presentedViewController() : navigation->presentedViewController());
    ASSERT_NE(modal, nullptr);
    // The unchecked cast relies on the factory above having put a SourceScreen at the root.
    auto* compose = static_cast<SourceScreen*>(modal->topViewController());
    ASSERT_TRUE(compose->performSegue("ShowDetail"));
    ScreenFixture::settle();
    ViewController* detail = modal->topViewController();
    ASSERT_NE(detail, compose);

    // From deep inside the presented stack back to the inbox.
    EXPECT_EQ(SegueRegistry::unwindDestination(detail, "UnwindFromSendingMessage"), inbox);
    // Copied before the unwind, since detail may not outlive it. The compose screen's prepare set
    // this title, so the logged line reads "UnwindFromSendingMessage from Prepared".
    const QString detailTitle = detail->title();
    EXPECT_TRUE(detail->performSegue("UnwindFromSendingMessage"));
    ScreenFixture::settle();
    EXPECT_EQ(unwound, QStringList { "UnwindFromSendingMessage from " + detailTitle });
    EXPECT_EQ(inbox->presentedViewController(), nullptr);
    // The topmost screen is the inbox itself, not the navigation controller that holds it.
    EXPECT_EQ(ViewController::topMostViewController(), inbox);

    // No screen declares it: nothing happens.
    EXPECT_EQ(SegueRegistry::unwindDestination(inbox, "UnwindFromSharing"), nullptr);
}

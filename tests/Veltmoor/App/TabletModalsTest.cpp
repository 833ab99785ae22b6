// The tablet container's layered content against the seeded stand-in: modals over the dimmed panes with
// their 0.5-point grey ring, taps on the backdrop going only through the modal's own cancel, the backdrop's
// clean-up (also when a modal comes in while it fades out), the progress card, the account window, the chart
// reorder screen and the share choices, and the navigation manager's requests that lead to them.
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Account/SettingsViewController.h"
#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/MyListings/NewListingContainerViewController.h"
#include "Veltmoor/People/AddAgentViewController.h"
#include "Veltmoor/People/AddClientViewController.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/ZarHUD/VeltmoorHUD.h"
#include "Veltmoor/ZarHUD/VeltmoorHUDViewController.h"
#include "platform/services/LocalShare.h"
#include "platform/services/Share.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include "TabletShellFixture.h"
#include "support/Settle.h"
#include "support/WindowInput.h"

#include <QMenu>
#include <QPainter>

namespace {

using tabletshell::AnimationClock;
namespace Modal = UIConstants::iPad::Modal;

// Where a frame lands on whole pixels: its edges rounded.
QRectF pixels(const QRectF& frame)
{
    const int left = qRound(frame.left()), top = qRound(frame.top());
    return QRectF(left, top, qRound(frame.right()) - left, qRound(frame.bottom()) - top);
}

// A modal with a button of its own. Its cancel either closes it the way its own close does (through the
// manager's didDismissModal) or, like a modal that asks first, only counts the question.
class FakeModal : public platform::ViewController, public ModalViewController
{
public:
    explicit FakeModal(bool closesOnCancel = true)
        : m_closes(closesOnCancel)
    {
    }
    void cancel() override
    {
        ++cancels;
        if (m_closes)
            NavigationManager::sharedInstance().didDismissModal();
    }
    platform::Button* button = nullptr;
    int cancels = 0;
    int buttonTaps = 0;

protected:
    void loadView() override
    {
        auto* root = new platform::View;
        root->setBackgroundColor(Qt::white);
        button = new platform::Button(platform::Button::Type::system, root);
        button->setTitle(QStringLiteral("DONE"));
        button->setFrame(QRectF(20, 200, 120, 44));
        button->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { ++buttonTaps; }, this);
        setView(root);
    }

private:
    bool m_closes;
};

// A screen that cannot be cancelled.
class PlainScreen : public platform::ViewController
{
};

class TabletModals : public tabletshell::TabletShellTest
{
protected:
    void TearDown() override
    {
        platform::services::Share::setShared(nullptr);
        tabletshell::TabletShellTest::TearDown();
    }

    // The shell after sign-in with its cover gone.
    void startShell(bool waitForHome = false)
    {
        container = show();
        screen->show();
        container->sessionHasRequestedPushNotifications = true;
        if (waitForHome) {
            ASSERT_TRUE(waitFor([&] {
                auto* list = qobject_cast<PropertiesTableViewController*>(
                    NavigationManager::sharedInstance().defaultState()->inspectorView.data());
                return list && !list->properties().isEmpty();
            }));
        }
        ASSERT_TRUE(waitFor([&] { return !container->opaqueOverlay(); }));
        testsupport::settle({ .advanceMs = 1000 });
    }
    static void advance(int ms)
    {
        testsupport::settle({ .advanceMs = ms, .frameMs = ms });
    }
    platform::View* overlay() const { return container->transparentOverlay(); }
    platform::View* root() const { return container->view(); }
    bool isChild(platform::ViewController* screen) const
    {
        return screen && container->childViewControllers().contains(screen);
    }
    // A click on the dimmed area, well away from every modal frame.
    void tapBackdrop() { uitest::click(overlay(), QPointF(12, overlay()->height() - 12)); }
    static NavigationManager& navigation() { return NavigationManager::sharedInstance(); }

    iPadContainerViewController* container = nullptr;
};

// ---- Frames and the ring

struct FrameCase
{
    const char* name;
    std::function<QRectF()> expected;
    // Presents `modal` as the case says and answers the view that goes into the backdrop.
    std::function<platform::View*(platform::ViewController* modal, iPadContainerViewController* container)> present;
};

TEST_F(TabletModals, EachPresentationHasItsFrameAndAHalfPointGreyRingOverTheDimmedPanes)
{
    startShell();
    const FrameCase cases[] = {
        { "a screen", [] { return Modal::Standard::Frame.value(); },
            [](platform::ViewController* modal, iPadContainerViewController*) {
                navigation().shouldPresentModal(modal);
                return modal->view();
            } },
        { "a stack without a frame", [] { return Modal::Standard::Frame.value(); },
            [](platform::ViewController* modal, iPadContainerViewController*) {
                auto* stack = new platform::NavigationController(modal);
                navigation().shouldPresentModalIn(stack);
                return stack->view();
            } },
        { "a stack with a frame", [] { return Modal::Calculator::Frame.value(); },
            [](platform::ViewController* modal, iPadContainerViewController*) {
                auto* stack = new platform::NavigationController(modal);
                navigation().shouldPresentModalIn(stack, Modal::Calculator::Frame.value());
                return stack->view();
            } },
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype childrenBefore = container->childViewControllers().size();
        auto* modal = new FakeModal;
        platform::View* shown = c.present(modal, container);
        const QRectF frame = c.expected();
        EXPECT_EQ(container->currentModalViewController(), modal);
        EXPECT_EQ(shown->frame(), pixels(frame));
        EXPECT_EQ(shown->parentWidget(), overlay());
        // The ring: the grey view 0.5 point larger on every side, the two others empty, all under the modal.
        ASSERT_TRUE(container->modalInnerBorder() && container->modalMiddleBorder() && container->modalOuterBorder());
        EXPECT_EQ(container->modalInnerBorder()->frame(), pixels(frame).adjusted(-1, -1, 1, 1));
        EXPECT_EQ(container->modalInnerBorder()->backgroundColor(), QColor(170, 170, 170));
        EXPECT_EQ(container->modalOuterBorder()->frame(), QRectF());
        EXPECT_EQ(container->modalOuterBorder()->backgroundColor(), QColor(Qt::black));
        EXPECT_EQ(container->modalMiddleBorder()->frame(), QRectF());
        EXPECT_EQ(container->modalMiddleBorder()->backgroundColor(), QColor(Qt::white));
        const QList<QWidget*> layers = overlay()->subviews();
        EXPECT_EQ(layers.last(), shown);
        EXPECT_LT(layers.indexOf(container->modalInnerBorder()), layers.indexOf(shown));
        // The backdrop fades in from nothing over 0.3 s, above everything in the container.
        EXPECT_FALSE(overlay()->isHiddenView());
        EXPECT_EQ(root()->subviews().last(), overlay());
        EXPECT_DOUBLE_EQ(overlay()->presentationAlpha(), 0.0);
        advance(150);
        EXPECT_GT(overlay()->presentationAlpha(), 0.2);
        EXPECT_LT(overlay()->presentationAlpha(), 0.8);
        advance(200);
        EXPECT_DOUBLE_EQ(overlay()->presentationAlpha(), 1.0);

        navigation().didDismissModal();
        testsupport::settle({ .advanceMs = 500 });
        // Hidden, empty and behind the panes; the modal is no longer the container's child.
        EXPECT_TRUE(overlay()->isHiddenView());
        EXPECT_TRUE(overlay()->subviews().isEmpty());
        EXPECT_EQ(root()->subviews().first(), overlay());
        EXPECT_EQ(container->currentModalViewController(), nullptr);
        EXPECT_FALSE(isChild(modal));
        EXPECT_EQ(container->childViewControllers().size(), childrenBefore) << "the modal's holder let go too";
    }
}

TEST_F(TabletModals, TheTextInputTakesItsOwnFrameAndAScreenThatCannotBeCancelledIsNotShown)
{
    startShell();
    auto* input = new TextInputViewController;
    navigation().shouldPresentTextInputModal(input);
    EXPECT_EQ(input->view()->frame(), pixels(Modal::TextInput::Frame.value()));
    EXPECT_EQ(container->currentModalViewController(), input);
    EXPECT_EQ(input->view()->parentWidget(), overlay());
    navigation().didDismissModal();
    testsupport::settle({ .advanceMs = 500 });

    auto* plain = new PlainScreen;
    navigation().shouldPresentModal(plain);
    EXPECT_TRUE(isChild(plain));
    EXPECT_EQ(container->currentModalViewController(), nullptr);
    EXPECT_NE(plain->view()->parentWidget(), overlay());
    EXPECT_TRUE(overlay()->isHiddenView());
}

// ---- Taps through the window

TEST_F(TabletModals, OnlyATapOnTheDimmedAreaCancelsTheModal)
{
    startShell();
    struct TapCase
    {
        const char* name;
        std::function<void(FakeModal*)> tap;
        int cancels;
        int buttonTaps;
    };
    const TapCase cases[] = {
        { "the dimmed area", [this](FakeModal*) { tapBackdrop(); }, 1, 0 },
        { "the modal's button", [](FakeModal* modal) { uitest::click(modal->button); }, 0, 1 },
        { "the modal's own background", [](FakeModal* modal) { uitest::click(modal->view(), QPointF(modal->view()->width() - 10, modal->view()->height() - 10)); }, 0, 0 },
        { "a drag inside the modal", [](FakeModal* modal) { uitest::drag(modal->view(), QPointF(300, 300), QPointF(340, 380)); }, 0, 0 },
    };
    for (const TapCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* modal = new FakeModal;
        QPointer<FakeModal> guard(modal);
        navigation().shouldPresentModalIn(new platform::NavigationController(modal));
        testsupport::settle({ .advanceMs = 400 });
        c.tap(modal);
        testsupport::settle({ .advanceMs = 600 });
        ASSERT_TRUE(guard || c.cancels == 1);
        if (c.cancels == 0) {
            EXPECT_EQ(modal->cancels, 0);
            EXPECT_EQ(modal->buttonTaps, c.buttonTaps);
            EXPECT_EQ(container->currentModalViewController(), modal);
            EXPECT_FALSE(overlay()->isHiddenView());
            navigation().didDismissModal();
            testsupport::settle({ .advanceMs = 500 });
            continue;
        }
        if (guard) {
            EXPECT_EQ(guard->cancels, 1);
        }
        EXPECT_EQ(container->currentModalViewController(), nullptr);
        EXPECT_TRUE(overlay()->isHiddenView());
        EXPECT_TRUE(overlay()->subviews().isEmpty());
    }
}

// No keyboard comes up on the tablet (text is typed on the desktop's), so a sheet stays where it is as its
// fields take the focus: each field clicked at the place it showed before the first click is the one that
// edits, field after field, and the sheet never moves. A sheet that made room for a keyboard nobody sees
// jumped up as its first field took the focus, and the next click landed in another field.
TEST_F(TabletModals, ASheetStaysPutAndEachFieldClickedIsTheOneThatEdits)
{
    // The results map's location question would come over the sheets when the stand-in's answer lands: this
    // install has answered it already.
    std::optional<bool> recorded;
    APIClient::sharedClient().updateAccessRequest(
        LocationPrePermission::preGeoType, false, [&](APIResponse<bool> answer) { recorded = answer.isSuccess(); });
    ASSERT_TRUE(waitFor([&] { return recorded.has_value(); }));
    startShell(true);
    struct SheetCase
    {
        const char* name;
        std::function<platform::ViewController*()> present;
    };
    const SheetCase cases[] = {
        { "add client",
            [] {
                auto* form = new AddClientViewController;
                navigation().shouldPresentModalIn(new platform::NavigationController(form), Modal::AddContact::Frame.value());
                return form;
            } },
        { "add agent",
            [] {
                auto* form = new AddAgentViewController;
                navigation().shouldPresentModalIn(new platform::NavigationController(form), Modal::AddContact::Frame.value());
                return form;
            } },
        { "text input",
            [] {
                auto* input = new TextInputViewController;
                navigation().shouldPresentTextInputModal(input);
                return input;
            } },
    };
    QWindow* window = screen->windowHandle();
    ASSERT_TRUE(window);
    window->requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        platform::ViewController* sheet = c.present();
        testsupport::settle({ .advanceMs = 600 });
        auto* shown = dynamic_cast<platform::ViewController*>(container->currentModalViewController());
        platform::View* modal = shown ? shown->view() : sheet->view();
        ASSERT_TRUE(modal);
        const QRectF frame = modal->frame();
        // Every input the sheet shows, with the place a user sees it at before clicking anything.
        QList<QPair<QWidget*, QPoint>> inputs;
        for (QWidget* w : sheet->view()->findChildren<QWidget*>()) {
            if (!qobject_cast<platform::TextField*>(w) && !qobject_cast<platform::TextView*>(w))
                continue;
            if (!w->isVisibleTo(screen.get()) || !w->isEnabled() || w->width() < 4 || w->height() < 4)
                continue;
            // A field under a control of its own (the group field's cover opens the picker) is not clicked.
            const QPoint at = uitest::windowPoint(w, QRectF(w->rect()).center());
            QWidget* hit = w->window()->childAt(at);
            if (hit != w && !w->isAncestorOf(hit))
                continue;
            inputs.append({ w, at });
        }
        ASSERT_FALSE(inputs.isEmpty());
        for (const auto& [input, at] : inputs) {
            SCOPED_TRACE(input->objectName().toStdString() + " " + input->metaObject()->className());
            QTest::mouseClick(window, Qt::LeftButton, {}, at);
            testsupport::settle({ .advanceMs = 600 });
            QWidget* focus = QApplication::focusWidget();
            EXPECT_TRUE(focus && (focus == input || input->isAncestorOf(focus)))
                << "the focus went to " << (focus ? focus->metaObject()->className() : "nothing");
            EXPECT_EQ(modal->frame(), frame);
        }
        navigation().didDismissModal();
        testsupport::settle({ .advanceMs = 600 });
    }
}

TEST_F(TabletModals, ANewListingAsksBeforeATapOutsideClosesIt)
{
    startShell();
    NewListingContainerViewController* flow = Storyboard::Instantiate::MyListings::New::VC();
    ASSERT_TRUE(flow);
    QPointer<NewListingContainerViewController> guard(flow);
    navigation().shouldPresentModalIn(new platform::NavigationController(flow), Modal::NewListing::Frame.value());
    testsupport::settle({ .advanceMs = 400 });
    auto exitQuestion = [&]() -> AlertController* {
        for (platform::ViewController* screen : platform::ViewController::allViewControllers())
            if (auto* alert = qobject_cast<AlertController*>(screen); alert && alert->presentingViewController())
                return alert;
        return nullptr;
    };
    auto answer = [&](const QString& title) {
        AlertController* alert = exitQuestion();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->alertTitle().value_or(QString()), QStringLiteral("ARE YOU SURE YOU WANT TO EXIT?"));
        for (const auto& action : alert->actions())
            if (action->title().value_or(QString()) == title) {
                uitest::click(alert->buttonForAction(action.get()));
                testsupport::settle({ .advanceMs = 600 });
                return;
            }
        FAIL() << "no " << title.toStdString();
    };

    // Asked, and told to stay: the flow stays up and a second tap outside asks again.
    tapBackdrop();
    testsupport::settle({ .advanceMs = 400 });
    answer(QStringLiteral("CANCEL"));
    EXPECT_FALSE(overlay()->isHiddenView());
    EXPECT_EQ(container->currentModalViewController(), flow);
    tapBackdrop();
    testsupport::settle({ .advanceMs = 400 });
    answer(QStringLiteral("CONTINUE"));
    testsupport::settle({ .advanceMs = 1000 });
    EXPECT_TRUE(overlay()->isHiddenView());
    EXPECT_EQ(container->currentModalViewController(), nullptr);
    EXPECT_TRUE(overlay()->subviews().isEmpty());
}

// ---- The modal in hand and the backdrop's clean-up

TEST_F(TabletModals, AModalThatClosedItselfIsNeverCancelledAgain)
{
    startShell();
    auto* modal = new FakeModal;
    QPointer<FakeModal> guard(modal);
    navigation().shouldPresentModal(modal);
    testsupport::settle({ .advanceMs = 400 });
    // Its own close, not the backdrop.
    navigation().didDismissModal();
    EXPECT_EQ(container->currentModalViewController(), nullptr);
    testsupport::settle({ .advanceMs = 600 });
    EXPECT_FALSE(isChild(modal));
    // A later tap on the backdrop (shown again for a screen that cannot be cancelled) reaches nobody.
    container->revealTransparentOverlay();
    testsupport::settle({ .advanceMs = 400 });
    tapBackdrop();
    testsupport::settle({ .advanceMs = 400 });
    if (guard) {
        EXPECT_EQ(guard->cancels, 0);
    }
    // Nor does moving the modal in hand.
    container->updateInterfaceFor(QRectF(10, 10, 100, 100));
    testsupport::settle({ .advanceMs = 400 });
    if (guard && guard->viewIfLoaded()) {
        EXPECT_NE(guard->view()->frame(), QRectF(10, 10, 100, 100));
    }
}

TEST_F(TabletModals, AModalPresentedWhileTheBackdropFadesOutStays)
{
    startShell();
    auto* first = new FakeModal;
    navigation().shouldPresentModal(first);
    testsupport::settle({ .advanceMs = 400 });
    QPointer<platform::View> firstView(first->view());
    QPointer<platform::View> firstRing(container->modalInnerBorder());
    navigation().didDismissModal();
    advance(100);
    auto* second = new FakeModal;
    auto* stack = new platform::NavigationController(second);
    navigation().shouldPresentModalIn(stack);
    testsupport::settle({ .advanceMs = 800 });
    // The stale hide took only what it held: the first modal and its ring.
    EXPECT_FALSE(overlay()->isHiddenView());
    EXPECT_DOUBLE_EQ(overlay()->presentationAlpha(), 1.0);
    EXPECT_EQ(root()->subviews().last(), overlay());
    EXPECT_EQ(stack->view()->parentWidget(), overlay());
    EXPECT_TRUE(!firstView || firstView->parentWidget() != overlay());
    EXPECT_TRUE(!firstRing || firstRing->parentWidget() != overlay());
    EXPECT_EQ(container->modalInnerBorder()->parentWidget(), overlay());
    EXPECT_EQ(overlay()->subviews().size(), 4) << "three ring views and the new modal";
    EXPECT_EQ(container->currentModalViewController(), second);
    EXPECT_TRUE(isChild(stack));
    EXPECT_FALSE(isChild(first));
    // And the new modal still closes from a tap outside.
    tapBackdrop();
    testsupport::settle({ .advanceMs = 600 });
    EXPECT_TRUE(overlay()->isHiddenView());
    EXPECT_TRUE(overlay()->subviews().isEmpty());
}

TEST_F(TabletModals, TheModalInHandFollowsANewFrameWithItsRing)
{
    startShell();
    auto* modal = new FakeModal;
    auto* stack = new platform::NavigationController(modal);
    navigation().shouldPresentModalIn(stack, Modal::AddContact::Frame.value());
    testsupport::settle({ .advanceMs = 400 });
    const QRectF raised = Modal::KeyboardAdjustedFrame(
        Modal::AddContact::Frame.value(), QRectF(0, root()->height() - 400, root()->width(), 400));
    navigation().shouldUpdateCurrentModalWith(raised);
    testsupport::settle({ .advanceMs = 400 });
    // The stack moves, not the screen inside it.
    EXPECT_EQ(stack->view()->frame(), pixels(raised));
    EXPECT_EQ(container->modalInnerBorder()->frame(), pixels(raised).adjusted(-1, -1, 1, 1));
    EXPECT_EQ(container->modalOuterBorder()->frame(), QRectF());
}

// ---- The progress card

TEST_F(TabletModals, ProgressCardsFadeInTheMiddleAndTheLastOneGoesBeforeItsCompletion)
{
    startShell();
    int completions = 0;
    // Never shown: nothing happens, the completion is not called.
    navigation().dismissHUD([&] { ++completions; });
    testsupport::settle({ .advanceMs = 500 });
    EXPECT_EQ(completions, 0);

    auto* first = new VeltmoorHUDViewController;
    navigation().presentHUD(first);
    EXPECT_EQ(first->view()->frame().toRect(), UIConstants::iPad::HUD::Frame.value().toRect());
    EXPECT_EQ(root()->subviews().last(), first->view());
    advance(150);
    EXPECT_LT(first->view()->presentationAlpha(), 1.0);
    advance(200);
    EXPECT_DOUBLE_EQ(first->view()->presentationAlpha(), 1.0);

    // A second card takes the first one's place at once and fades in.
    auto* second = new VeltmoorHUDViewController;
    QPointer<VeltmoorHUDViewController> firstGuard(first);
    navigation().presentHUD(second);
    EXPECT_TRUE(!firstGuard || firstGuard->view()->parentWidget() != root());
    EXPECT_FALSE(isChild(first));
    EXPECT_EQ(container->currentHUDController(), second);
    EXPECT_DOUBLE_EQ(second->view()->presentationAlpha(), 0.0);
    testsupport::settle({ .advanceMs = 400 });

    // Over an open modal the card lies above the backdrop; a modal revealed later covers it.
    navigation().shouldPresentModal(new FakeModal);
    testsupport::settle({ .advanceMs = 400 });
    EXPECT_GT(root()->subviews().indexOf(overlay()), root()->subviews().indexOf(second->view()));
    navigation().didDismissModal();
    testsupport::settle({ .advanceMs = 500 });

    QPointer<platform::View> secondView(second->view());
    navigation().dismissHUD([&] { ++completions; });
    advance(150);
    EXPECT_EQ(completions, 0) << "the completion waits for the fade";
    EXPECT_EQ(secondView->parentWidget(), root());
    advance(250);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(!secondView || secondView->parentWidget() != root());
    EXPECT_FALSE(isChild(second));
}

TEST_F(TabletModals, TheCardHUDGoesThroughTheContainer)
{
    startShell();
    VeltmoorHUD::sharedHUD().showLoading(HUDStyle::light);
    VeltmoorHUDViewController* card = VeltmoorHUD::sharedHUD().hudViewController();
    ASSERT_TRUE(card);
    EXPECT_EQ(container->currentHUDController(), card);
    EXPECT_EQ(card->parentViewController(), container);
    testsupport::settle({ .advanceMs = 400 });
    save(QStringLiteral("tablet-shell-hud-tablet.png"));
    int completions = 0;
    VeltmoorHUD::sharedHUD().completeLoadingWithSuccess(true, QStringLiteral("Saved"), [&] { ++completions; });
    testsupport::settle({ .advanceMs = 4000 });
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(VeltmoorHUD::sharedHUD().hudViewController(), nullptr);
    EXPECT_FALSE(isChild(card));
}

// ---- The account window, the chart reorder screen and sharing

TEST_F(TabletModals, TheAccountWindowIsNewEachTimeAndFadesOutInAQuarterSecond)
{
    startShell(true);
    container->updateInterfaceForUserModal();
    QPointer<platform::Window> first = container->userModalWindow();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->isKeyWindow());
    EXPECT_TRUE(first->isWindowVisible());
    ASSERT_TRUE(qobject_cast<platform::NavigationController*>(first->rootViewController()));
    testsupport::settle({ .advanceMs = 800 });
    save(QStringLiteral("tablet-shell-account-tablet.png"));

    container->updateInterfaceToDismissUserModal();
    advance(200);
    EXPECT_GT(first->presentationAlpha(), 0.0);
    EXPECT_TRUE(first->isWindowVisible());
    advance(60);
    EXPECT_TRUE(!first || !first->isWindowVisible());
    EXPECT_TRUE(!first || !first->isKeyWindow());
    EXPECT_TRUE(window->isKeyWindow()) << "the shell's window takes input again";
    // Once faded out the window and its panel go, rather than staying behind the shell until the next opening.
    EXPECT_TRUE(testsupport::waitUntil([&] { return !first; }, 3000)) << "the account window outlives its fade";

    container->updateInterfaceForUserModal();
    EXPECT_NE(container->userModalWindow(), first.data());
    EXPECT_TRUE(container->userModalWindow()->isKeyWindow());
    container->updateInterfaceToDismissUserModal();
    testsupport::settle({ .advanceMs = 500 });
}

// Escape, sent to the window, closes the account panel as a tap beside it does: the window fades and goes, and
// the shell's window takes the keys again. Before, Escape did nothing on the panel.
TEST_F(TabletModals, EscapeClosesTheAccountPanel)
{
    startShell(true);
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    container->updateInterfaceForUserModal();
    QPointer<platform::Window> panel = container->userModalWindow();
    ASSERT_TRUE(panel);
    testsupport::settle({ .advanceMs = 800 });
    ASSERT_TRUE(panel->isKeyWindow());
    QTest::keyClick(uitest::windowHandleOf(screen.get()), Qt::Key_Escape);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle({ .advanceMs = 100 });
        return !panel || !panel->isWindowVisible();
    }, 5000)) << "Escape left the account panel up";
    EXPECT_TRUE(window->isKeyWindow()) << "the shell's window takes the keys again";
}

TEST_F(TabletModals, TheChartReorderScreenCoversTheContainerAndFadesAway)
{
    startShell();
    auto* reorder = new PlainScreen;
    navigation().shouldPresentChartReorderInterface(reorder);
    EXPECT_EQ(container->chartReorderViewController(), reorder);
    EXPECT_EQ(reorder->view()->frame(), root()->bounds());
    EXPECT_EQ(root()->subviews().last(), reorder->view());
    EXPECT_TRUE(isChild(reorder));
    QPointer<PlainScreen> guard(reorder);
    navigation().shouldDismissChartReorderInterface();
    advance(150);
    ASSERT_TRUE(guard);
    EXPECT_GT(reorder->view()->presentationAlpha(), 0.0);
    EXPECT_EQ(reorder->view()->parentWidget(), root());
    testsupport::settle({ .advanceMs = 400 });
    EXPECT_TRUE(!guard || guard->view()->parentWidget() != root());
    EXPECT_FALSE(isChild(reorder));
}

TEST_F(TabletModals, TheShareChoicesHangOverTheWholeContainer)
{
    startShell(true);
    auto recording = std::make_shared<platform::services::RecordingShare>();
    platform::services::Share::setShared(recording);
    platform::services::ShareContent content;
    content.url = QUrl(QStringLiteral("https://veltmoor.example/listing/1"));
    navigation().shouldPresentSharingActivityController(content);
    ASSERT_EQ(recording->anchors.size(), 1);
    EXPECT_EQ(recording->anchors.first(), root());
    EXPECT_EQ(recording->shared.first().url, content.url);

    // The picture: the local share's choices drawn where they pop up over the shell.
    auto local = std::make_shared<platform::services::LocalShare>();
    local->setUrlOpener([](const QUrl&) { return true; });
    platform::services::Share::setShared(local);
    content.subject = QStringLiteral("A listing");
    navigation().shouldPresentSharingActivityController(content);
    QMenu* menu = local->currentMenu();
    ASSERT_TRUE(menu);
    QImage picture = screen->grab().toImage();
    {
        QPainter painter(&picture);
        painter.drawPixmap(screen->mapFromGlobal(menu->pos()), menu->grab());
    }
    EXPECT_TRUE(picture.save(testsupport::galleryFolder() + QStringLiteral("tablet-shell-share-tablet.png")));
    menu->close();
}

// ---- The requests without a container

TEST_F(TabletModals, WithoutAContainerTheRequestsShowNothingAndCallNoCompletion)
{
    NavigationManager& manager = navigation();
    manager.setContainer(nullptr);
    QPointer<FakeModal> modal(new FakeModal);
    manager.shouldPresentModal(modal);
    QPointer<platform::NavigationController> stack(new platform::NavigationController(new FakeModal));
    manager.shouldPresentModalIn(stack);
    int completions = 0;
    manager.dismissHUD([&] { ++completions; });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(modal) << "handed over and let go";
    EXPECT_FALSE(stack);
    EXPECT_EQ(completions, 0);
}

// ---- The picture of a modal

// An alert of a screen in the modal pane (the profile editor's) is laid out over the whole shell, not
// inside the modal's frame.
TEST_F(TabletModals, AnAlertOfTheModalCentresOverTheWholeShell)
{
    startShell(true);
    auto* settings = Storyboard::Instantiate::SettingsVC();
    ASSERT_TRUE(settings);
    auto* stack = new platform::NavigationController(settings);
    navigation().shouldPresentModalIn(stack, Modal::Settings::Frame.value());
    testsupport::settle({ .advanceMs = 1200 });
    auto* alert = new AlertController(QStringLiteral("Invalid email address"), QString(), AlertControllerStyle::alert);
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("OK"), AlertActionStyle::preferred));
    settings->present(alert, true);
    testsupport::settle({ .advanceMs = 1200 });
    QWidget* shown = alert->view();
    ASSERT_TRUE(shown->isVisibleTo(shown->window()));
    EXPECT_FALSE(stack->view()->isAncestorOf(shown));
    const QRect inWindow(shown->mapTo(shown->window(), QPoint()), shown->size());
    EXPECT_LE(std::abs(inWindow.center().x() - shown->window()->width() / 2), 1);
    EXPECT_LE(std::abs(inWindow.center().y() - shown->window()->height() / 2), 1);
    save(QStringLiteral("tablet-shell-modal-alert-tablet.png"));
    alert->platform::ViewController::dismiss(false);
    navigation().didDismissModal();
    testsupport::settle({ .advanceMs = 500 });
}

TEST_F(TabletModals, Gallery)
{
    startShell(true);
    auto* input = new TextInputViewController;
    input->textFieldPlaceholder = QStringLiteral("Tag name");
    navigation().shouldPresentTextInputModal(input);
    testsupport::settle({ .advanceMs = 1200 });
    save(QStringLiteral("tablet-shell-modal-tablet.png"));
    navigation().didDismissModal();
    testsupport::settle({ .advanceMs = 500 });
}

} // namespace

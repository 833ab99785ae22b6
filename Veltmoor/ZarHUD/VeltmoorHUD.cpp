/*
 * Runs one current card at a time, from creation to the moment it has left the screen. The public
 * show calls meet in a single routine that fills in a card, makes it current and presents it,
 * modally on the phone or as a child controller on the tablet. Cards report their own end through
 * cardDidEnd, which leads to the same removal as an outside call to remove. Removal may finish
 * later, so one pointer names the current card and another the one on its way out. The stored
 * completion runs after both have been settled.
 */
#include "Veltmoor/ZarHUD/VeltmoorHUD.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/iPadContainerViewController.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"

#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"

using namespace platform;

VeltmoorHUD& VeltmoorHUD::sharedHUD()
{
    // Made on the first call and never deleted, so no destructor runs for it at program exit.
    static VeltmoorHUD* hud = new VeltmoorHUD;
    return *hud;
}

void VeltmoorHUD::showWithSuccess(HUDStyle style, const QString& message, std::optional<QPointF> killAnimationCoord)
{
    show(style, HUDType::success, message, killAnimationCoord);
}

void VeltmoorHUD::showWithError(HUDStyle style, const QString& message, std::optional<QPointF> killAnimationCoord)
{
    show(style, HUDType::error, message, killAnimationCoord);
}

void VeltmoorHUD::showLoading(HUDStyle style, const QString& message)
{
    show(style, HUDType::loading, message);
}

// Fills in the card before anything asks for its view, because the card reads its type, style and
// message once, while the view loads. The coordinate becomes the point it flies to at its end.
void VeltmoorHUD::show(HUDStyle style, HUDType type, const QString& message, std::optional<QPointF> killAnimationCoord)
{
    auto* card = new VeltmoorHUDViewController;
    card->setModalPresentationStyle(ModalPresentationStyle::overCurrentContext);
    card->setModalTransitionStyle(ModalTransitionStyle::crossDissolve);
    card->currentStyle = style;
    card->currentType = type;
    card->destinationCoordinate = killAnimationCoord;
    card->message = message;

    // The new card becomes current before the old one is taken down, so an end reported by the old
    // card no longer matches in cardDidEnd and is ignored.
    VeltmoorHUDViewController* previous = m_hud;
    m_hud = card;
    auto presentCard = [this, card] {
        // This may run only after the old card's dismissal, and by then a further show can have
        // made another card current; the check keeps the outdated one off the screen.
        if (m_hud == card)
            present(true, [] { DebugManager::debug(QStringLiteral("yeey")); });
    };
    if (!previous) {
        presentCard();
        return;
    }
    // A card still up gives way at once, so the new one can be presented and the old one's timers end nothing.
    // Whoever waited for the old card hears that it has gone.
    runDismissCompletion();
    if (ViewController* presenting = previous->presentingViewController()) {
        presenting->dismiss(false, presentCard);
        return;
    }
    // The tablet case without a modal presentation: the card was added as a child, so its view and
    // its parent link are undone here by hand.
    if (previous->parentViewController()) {
        if (View* view = previous->viewIfLoaded())
            view->removeFromSuperview();
        previous->willMove(nullptr);
        previous->removeFromParent();
    }
    ViewController::releaseLater(previous);
    presentCard();
}

void VeltmoorHUD::present(bool animated, std::function<void()> completion)
{
    Screen* screen = Screen::main();
    platform::Window* key = screen ? screen->keyWindow() : nullptr;
    ViewController* root = key ? key->rootViewController() : nullptr;
    if (!root)
        return;
    presentFromController(root, animated, std::move(completion));
}

// Walks down to the controller the user is looking at, then presents the card there. The
// completion goes only with the phone's modal presentation.
void VeltmoorHUD::presentFromController(ViewController* controller, bool animated, std::function<void()> completion)
{
    // Containers can be nested, so each step looks again: a tab bar whose selected tab is a
    // navigation controller leads first to that controller and then to its visible screen. A
    // container with nothing selected or visible ends the walk and is used itself.
    for (;;) {
        if (auto* navigation = qobject_cast<NavigationController*>(controller);
            navigation && navigation->visibleViewController()) {
            controller = navigation->visibleViewController();
            continue;
        }
        if (auto* tabs = qobject_cast<TabBarController*>(controller); tabs && tabs->selectedViewController()) {
            controller = tabs->selectedViewController();
            continue;
        }
        break;
    }
    VeltmoorHUDViewController* card = m_hud;
    if (!card)
        return;
    if (DeviceManager::sharedInstance().iPhone()) {
        controller->present(card, animated, std::move(completion));
        return;
    }
    // On the tablet the card sits in the middle of the shell, above everything in it, and fades in.
    NavigationManager& navigation = NavigationManager::sharedInstance();
    if (navigation.iPadContainer()) {
        navigation.presentHUD(card);
        return;
    }
    // With no shell, the card joins the outermost parent, so its frame is set in that view and it
    // lies above every child screen.
    ViewController* container = controller;
    while (container->parentViewController())
        container = container->parentViewController();
    // Asking for the view loads it. Frame, layout and zero alpha are all set before it is added,
    // so it first appears in place and fades in from nothing.
    View* cardView = card->view();
    cardView->setFrame(UIConstants::iPad::HUD::Frame.value());
    cardView->layoutIfNeeded();
    container->addChild(card);
    cardView->setAlpha(0);
    cardView->setHidden(false);
    container->view()->addSubview(cardView);
    container->view()->bringSubviewToFront(cardView);
    card->didMove(container);
    animate(tabletFadeDuration, [cardView] { cardView->setAlpha(1); });
}

// The completion is stored first because both ways out need it: remove runs it at once for a card
// not on screen, while a visible card reaches it later through its timer, cardDidEnd and remove.
void VeltmoorHUD::completeLoadingWithSuccess(bool success, const QString& message, std::function<void()> completion)
{
    m_dismissCompletion = std::move(completion);
    // A card that never reached the screen has nothing to show the outcome on: it goes at once.
    if (!m_hud || (!m_hud->presentingViewController() && !m_hud->parentViewController())) {
        remove(true);
        return;
    }
    DebugManager::debug(QStringLiteral("transfer this to completion: ") + message);
    m_hud->transferFromLoadingToComplete(success, message);
}

void VeltmoorHUD::cardDidEnd(VeltmoorHUDViewController* card, bool animated)
{
    if (card && card == m_hud)
        remove(animated);
}

// Picks the way out that matches how the card came in: the tablet shell, a child of another
// controller, a modal presentation, or never shown. The animated flag matters only to the modal
// dismissal; the child fade here runs regardless.
void VeltmoorHUD::remove(bool animated)
{
    VeltmoorHUDViewController* card = m_hud;
    if (card && card == m_removing)
        return; // already going; its completion runs once it has gone
    if (!card) {
        runDismissCompletion();
        return;
    }
    // The callbacks below run later, when the card may already be destroyed; the guarded pointer
    // then reads null instead of dangling.
    QPointer<VeltmoorHUDViewController> guard(card);
    NavigationManager& navigation = NavigationManager::sharedInstance();
    iPadContainerViewController* shell = navigation.iPadContainer();
    if (shell && card->parentViewController() == shell && shell->currentHUDController() == card) {
        // The shell fades the card out and lets it go; the caller hears the end after that.
        m_removing = card;
        navigation.dismissHUD([this, guard] { didRemove(guard); });
        return;
    }
    if (!DeviceManager::sharedInstance().iPhone() && card->parentViewController()) {
        m_removing = card;
        View* cardView = card->view();
        animate(
            tabletFadeDuration, [cardView] { cardView->setAlpha(0); },
            [this, guard](bool) {
                if (guard) {
                    if (View* view = guard->viewIfLoaded())
                        view->removeFromSuperview();
                    // The controller is told it is leaving before the parent link is cut, the
                    // reverse of the order used when it was added.
                    guard->willMove(nullptr);
                    guard->removeFromParent();
                }
                didRemove(guard);
            });
        return;
    }
    if (ViewController* presenting = card->presentingViewController()) {
        m_removing = card;
        presenting->dismiss(animated, [this, guard] { didRemove(guard); });
        return;
    }
    // A card that never reached the screen: nothing to take away, but the caller still hears the end.
    m_hud = nullptr;
    // The current pointer is already empty here, so a completion that shows another card finds no
    // previous one to take down.
    ViewController::releaseLater(card);
    runDismissCompletion();
}

// Shared end of the three deferred removals. Each pointer is cleared only if it still names this
// card, so a newer card put up during the fade stays current. Both are settled before the
// completion runs, which lets it call show again.
void VeltmoorHUD::didRemove(VeltmoorHUDViewController* card)
{
    if (m_removing == card)
        m_removing = nullptr;
    if (m_hud == card)
        m_hud = nullptr;
    runDismissCompletion();
}

void VeltmoorHUD::runDismissCompletion()
{
    // Cleared before it runs: a completion belongs to one card and runs once.
    if (auto completion = std::exchange(m_dismissCompletion, {}))
        completion();
}

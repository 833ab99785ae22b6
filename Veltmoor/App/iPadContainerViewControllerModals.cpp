// The container's layered content: modal screens over the dimmed panes with their hairline ring, the
// progress card in the middle, the share choices, the account panel's own window and the chart
// reorder screen over everything.
#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Alerts/TextInputViewController.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/ZarHUD/VeltmoorHUDViewController.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"

#include "platform/services/Share.h"
#include "platform/ui/Animation.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "platform/ui/Accessibility.h"

namespace {

// The platform's light grey (two thirds white), the colour of the ring around a modal.
const QColor modalRingColor = QColor::fromRgbF(2.0 / 3.0, 2.0 / 3.0, 2.0 / 3.0);

// Asks the container which touches the backdrop's recognisers may take.
class OverlayTouchFilter : public platform::GestureRecognizerDelegate
{
public:
    explicit OverlayTouchFilter(const iPadContainerViewController* container)
        : m_container(container)
    {
    }
    bool shouldReceiveTouch(platform::GestureRecognizer* recognizer, const QPointF& locationInView) override
    {
        platform::View* overlay = recognizer ? recognizer->view() : nullptr;
        // Where the device's keyboard stands, a touch is the keyboard's: a modal that moved up for it
        // leaves backdrop where its buttons were, and a tap meant for them must not close it.
        if (overlay && onKeyboard(*overlay, locationInView))
            return false;
        QWidget* touched = overlay ? overlay->childAt(locationInView.toPoint()) : nullptr;
        if (overlay && !touched && overlay->rect().contains(locationInView.toPoint()))
            touched = overlay;
        return m_container->gestureRecognizer(recognizer, touched);
    }

private:
    static bool onKeyboard(const platform::View& overlay, const QPointF& location)
    {
        const platform::Keyboard& keyboard = platform::Keyboard::shared();
        platform::Screen* screen = platform::Screen::main();
        if (!keyboard.isVisible() || !screen || !screen->isAncestorOf(&overlay))
            return false;
        return keyboard.frame().contains(QPointF(overlay.mapTo(screen, location.toPoint())));
    }

    const iPadContainerViewController* m_container;
};

// Views sit on whole pixels, where a ring half a point wide would show on some sides and not on others:
// a ring frame (0.5 point around the modal) becomes the modal's pixels grown by one on every side.
QRectF onWholePixels(const QRectF& ring)
{
    if (ring.isEmpty())
        return ring;
    const QRectF modal = ring.adjusted(0.5, 0.5, -0.5, -0.5);
    const int left = qRound(modal.left()), top = qRound(modal.top());
    const int right = qRound(modal.right()), bottom = qRound(modal.bottom());
    return QRectF(left - 1, top - 1, right - left + 2, bottom - top + 2);
}

// Takes a screen's view out and the screen off the container, which then lets it go.
void detach(platform::ViewController* child)
{
    if (!child)
        return;
    if (platform::View* view = child->viewIfLoaded())
        view->removeFromSuperview();
    if (child->parentViewController()) {
        child->willMove(nullptr);
        child->removeFromParent();
    }
}

} // namespace

// ---- The backdrop

void iPadContainerViewController::configureTransparentOverlay()
{
    auto* overlay = new platform::View(view()->bounds(), view());
    overlay->setBackgroundColor(Constants::Colors::ModalBackground());
    overlay->setAccessibilityIdentifier(QStringLiteral("transparentOverlay"));
    platform::Accessibility::setName(overlay, QStringLiteral("Close"));
    QPointer<iPadContainerViewController> self(this);
    auto tapped = [self](platform::GestureRecognizer&) {
        if (self)
            self->transparentOverlayTapped();
    };
    m_overlayTouchFilter = std::make_unique<OverlayTouchFilter>(this);
    auto* tap = new platform::TapGestureRecognizer(tapped);
    tap->setDelegate(m_overlayTouchFilter.get());
    overlay->addGestureRecognizer(tap);
    // A drag that starts on a modal (scrolling its list, moving a slider) is the modal's own, as a tap
    // there is; only a drag on the dimmed area counts as a tap outside.
    auto* pan = new platform::PanGestureRecognizer(tapped);
    pan->setDelegate(m_overlayTouchFilter.get());
    overlay->addGestureRecognizer(pan);
    overlay->setAlpha(0);
    overlay->setHidden(true);
    m_transparentOverlay = overlay;
}

bool iPadContainerViewController::gestureRecognizer(platform::GestureRecognizer*, QWidget* touchedView) const
{
    if (!touchedView || !m_transparentOverlay || touchedView == m_transparentOverlay.data())
        return true;
    return !m_transparentOverlay->isAncestorOf(touchedView);
}

void iPadContainerViewController::revealTransparentOverlay()
{
    showSearchMenu(false);
    if (!m_transparentOverlay)
        return;
    // A hide still fading out must leave the backdrop and this modal alone when it ends.
    ++m_overlayRevealCount;
    platform::View* overlay = m_transparentOverlay;
    UIViewExtension::removeGredientLayer(overlay);
    overlay->setBackgroundColor(Constants::Colors::ModalBackground());
    overlay->setAlpha(0);
    overlay->setHidden(false);
    view()->bringSubviewToFront(overlay);
    QPointer<platform::View> guard(overlay);
    platform::animate(transparentOverlayFadeDuration, [guard] {
        if (guard)
            guard->setAlpha(1);
    });
}

void iPadContainerViewController::transparentOverlayTapped()
{
    showSearchMenu(false);
    // Only the modal's own cancel closes it, so a modal that asks before it closes asks here too; its
    // close ends in the manager's didDismissModal, which hides the backdrop.
    // The modal stays in hand until the backdrop hides: one whose cancel asked and was told to stay
    // can still be cancelled by the next tap outside.
    if (ModalViewController* modal = currentModalViewController())
        modal->cancel();
}

void iPadContainerViewController::hideModalOverlay()
{
    hideTransparentOverlay();
}

void iPadContainerViewController::hideTransparentOverlay()
{
    showSearchMenu(false);
    // The modal in hand has closed: nothing later (a tap, a link) may cancel it again.
    m_currentModal = nullptr;
    m_currentModalObject = nullptr;
    if (!m_transparentOverlay) {
        openLinkAwaitingModal();
        return;
    }
    QPointer<platform::View> overlay = m_transparentOverlay;
    QList<QPointer<QWidget>> leaving;
    for (QWidget* subview : overlay->subviews())
        leaving.append(subview);
    const quint64 revealCount = m_overlayRevealCount;
    QPointer<iPadContainerViewController> self(this);
    platform::animate(
        transparentOverlayFadeDuration,
        [overlay] {
            if (overlay)
                overlay->setAlpha(0);
        },
        [self, overlay, leaving, revealCount](bool) {
            if (!self || !overlay)
                return;
            // Only what the backdrop held when the hide began goes; a modal presented since stays.
            for (const QPointer<QWidget>& subview : leaving) {
                if (!subview || subview->parentWidget() != overlay.data())
                    continue;
                // A modal's view goes back to its screen; the rings (and anything else) were the backdrop's own.
                const bool isModalView = subview->property("modalHolder").toBool();
                if (auto* asView = qobject_cast<platform::View*>(subview.data()))
                    asView->removeFromSuperview();
                else
                    subview->setParent(nullptr);
                if (!isModalView)
                    subview->deleteLater();
            }
            // The screens whose views went stop being children of the container.
            QList<QPointer<platform::ViewController>> kept;
            for (const QPointer<platform::ViewController>& child : std::as_const(self->m_modalChildren)) {
                if (!child)
                    continue;
                platform::View* childView = child->viewIfLoaded();
                if (childView && childView->parentWidget() == overlay.data()) {
                    kept.append(child);
                    continue;
                }
                detach(child);
            }
            self->m_modalChildren = kept;
            if (self->m_overlayRevealCount != revealCount)
                return;
            overlay->setHidden(true);
            if (platform::View* root = self->viewIfLoaded())
                root->sendSubviewToBack(overlay);
        });
    // A link that waited for the modal's answer goes on now that the modal closed.
    openLinkAwaitingModal();
}

// ---- Modals

ModalViewController* iPadContainerViewController::currentModalViewController() const
{
    return m_currentModalObject ? m_currentModal : nullptr;
}

platform::ViewController* iPadContainerViewController::childShownOnTop() const
{
    if (!m_transparentOverlay || !m_transparentOverlay->isVisibleTo(m_transparentOverlay->window()))
        return nullptr;
    for (auto it = m_modalChildren.crbegin(); it != m_modalChildren.crend(); ++it) {
        platform::View* shown = *it ? (*it)->viewIfLoaded() : nullptr;
        if (shown && shown->isVisibleTo(shown->window()) && m_transparentOverlay->isAncestorOf(shown))
            return *it;
    }
    return nullptr;
}

void iPadContainerViewController::addModalChild(platform::ViewController* viewController)
{
    // didMove follows once the view is in place, so that the screen hears that it appears.
    addChild(viewController);
    m_modalChildren.append(viewController);
}

void iPadContainerViewController::presentModalView(
    platform::ViewController* holder, ModalViewController* modal, const QRectF& frame)
{
    m_currentModal = modal;
    m_currentModalObject = dynamic_cast<QObject*>(modal);
    addBorderToModal(frame);
    platform::View* modalView = holder->view();
    modalView->setProperty("modalHolder", true);
    m_transparentOverlay->addSubview(modalView);
    m_transparentOverlay->bringSubviewToFront(modalView);
    modalView->setHidden(false);
    modalView->show();
    holder->didMove(this);
    revealTransparentOverlay();
}

void iPadContainerViewController::updateInterfaceForModal(platform::ViewController* viewController)
{
    if (!viewController)
        return;
    addModalChild(viewController);
    const QRectF frame = UIConstants::iPad::Modal::Standard::Frame.value();
    viewController->view()->setFrame(frame);
    auto* modal = dynamic_cast<ModalViewController*>(viewController);
    if (!m_transparentOverlay || !modal) {
        viewController->didMove(this);
        return;
    }
    presentModalView(viewController, modal, frame);
}

void iPadContainerViewController::updateInterfaceForModalIn(
    platform::NavigationController* navigationController, std::optional<QRectF> frame)
{
    if (!navigationController)
        return;
    addModalChild(navigationController);
    const QRectF modalFrame = frame.value_or(UIConstants::iPad::Modal::Standard::Frame.value());
    navigationController->view()->setFrame(modalFrame);
    const QList<platform::ViewController*> stack = navigationController->viewControllers();
    auto* modal = stack.isEmpty() ? nullptr : dynamic_cast<ModalViewController*>(stack.first());
    if (!m_transparentOverlay || !modal) {
        navigationController->didMove(this);
        return;
    }
    presentModalView(navigationController, modal, modalFrame);
}

void iPadContainerViewController::updateInterfaceForTextInputModal(TextInputViewController* viewController)
{
    if (!viewController)
        return;
    addModalChild(viewController);
    const QRectF frame = UIConstants::iPad::Modal::TextInput::Frame.value();
    viewController->view()->setFrame(frame);
    if (!m_transparentOverlay) {
        viewController->didMove(this);
        return;
    }
    presentModalView(viewController, viewController, frame);
}

void iPadContainerViewController::presentModal(platform::ViewController* viewController, const QRectF& frame)
{
    if (!viewController)
        return;
    if (auto* navigation = qobject_cast<platform::NavigationController*>(viewController)) {
        updateInterfaceForModalIn(navigation, frame.isNull() ? std::nullopt : std::optional<QRectF>(frame));
        return;
    }
    updateInterfaceForModal(viewController);
    if (!frame.isNull() && currentModalViewController() == dynamic_cast<ModalViewController*>(viewController))
        updateInterfaceFor(frame);
}

void iPadContainerViewController::presentTextInputModal(platform::ViewController* viewController)
{
    if (auto* input = qobject_cast<TextInputViewController*>(viewController)) {
        updateInterfaceForTextInputModal(input);
        return;
    }
    // Any other screen asking for the text-input place gets the standard one.
    presentModal(viewController, QRectF());
}

void iPadContainerViewController::addBorderToModal(const QRectF& modalFrame)
{
    if (!m_transparentOverlay)
        return;
    namespace Border = UIConstants::iPad::Modal::BorderFrame;
    const std::pair<QPointer<platform::View>*, std::pair<QRectF, QColor>> borders[] = {
        { &m_modalOuterBorder, { Border::Outer(modalFrame), Qt::black } },
        { &m_modalMiddleBorder, { Border::Middle(modalFrame), Qt::white } },
        { &m_modalInnerBorder, { Border::Inner(modalFrame), modalRingColor } },
    };
    for (const auto& [stored, look] : borders) {
        auto* border = new platform::View(onWholePixels(look.first), m_transparentOverlay);
        border->setBackgroundColor(look.second);
        border->show();
        *stored = border;
    }
}

void iPadContainerViewController::updateInterfaceFor(const QRectF& newModalFrame)
{
    ModalViewController* modal = currentModalViewController();
    if (!modal || !m_transparentOverlay)
        return;
    auto* screen = dynamic_cast<platform::ViewController*>(modal);
    if (!screen)
        return;
    platform::NavigationController* navigation = screen->navigationController();
    platform::ViewController* holder = navigation ? navigation : screen;
    QPointer<platform::ViewController> holderGuard(holder);
    QPointer<iPadContainerViewController> self(this);
    platform::animate(modalFrameAnimationDuration, [self, holderGuard, newModalFrame] {
        if (!self)
            return;
        if (holderGuard)
            holderGuard->view()->setFrame(newModalFrame);
        if (self->m_modalOuterBorder && self->m_modalMiddleBorder && self->m_modalInnerBorder) {
            namespace Border = UIConstants::iPad::Modal::BorderFrame;
            self->m_modalOuterBorder->setFrame(onWholePixels(Border::Outer(newModalFrame)));
            self->m_modalMiddleBorder->setFrame(onWholePixels(Border::Middle(newModalFrame)));
            self->m_modalInnerBorder->setFrame(onWholePixels(Border::Inner(newModalFrame)));
        }
        if (self->m_transparentOverlay)
            self->m_transparentOverlay->layoutIfNeeded();
    });
}

void iPadContainerViewController::updateModalFrame(const QRectF& frame)
{
    updateInterfaceFor(frame);
}

// ---- Sharing

void iPadContainerViewController::updateInterfaceForEntitySharingWithController(
    const platform::services::ShareContent& content)
{
    // The choices hang over the whole container, pointing nowhere in particular.
    platform::services::Share::shared().share(content, view());
}

void iPadContainerViewController::presentSharingActivity(const platform::services::ShareContent& content)
{
    updateInterfaceForEntitySharingWithController(content);
}

// ---- The account window

void iPadContainerViewController::updateInterfaceForUserModal()
{
    showSearchMenu(false);
    platform::Screen* screen = view()->window() ? qobject_cast<platform::Screen*>(view()->window()) : nullptr;
    auto* window = new platform::Window(screen);
    // The earlier window has faded out; the new one takes its place.
    if (m_userModalWindow && m_userModalWindow != window)
        m_userModalWindow->deleteLater();
    m_userModalWindow = window;
    window->setBackgroundColor(Qt::transparent);
    platform::NavigationController* panel = Storyboard::Instantiate::AccountsVC();
    if (!panel)
        return;
    window->setRootViewController(panel);
    window->makeKeyAndVisible();
}

void iPadContainerViewController::updateInterfaceToDismissUserModal()
{
    if (!m_userModalWindow)
        return;
    QPointer<platform::Window> window = m_userModalWindow;
    platform::animate(
        userModalFadeDuration,
        [window] {
            if (window)
                window->setAlpha(0);
        },
        [window](bool) {
            // Hiding it hands the key status back to the window below; the window and its panel then go, so
            // that nothing of the panel stays alive behind the shell until the next one opens.
            if (window) {
                window->setVisible(false);
                window->deleteLater();
            }
        });
}

// ---- The chart reorder screen

void iPadContainerViewController::updateInterfaceForChartReorderView(platform::ViewController* viewController)
{
    if (!viewController)
        return;
    m_chartReorderViewController = viewController;
    addChild(viewController);
    viewController->view()->setFrame(view()->bounds());
    view()->addSubview(viewController->view());
    view()->bringSubviewToFront(viewController->view());
    viewController->view()->show();
    viewController->didMove(this);
}

void iPadContainerViewController::updateInterfaceToDismissChartReorderView()
{
    if (!m_chartReorderViewController)
        return;
    QPointer<platform::ViewController> reorder = m_chartReorderViewController;
    platform::View* reorderView = reorder->view();
    QPointer<platform::View> viewGuard(reorderView);
    platform::animate(
        chartReorderFadeDuration,
        [viewGuard] {
            if (viewGuard)
                viewGuard->setAlpha(0);
        },
        [reorder](bool) { detach(reorder); });
}

void iPadContainerViewController::presentChartReorderInterface(platform::ViewController* viewController)
{
    updateInterfaceForChartReorderView(viewController);
}

void iPadContainerViewController::dismissChartReorderInterface()
{
    updateInterfaceToDismissChartReorderView();
}

// ---- The progress card

VeltmoorHUDViewController* iPadContainerViewController::currentHUDController() const
{
    return m_currentHUDController;
}

void iPadContainerViewController::presentHUD(VeltmoorHUDViewController* card)
{
    if (!card)
        return;
    addChild(card);
    if (m_currentHUDController && m_currentHUDController != card)
        detach(m_currentHUDController);
    m_currentHUDController = card;
    m_hudEverPresented = true;
    platform::View* cardView = card->view();
    cardView->setFrame(UIConstants::iPad::HUD::Frame.value());
    cardView->layoutIfNeeded();
    cardView->setAlpha(0);
    // Put into the container before it shows: a view shown without a parent becomes a window of its own.
    view()->addSubview(cardView);
    cardView->setHidden(false);
    view()->bringSubviewToFront(cardView);
    cardView->show();
    card->didMove(this);
    QPointer<platform::View> guard(cardView);
    platform::animate(hudFadeDuration, [guard] {
        if (guard)
            guard->setAlpha(1);
    });
}

void iPadContainerViewController::removeHUD(std::function<void()> completion)
{
    if (!m_hudEverPresented)
        return;
    QPointer<VeltmoorHUDViewController> card = m_currentHUDController;
    if (!card) {
        // The card shown last has gone already; whoever waits for it hears so now.
        if (completion)
            completion();
        return;
    }
    QPointer<platform::View> cardView(card->view());
    platform::animate(
        hudFadeDuration,
        [cardView] {
            if (cardView)
                cardView->setAlpha(0);
        },
        [card, completion = std::move(completion)](bool) {
            detach(card);
            if (completion)
                completion();
        });
}

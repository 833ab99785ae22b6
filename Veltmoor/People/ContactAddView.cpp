/*
 * Runs the shared life of an add-contact form through the screen that contactAddScreen() returns.
 * observeKeyboard() and disappear() form a pair: the first counts the form open and registers for
 * keyboard notices, the second undoes both. A notice passes from the form's
 * keyboardWillChangeFrame() to _keyboardWillChangeFrame(), which calls handleKeyboard() and then
 * animates the layout. The service's answer ends in finishAdd() or addFailure() while the form
 * stands, and in the static answeredAfterLeaving() once it has gone.
 */
#include "Veltmoor/People/ContactAddView.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/LateAnswer.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/People/ContactFormRow.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/People/ChatViewController.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/Views/CircleButton.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Accessibility.h"

#include <QJsonObject>

namespace {

// The keyboard's curve number taken as animation option bits, as the forms always have: its low bits ask
// for user interaction and the like, and the curve bits stay clear, so the layout eases in and out.
platform::AnimationOptions optionBits(int raw)
{
    // Each flag is read from its own bit. A raw value of 7, for example, sets the bits 0x2 and
    // 0x4, so interaction and starting from the current state are on, while repeat and autoreverse
    // stay off.
    platform::AnimationOptions options;
    options.allowUserInteraction = raw & 0x2;
    options.beginFromCurrentState = raw & 0x4;
    options.repeat = raw & 0x8;
    options.autoreverse = raw & 0x10;
    // The curve sits in bits 16 to 19: 0x20000 gives 2 and so easeOut. A small number such as 7
    // leaves these bits at 0 and lands in the default, as does a value above 3.
    switch ((raw >> 16) & 0xF) {
    case 1:
        options.curve = platform::AnimationCurve::easeIn;
        break;
    case 2:
        options.curve = platform::AnimationCurve::easeOut;
        break;
    case 3:
        options.curve = platform::AnimationCurve::linear;
        break;
    default:
        options.curve = platform::AnimationCurve::easeInOut;
        break;
    }
    return options;
}

} // namespace

void ContactAddView::setTitle(const QString& title)
{
    platform::ViewController* screen = contactAddScreen();
    platform::Label* label = UIViewExtension::navigationBarViewWithTitle(title);
    label->setAccessibilityIdentifier(QStringLiteral("contactAddTitle"));
    screen->navigationItem()->setTitleView(label);
}

void ContactAddView::disappear(platform::ViewController* screen)
{
    // Balances the formOpened() of observeKeyboard(), so a late answer no longer waits for this
    // form.
    LateAnswer::formLeft(screen);
    // The form is asked for its view only when that view is loaded, so leaving does not touch a
    // view that was never built.
    if (platform::ViewController* form = contactAddScreen(); form && form->isViewLoaded())
        platform::TextField::endEditing(form->view(), true);
    // The observers are removed by `screen`, the object they were registered under, which works
    // even when contactAddScreen() no longer has a form to give.
    if (screen)
        platform::NotificationCenter::defaultCenter().removeObservers(screen, platform::Keyboard::willChangeFrameNotification);
}

void ContactAddView::observeKeyboard()
{
    platform::ViewController* screen = contactAddScreen();
    LateAnswer::formOpened(screen);
    QPointer<platform::ViewController> form(screen);
    ContactAddView* self = this;
    // One registration at a time, however often the form appears.
    platform::NotificationCenter::defaultCenter().removeObservers(screen, platform::Keyboard::willChangeFrameNotification);
    // `self` is a raw pointer because ContactAddView is no QObject. The weak `form` answers for
    // its lifetime, which holds only while the screen and this object are one form and go
    // together.
    platform::NotificationCenter::defaultCenter().addObserver(
        screen, platform::Keyboard::willChangeFrameNotification, [form, self](const platform::Notification& notification) {
            if (form)
                self->keyboardWillChangeFrame(notification.userInfo);
        });
}

KeyboardState ContactAddView::keyboardState(const QRectF& endFrame)
{
    // With a screen 800 high, an end frame at y 800 means down and one at y 500 means up.
    return endFrame.y() == DeviceManager::sharedInstance().screenHeight() ? KeyboardState::down : KeyboardState::up;
}

void ContactAddView::_keyboardWillChangeFrame(const QVariantMap& userInfo)
{
    if (userInfo.isEmpty())
        return;
    const QVariant duration = userInfo.value(platform::Keyboard::animationDurationKey);
    const QVariant curve = userInfo.value(platform::Keyboard::animationCurveKey);
    const QVariant end = userInfo.value(platform::Keyboard::frameEndKey);
    // The types are checked and not converted: a duration stored as an int makes the notice count
    // as incomplete. Only the curve may come as either of two integer types.
    if (duration.typeId() != QMetaType::Double || (curve.typeId() != QMetaType::Int && curve.typeId() != QMetaType::LongLong)
        || end.typeId() != QMetaType::QRectF)
        return;
    const QRectF endFrame = end.toRectF();
    // The form moves its views first, so that the layout pass inside the animation below has a
    // change to animate.
    handleKeyboard(keyboardState(endFrame), endFrame);
    QPointer<platform::View> view(contactAddScreen()->view());
    platform::animate(duration.toDouble(), 0, optionBits(curve.toInt()), [view] {
        if (view)
            view->layoutIfNeeded();
    });
}

void ContactAddView::finishAdd(const QString& email, const std::optional<QString>& name)
{
    platform::ViewController* screen = contactAddScreen();
    // Share mode returns early: the form stays in the stack beneath the chat, and the list gets
    // neither a scroll target nor a reload. A list that has gone skips this whole block, and the
    // form still closes.
    if (VeltmoorUserListViewController* list = delegate.data()) {
        if (list->shareMode) {
            auto* chat = qobject_cast<ChatViewController*>(StoryboardNames::viewController(
                StoryboardName::conversations, Constants::ViewControllerIdentifiers::ChatViewController));
            if (!chat)
                return;
            // The partner is built as JSON because User is made from it. The name's key is left
            // out when no name is known, not stored empty.
            QJsonObject partner { { QStringLiteral("email"), email } };
            if (name)
                partner.insert(QStringLiteral("internal_full_name"), *name);
            chat->chatPartner = ShortContact(User(partner));
            chat->context = list->context;
            // Only a navigation stack can take the chat over; without one it would have no holder,
            // so it is deleted here.
            if (platform::NavigationController* navigation = screen->navigationController())
                navigation->pushViewController(chat, true);
            else
                chat->deleteLater();
            return;
        }
        // One target is set, the name before the e-mail.
        if (name)
            list->scrollToName = *name;
        else
            list->scrollToEmail = email;
        list->refreshData = true;
    }
    // The phone's form was pushed and is popped. On the tablet the manager first hears of the
    // changed contacts and then of the closed modal.
    if (DeviceManager::sharedInstance().iPhone()) {
        if (platform::NavigationController* navigation = screen->navigationController())
            navigation->popViewController(true);
        return;
    }
    NavigationManager::sharedInstance().didUpdateContacts();
    NavigationManager::sharedInstance().didDismissModal();
}

void ContactAddView::answeredAfterLeaving(
    const QPointer<VeltmoorUserListViewController>& list, bool failed, const QString& failure, const QString& attempt)
{
    if (failed) {
        // The form it came from has gone: the word names what was tried, and waits while another form stands.
        LateAnswer::say(failure, attempt, list.data());
        return;
    }
    if (!list)
        return;
    // The list that showed again before the answer has not got the new contact yet.
    list->refreshData = true;
    // A list on screen reloads at once; a hidden one is left with the flag set above.
    if (list->isAppeared())
        list->refresh();
}

void ContactAddView::addFailure(const QString& message)
{
    // The text goes in as the alert's title and the message beneath it stays empty.
    contactAddScreen()->present(Constants::Alert(message, QString(), QStringLiteral("Ok")), true);
}

int ContactAddView::supportedInterfaceOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

ContactAddView::InviteStrip ContactAddView::makeInviteStrip(platform::View* root, const QString& containerId,
    const QString& buttonId, std::function<void(platform::Control*)> tapped, QObject* context)
{
    InviteStrip strip;
    // `root` owns the container, which owns the button and the caption, so the returned pointers
    // are valid only as long as `root` lives and must not be deleted by the caller.
    strip.container = new platform::View(root);
    strip.container->setAccessibilityIdentifier(containerId);
    strip.button = new CircleButton(
        QRectF(0, 0, UIConstants::FloatingButton::Height, UIConstants::FloatingButton::Height), strip.container);
    strip.button->setAccessibilityIdentifier(buttonId);
    strip.button->setTitle(QStringLiteral("➜"));
    // The visible title is only an arrow, so assistive tools need a spoken name.
    platform::Accessibility::setName(strip.button, QStringLiteral("Send invitation"));
    strip.button->addTarget(platform::ControlEvent::touchUpInside, std::move(tapped), context);
    strip.caption = new platform::Label(QStringLiteral("SEND INVITATION"), strip.container);
    strip.caption->setFont(Constants::Fonts::semiBoldFont(12));
    strip.caption->setTextColor(Qt::black);
    // A tap on the caption counts as a tap on the button, so the whole strip reacts.
    strip.button->takeTapsOf(strip.caption);
    return strip;
}

void ContactAddView::layoutBottom(const BottomViews& views, const QRectF& bounds, const platform::EdgeInsets& insets,
    double buttonBottom, double left, double width, double noteTop)
{
    // The floating button rides above the bottom edge, or above the keyboard while it shows.
    const double containerHeight = UIConstants::FloatingButton::ContainerHeight;
    // `buttonBottom` is a distance from the bottom edge, and more than the resting distance means
    // the keyboard has lifted the button. The safe area is added only at rest, because a raised
    // keyboard already covers it.
    const bool aboveKeyboard = buttonBottom > UIConstants::FloatingButton::DistanceToBottom;
    const double bottom = aboveKeyboard ? buttonBottom : buttonBottom + insets.bottom;
    const double side = UIConstants::FloatingButton::Height;
    const double captionWidth = 140;
    const double strip = side + 10 + captionWidth;
    views.strip->setFrame(QRectF((bounds.width() - strip) / 2, bounds.height() - bottom - containerHeight, strip, containerHeight));
    views.button->setFrame(QRectF(0, (containerHeight - side) / 2, side, side));
    views.buttonCaption->setFrame(QRectF(side + 10, 0, captionWidth, containerHeight));

    const double captionHeight = ContactFormRow::captionHeight;
    // Reads the strip's frame, so the strip must be placed first. With its top at 500 the note
    // ends at 492; from a `noteTop` of 300 that makes 192, of which the text gets 192 - 18 - 4 =
    // 170.
    const double noteBottom = views.strip->isHidden() ? bounds.height() - insets.bottom - 16 : views.strip->frame().top() - 8;
    const double noteHeight = std::max(60.0, noteBottom - noteTop);
    views.note->setFrame(QRectF(left, noteTop, width, noteHeight));
    views.noteCaption->setFrame(QRectF(0, 0, width, captionHeight));
    views.noteText->setFrame(QRectF(0, captionHeight + 4, width, noteHeight - captionHeight - 4));
    // The note is kept at least 60 high, so in a short view it can reach under the strip: from 450
    // it would end at 510 with the strip's top at 500. Raising the strip keeps the button
    // reachable.
    views.strip->raise();
}

platform::BarButtonItem* ContactAddView::makeInviteBarButton(std::function<void()> action, QObject* parent)
{
    auto* button = new platform::BarButtonItem(
        QStringLiteral("INVITE"), platform::BarButtonItem::Style::plain, std::move(action), parent);
    button->setAccessibilityIdentifier(QStringLiteral("inviteBarButton"));
    // When the named font cannot be had, the system font of the same size takes its place.
    BarButtonItemExtension::setTitleFont(button,
        UIFont::named(Constants::Fonts::GloberKernedBook, 12).value_or(UIFont::systemFont(12, QFont::Normal)),
        Constants::Colors::tradewindColor());
    return button;
}

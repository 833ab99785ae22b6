/*
 * Builds a screen with two buttons, each handing a prepared invitation to one of the platform's
 * composers. A tap first asks the shared Composer whether it can send that kind of draft, then
 * opens it over this view's window; the answer comes back to composerDidFinish, which speaks up
 * only on a failure. Both an early refusal and a late failure are shown through presentFailure.
 * The buttons are created in loadView, given borders in viewDidLoad and placed in
 * viewWillLayoutSubviews.
 */
#include "Veltmoor/Account/InviteFriendsViewController.h"

#include "Veltmoor/Account/AccountViewController.h"
#include "Veltmoor/App/BuildSettings.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/core/Localization.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <QIcon>
#include <QPixmap>

InviteFriendsViewController::InviteFriendsViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

QString InviteFriendsViewController::mailSubject()
{
    return platform::localized(QStringLiteral("Invitation to check out Veltmoor!"));
}

// The host is put in after the translation lookup, so a translated text has to keep the %1 marker
// or the invitation goes out without the address.
QString InviteFriendsViewController::mailBody()
{
    return platform::localized(QStringLiteral("Hey there! I thought you would love Veltmoor - it will give an edge in your "
                                              "real estate search. Check out the site at %1 or download the iPhone app "
                                              "from the App Store!"))
        .arg(BuildSettings::marketSiteHost());
}

// Unlike the mail texts this one does not go through localized, and the host is simply appended,
// so the literal must keep its trailing space.
QString InviteFriendsViewController::messageBody()
{
    return QStringLiteral("Check out Veltmoor, the real estate decision engine! ") + BuildSettings::marketSiteHost();
}

void InviteFriendsViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("InviteFriendsViewController"));
    platform::Accessibility::setName(root, platform::localized(QStringLiteral("INVITE FRIENDS")));
    // Each button is made a child of root and is deleted with it. The members that keep the
    // buttons are QPointers and then read null, which is why later code tests them before use.
    auto button = [root](const QString& title, const QString& identifier) {
        auto* made = new platform::Button(title, platform::Button::Type::system, root);
        made->setTitleFont(Constants::Fonts::semiBoldFont(13));
        made->setTitleColor(QColor(0x2b, 0x2d, 0x3a));
        made->setAccessibilityIdentifier(identifier);
        return made;
    };
    m_emailButton = button(QStringLiteral("INVITE BY E-MAIL"), QStringLiteral("inviteByEmail"));
    m_smsButton = button(QStringLiteral("INVITE BY TEXT MESSAGE"), QStringLiteral("inviteBySms"));
    m_emailButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control* sender) { emailButtonTapped(sender); }, this);
    m_smsButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control* sender) { smsButtonTapped(sender); }, this);
    // The border loop in viewDidLoad runs over this list, so a further button gets its border only
    // if it is added here too.
    buttons = { m_emailButton, m_smsButton };
    // No frames are set here: positions depend on the view's bounds and safe area, which
    // viewWillLayoutSubviews reads at each layout pass.
    setView(root);
}

void InviteFriendsViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("InviteFriendsViewController")));
    configureNavBar();
    for (const QPointer<platform::Button>& button : buttons) {
        if (!button)
            continue;
        button->setBorderWidth(1);
        button->setBorderColor(QColor(0x8e, 0x8e, 0x93));
    }
}

void InviteFriendsViewController::configureNavBar()
{
    platform::NavigationItem* item = navigationItem();
    item->setTitleView(UIViewExtension::navigationBarViewWithTitle(platform::localized(QStringLiteral("INVITE FRIENDS"))));
    QPointer<InviteFriendsViewController> self(this);
    // A missing image gives an empty icon rather than a failure; the item still works and keeps
    // its accessible name.
    const QImage back = UIImage::named(QStringLiteral("chevronLeft")).value_or(QImage());
    auto* backItem = new platform::BarButtonItem(QIcon(QPixmap::fromImage(back)), platform::BarButtonItem::Style::done, [self] {
        if (self)
            self->backButtonTapped();
    });
    backItem->setAccessibilityIdentifier(QStringLiteral("inviteBack"));
    platform::Accessibility::setName(backItem, QStringLiteral("Back"));
    item->setLeftBarButtonItem(backItem);
}

void InviteFriendsViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    // Leaves 32 at each side until the width reaches its cap of 320. A view 375 wide gives buttons
    // 311 wide at 32; one 1024 wide gives 320 at 352.
    const double width = std::min(bounds.width() - 64, 320.0);
    const double left = (bounds.width() - width) / 2;
    const double top = safeAreaInsets().top + 60;
    if (m_emailButton)
        m_emailButton->setFrame(QRectF(left, top, width, 48));
    // The second button starts 64 below the first, which is 48 high, so 16 stays free between
    // them.
    if (m_smsButton)
        m_smsButton->setFrame(QRectF(left, top + 64, width, 48));
}

int InviteFriendsViewController::supportedOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

void InviteFriendsViewController::presentFailure(const QString& title, const QString& message)
{
    // With nothing presented the loop does not run and this screen shows the alert itself. If it
    // presents a panel that is already being dismissed, the walk stops before that panel.
    platform::ViewController* presenter = this;
    // Over what is shown now; an alert on its way out takes nothing with it.
    while (presenter->presentedViewController() && !presenter->presentedViewController()->isBeingDismissed())
        presenter = presenter->presentedViewController();
    presenter->present(Constants::Alert(title, message, QStringLiteral("Ok"), std::nullopt), true);
}

void InviteFriendsViewController::emailButtonTapped(QObject*)
{
    platform::services::Composer& composer = platform::services::Composer::shared();
    // Checked before the composer opens, so a refusal here never reaches composerDidFinish. Only a
    // title is passed; the message defaults to an empty string.
    if (!composer.canSendMail()) {
        presentFailure(platform::localized(QStringLiteral("Something went wrong. Please try again.")));
        return;
    }
    // The answer may come after this screen is deleted; the weak pointer then reads null and the
    // answer is dropped.
    QPointer<InviteFriendsViewController> self(this);
    composer.presentMail(view()->window(), mailSubject(), mailBody(), [self](platform::services::ComposeResult result) {
        if (self)
            self->composerDidFinish(result, Draft::mail);
    });
}

void InviteFriendsViewController::smsButtonTapped(QObject*)
{
    platform::services::Composer& composer = platform::services::Composer::shared();
    if (!composer.canSendText()) {
        presentFailure(platform::localized(QStringLiteral("Something went wrong. Please try again.")));
        return;
    }
    QPointer<InviteFriendsViewController> self(this);
    // A text message has no subject, so the body is all that is passed. Draft::message travels
    // with the answer because the result alone does not tell which composer ended.
    composer.presentMessage(view()->window(), messageBody(), [self](platform::services::ComposeResult result) {
        if (self)
            self->composerDidFinish(result, Draft::message);
    });
}

void InviteFriendsViewController::composerDidFinish(platform::services::ComposeResult result, Draft draft)
{
    // A send that failed must not pass for one that went; and "try again" would not help when nothing on the
    // computer can take the draft.
    if (result != platform::services::ComposeResult::failed)
        return;
    // The parameter defaults to Draft::mail, so a caller reporting on a text message has to name
    // its draft or the user reads about the wrong program.
    if (draft == Draft::mail)
        presentFailure(platform::localized(QStringLiteral("No mail program is set up")),
            platform::localized(QStringLiteral("Set one up to send invitations by e-mail.")));
    else
        presentFailure(platform::localized(QStringLiteral("No messaging program is set up")),
            platform::localized(QStringLiteral("Set one up to send invitations by text message.")));
}

void InviteFriendsViewController::backButtonTapped(QObject*)
{
    AccountViewController::closeOpenedScreen(this);
}

// Takes the same way out as the back button, so a change to how the screen closes belongs in
// backButtonTapped.
void InviteFriendsViewController::cancel()
{
    backButtonTapped();
}

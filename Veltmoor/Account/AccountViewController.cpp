#include "Veltmoor/Account/AccountViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/App/iPhoneRootViewController.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Animation.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "platform/ui/View.h"

AccountViewController::AccountViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

QString AccountViewController::userText() const
{
    const std::shared_ptr<User> user = UserManager::sharedManager().currentUser();
    if (!user || UserManager::sharedManager().currentUserRole() == Role::Unknown)
        return QStringLiteral("GUEST");
    return user->fullName().value_or(user->firstName()).toUpper();
}

void AccountViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    view()->setAccessibilityIdentifier(QStringLiteral("AccountViewController"));
    if (platform::NavigationItem* item = navigationItem())
        item->setTitle(QStringLiteral("ACCOUNT"));
    m_user = new platform::Label(QString(), view());
    m_user->setFont(Constants::Fonts::semiBoldFont(17));
    m_user->setTextColor(QColor(0x2b, 0x2d, 0x3a));
    m_user->setTextAlignment(platform::TextAlignment::Center);
    m_close = new platform::Button(QStringLiteral("CLOSE"), platform::Button::Type::system, view());
    m_close->setAccessibilityIdentifier(QStringLiteral("closeAccounts"));
    m_close->setTitleFont(Constants::Fonts::semiBoldFont(13));
    m_close->setTitleColor(Constants::Colors::tradewindColor());
    m_close->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { close(); }, this);
    m_tagsActionView = new platform::Button(QStringLiteral("MY TAGS"), platform::Button::Type::system, view());
    m_tagsActionView->setAccessibilityIdentifier(QStringLiteral("tagsActionView"));
    m_tagsActionView->setTitleFont(Constants::Fonts::semiBoldFont(13));
    m_tagsActionView->setTitleColor(QColor(0x2b, 0x2d, 0x3a));
    m_tagsActionView->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control* sender) { shouldPresentTagsView(sender); }, this);
    m_contactsActionView = new platform::Button(contactsRowTitle(), platform::Button::Type::system, view());
    m_contactsActionView->setAccessibilityIdentifier(QStringLiteral("contactsActionView"));
    m_contactsActionView->setTitleFont(Constants::Fonts::semiBoldFont(13));
    m_contactsActionView->setTitleColor(QColor(0x2b, 0x2d, 0x3a));
    m_contactsActionView->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control* sender) { shouldPresentContactsView(sender); }, this);
    m_compareActionView = new platform::Button(QStringLiteral("QUICK COMPARE"), platform::Button::Type::system, view());
    m_compareActionView->setAccessibilityIdentifier(QStringLiteral("compareActionView"));
    m_compareActionView->setTitleFont(Constants::Fonts::semiBoldFont(13));
    m_compareActionView->setTitleColor(QColor(0x2b, 0x2d, 0x3a));
    m_compareActionView->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control* sender) { shouldPresentCompareView(sender); }, this);
    m_discussionsActionView = new platform::Button(QStringLiteral("DISCUSSIONS"), platform::Button::Type::system, view());
    m_discussionsActionView->setAccessibilityIdentifier(QStringLiteral("discussionsActionView"));
    m_discussionsActionView->setTitleFont(Constants::Fonts::semiBoldFont(13));
    m_discussionsActionView->setTitleColor(QColor(0x2b, 0x2d, 0x3a));
    m_discussionsActionView->addTarget(platform::ControlEvent::touchUpInside,
        [this](platform::Control* sender) { shouldPresentDiscussionsView(sender); }, this);
    m_myListingsActionView = new platform::Button(QStringLiteral("MY LISTINGS"), platform::Button::Type::system, view());
    m_myListingsActionView->setAccessibilityIdentifier(QStringLiteral("myListingsActionView"));
    m_myListingsActionView->setTitleFont(Constants::Fonts::semiBoldFont(13));
    m_myListingsActionView->setTitleColor(QColor(0x2b, 0x2d, 0x3a));
    m_myListingsActionView->addTarget(platform::ControlEvent::touchUpInside,
        [this](platform::Control* sender) { shouldPresentMyListingsView(sender); }, this);
    updateTabletRows();
}

void AccountViewController::updateTabletRows()
{
    const bool tablet = !DeviceManager::sharedInstance().iPhone();
    m_discussionsActionView->setHidden(!tablet);
    // The agent's grid has no other way in on the tablet; on the phone the row stays hidden.
    m_myListingsActionView->setHidden(!tablet || UserManager::sharedManager().currentUserRole() != Role::Broker);
}

void AccountViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    m_user->setText(userText());
    m_contactsActionView->setTitle(contactsRowTitle());
    updateTabletRows();
    if (rootViewController)
        rootViewController->reloadNavBar();
}

void AccountViewController::viewWillLayoutSubviews()
{
    platform::ViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    m_user->setFrame(QRectF(20, top + 40, bounds.width() - 40, 30));
    // The rows one below the other, the hidden ones taking no room; the close button after them.
    double y = top + 100;
    for (platform::Button* row :
        { m_tagsActionView, m_contactsActionView, m_compareActionView, m_discussionsActionView, m_myListingsActionView }) {
        if (row->isHidden())
            continue;
        row->setFrame(QRectF(20, y, bounds.width() - 40, 44));
        y += 50;
    }
    m_close->setFrame(QRectF(20, y + 10, bounds.width() - 40, 44));
}

void AccountViewController::close()
{
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldDismissUserModal();
        return;
    }
    if (rootViewController)
        rootViewController->dismissAccounts();
}

void AccountViewController::shouldPresentDiscussionsView(QObject*)
{
    if (!DeviceManager::sharedInstance().iPhone())
        NavigationManager::sharedInstance().shouldPresentDiscussionsInterfaceFromUserModal();
}

void AccountViewController::shouldPresentMyListingsView(QObject*)
{
    if (!DeviceManager::sharedInstance().iPhone())
        NavigationManager::sharedInstance().shouldPresentMyListingsInterfaceFromUserModal();
}

void AccountViewController::shouldPresentTagsView(QObject*)
{
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldPresentTagsInterfaceFromUserModal();
        return;
    }
    platform::NavigationController* navigation = Storyboard::Instantiate::TagsVC();
    if (!navigation)
        return;
    auto* tags = dynamic_cast<TagsViewController*>(navigation->viewControllers().first());
    tags->parentVC = this;
    presentOverPanel(navigation);
}

void AccountViewController::shouldPresentCompareView(QObject*)
{
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldPresentCompareInterfaceFromUserModal();
        return;
    }
    if (platform::NavigationController* navigation = Storyboard::Instantiate::Compare::NavigationVC())
        presentOverPanel(navigation);
}

void AccountViewController::presentOverPanel(platform::NavigationController* navigation)
{
    platform::Window* window = viewWindow();
    if (!window) {
        present(navigation, false);
        return;
    }
    // Over the panel with a fade of the whole window, no slide.
    const UIConstants::LayerTransition fade = UIConstants::StandardFadeTransition();
    platform::AnimationOptions options;
    options.transition = fade.type;
    QPointer<AccountViewController> self(this);
    QPointer<platform::NavigationController> shown(navigation);
    platform::transition(window, fade.duration, options, [self, shown] {
        if (self && shown)
            self->present(shown, false);
        else if (shown)
            shown->deleteLater();
    });
}

QString AccountViewController::contactsRowTitle()
{
    return UserManager::sharedManager().currentUserRole() == Role::Client ? QStringLiteral("AGENTS")
                                                                          : QStringLiteral("CLIENTS");
}

void AccountViewController::shouldPresentContactsView(QObject*)
{
    if (!DeviceManager::sharedInstance().iPhone()) {
        NavigationManager::sharedInstance().shouldPresentContactsInterfaceFromUserModal();
        return;
    }
    auto* list = StoryboardNames::storyboard(StoryboardName::contacts)
                     .instantiateViewController<VeltmoorUserListViewController>(
                         Constants::ViewControllerIdentifiers::VeltmoorUserListViewController);
    if (!list)
        return;
    presentOverPanel(new platform::NavigationController(list));
}

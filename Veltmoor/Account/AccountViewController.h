#pragma once

#include "platform/core/NotificationCenter.h"

#include "Veltmoor/App/CoachMarksController.h"
#include "platform/ui/ViewController.h"

#include <QPointer>

#include <memory>

class ActionableView;
class iPhoneRootViewController;
namespace platform {
class Button;
class GestureRecognizer;
class ImageView;
class Label;
class NavigationController;
class View;
} // namespace platform

// The account panel: the user's own menu, sliding in from the trailing edge over a dimmed screen in a
// window of its own. Its header shows the user's picture (or initials, or the guest picture) and name;
// its rows lead to the user's clients or agents, discussions, tags, the quick compare, the tablet's own
// listings for a broker and the invitations; below them help, the tour (phone) and logging out (or in).
// On the phone the screens it opens come over it in its window and return to it; on the tablet each
// request goes to the navigation manager, which closes the panel's window first.
class AccountViewController : public platform::ViewController,
                              public OnboardingProtocol,
                              public platform::CoachMarksControllerDataSource
{
    Q_OBJECT

public:
    explicit AccountViewController(QObject* parent = nullptr);
    ~AccountViewController() override;

    // ---- Outlets, made with the view ----
    QPointer<platform::View> wrapperView;
    QPointer<platform::Label> nameLabel;
    QPointer<platform::ImageView> initialsImageView;
    QPointer<platform::View> userIconWhiteBorder;
    QPointer<platform::View> userIconGrayTrace;
    // The phone root that opened the panel; empty on the tablet.
    QPointer<iPhoneRootViewController> rootViewController;
    // Ties the body to the trailing edge: 0 puts it just beyond the edge (hidden), the body's width
    // fully on screen.
    double wrapperTrailingConstraint = 0;
    double wrapperWidthConstraint = 0;
    QPointer<ActionableView> accountActionView;
    QPointer<ActionableView> discussionsActionView;
    QPointer<ActionableView> tagsActionView;
    QPointer<ActionableView> compareActionView;
    QPointer<ActionableView> myListingsActionView;
    // The invitations had no way in; this row is it, for every role.
    QPointer<ActionableView> inviteActionView;
    // Opens the in-app messenger; shown to a broker only, and titled for what it does.
    QPointer<platform::Button> inviteFriendsButton;
    QPointer<platform::Button> logoutButton;
    // The tour runs on the phone only; the tablet lays no button out for it.
    QPointer<platform::Button> tourButton;
    std::unique_ptr<CoachMarksController> m_coachMarksController;
    CoachMarksController* coachMarksController() const override { return m_coachMarksController.get(); }
    int numberOfCoachMarks(const platform::CoachMarksController* controller) const override;

    // The body's width on this device.
    static double panelWidth();
    // Closes a screen the panel opened (the editor, the invite screen): on the tablet the modal it stands in
    // goes; on the phone its whole stack fades away.
    static void closeOpenedScreen(platform::ViewController* screen);

    void configureButtonTitles();
    void configureActionViews();
    // Slides the body out and fades the panel in the last quarter, then closes its window.
    void dismiss();
    using platform::ViewController::dismiss;
    void handleDismissTap(platform::GestureRecognizer& recognizer);
    // Escape closes the panel as a tap beside it does.
    bool performEscapeKeyCommand() override;
    void handleDismissGesture(platform::GestureRecognizer& recognizer);
    void logout(QObject* sender = nullptr);
    void handleInviteButton(QObject* sender = nullptr);
    void wrapperViewTapped(QObject* sender = nullptr);
    void presentInNewNavController(platform::ViewController* viewController);
    void tourButtonTapped(QObject* sender = nullptr);
    void showNotifications(QObject* sender = nullptr);
    void showSettings(QObject* sender = nullptr);
    void shouldPresentContactsView(QObject* sender = nullptr);
    void shouldPresentDiscussionsView(QObject* sender = nullptr);
    void shouldPresentTagsView(QObject* sender = nullptr);
    void shouldPresentCompareView(QObject* sender = nullptr);
    void shouldPresentMyListings(QObject* sender = nullptr);
    void shouldPresentInviteView(QObject* sender = nullptr);

    // Whether the slide-in has run (it runs once, at the first appearance).
    bool isShown() const { return wrapperTrailingConstraint != 0; }
    bool isClosing() const { return m_closing; }

    int supportedOrientations() const override;
    void prepare(platform::StoryboardSegue& segue, const QVariant& sender) override;
    void viewDidLayoutSubviews();

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void layoutPanel();
    void fillHeader();
    // The navigation stack over the panel behind a fade of its window, without the slide.
    void presentOverPanel(platform::NavigationController* navigation);

    // DISCUSSIONS shows how many discussions are unread.
    void showUnreadCount();

    bool m_closing = false;
    platform::ObserverToken m_unreadObserver;
};

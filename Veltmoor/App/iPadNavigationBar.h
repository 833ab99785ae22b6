#pragma once

#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Search/SavedSearchBarDelegate.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <QHash>
#include <QList>
#include <QPointer>

#include <optional>

class Building;
class MessageContext;
class Property;
class SavedSearchBar;

namespace platform {
class Button;
class ImageView;
class Label;
class View;
} // namespace platform

// The tablet shell's top bar: the round user button, the back chevron with the current state's title
// (or, at home, the saved-search bar and its SAVE button) and a row of action buttons at the right
// end, the first of the row rightmost. The container has it match each state it shows.
class iPadNavigationBar : public platform::ViewController, public SavedSearchBarDelegate
{
    Q_OBJECT
public:
    // How long each half of a switch between the home look and the state look takes.
    static constexpr double lookFadeDuration = 0.3;

    enum class NavigationButtonType { home, addDiscussion, addNewContact, discussionsForContext, addressSearch, save };
    // How the row was last refreshed: reloading its one section, or everything.
    enum class RowRefresh { none, batch, full };

    explicit iPadNavigationBar(QObject* parent = nullptr);
    ~iPadNavigationBar() override;

    // ---- The bar's parts ----
    platform::View* userButton() const { return m_userButton; }
    platform::ImageView* userButtonImage() const { return m_userButtonImage; }
    platform::Button* saveButton() const { return m_saveButton; }
    platform::Label* stateTitleLabel() const { return m_stateTitleLabel; }
    platform::View* backButton() const { return m_backButton; }
    platform::ImageView* backButtonImage() const { return m_backButtonImage; }
    platform::View* savedSearchBarContainer() const { return m_savedSearchBarContainer; }
    // The row's view: it holds the buttons of `buttons`.
    platform::View* buttonCollection() const { return m_buttonCollection; }
    // Ready-made buttons by type; the bar adds none itself, so each `buttonForType` makes a new one.
    QHash<NavigationButtonType, platform::Button*> navigationButtons;
    // The row's buttons in display order, first rightmost.
    const QList<platform::Button*>& buttons() const { return m_buttons; }
    RowRefresh lastRowRefresh() const { return m_lastRefresh; }
    // Made on first read.
    SavedSearchBar* savedSearchBar();

    // A new button of the type: round, 0.7 of the bar's height, with its image; `save` is the SAVE pill.
    platform::Button* buttonForType(NavigationButtonType type);
    // The listing state's quick-compare toggle: the listing in the inspector pane goes on or off the
    // compare list, and the icon shows which (the pane hides the listing's own bar, which holds its icon).
    platform::Button* compareButtonFor(std::shared_ptr<Property> property);
    // The title of the state shown; it also becomes the current state's title.
    void setTitleLabel(const QString& title);
    // The signed-in user's picture, else their initials, else the guest picture.
    void updateUserButtonImage();

    // ---- The looks: the saved-search bar at home and in the search state; the chevron and the
    // title everywhere else. A look asked for while a switch runs is applied once it has ended.
    void hideSavedSearchBar();
    void showSavedSearchBar();
    bool isInHomeLook() const;
    void savedSearchBarAnimate(bool animating);

    // ---- One update per kind of state ----
    void updateInterfaceForDefaultState();
    // Takes the bar's SAVE away once the current search holds nothing left to save (named and stored as it
    // is), as after an overwrite; it comes back with the home look while the search can be saved.
    void hideSaveButtonUnlessSavable();
    // SAVE shows in the home look while the current search has anything to save.
    void updateSaveButton();
    void updateInterfaceForSearch();
    void updateInterfaceForContacts(const QString& title);
    void updateInterfaceForTags(const QString& title);
    void updateInterfaceForCompare(const QString& title);
    void updateInterfaceForMyListings(const QString& title);
    void updateInterfaceForAnnotationDetail(const QString& title);
    void updateInterfaceForDiscussions(std::shared_ptr<MessageContext> context);
    void updateInterfaceForProperty(std::shared_ptr<Property> property, const QString& title);
    void updateInterfaceForBuilding(std::shared_ptr<Building> building, const QString& title);

    // ---- Taps ----
    void userButtonTapped();
    void saveButtonTouched(platform::Button* sender);
    void backButtonTapped();
    void entityDiscussionsButtonTapped();

    // ---- The saved-search bar's host ----
    void savedSearchBarShouldOpen(std::function<void(bool, const platform::Error&)> completion) override;
    void savedSearchBarOpenDidFail(const platform::Error& error) override;
    void savedSearchBarShouldCloseWithPrompt() override;

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void configureNotifications();
    void configureButtonCollection();
    void configureUserButton();
    void configureSaveButton();
    void configureBackButton();
    void configureStateTitleLabel();
    void configureSavedSearchBar();
    void prepareForStateTransition(NavigationManager::StateType toState);
    // Starts the switch to the wanted look when none runs and the bar is not in it already.
    void applyRequestedLook();
    void setButtons(const QList<platform::Button*>& buttons, RowRefresh refresh);
    void layoutButtonRow();

    QPointer<platform::View> m_userButton;
    QPointer<platform::ImageView> m_userButtonImage;
    QPointer<platform::Button> m_saveButton;
    QPointer<platform::Label> m_stateTitleLabel;
    QPointer<platform::View> m_backButton;
    QPointer<platform::ImageView> m_backButtonImage;
    QPointer<platform::View> m_savedSearchBarContainer;
    QPointer<platform::View> m_buttonCollection;
    QPointer<SavedSearchBar> m_savedSearchBar;
    QList<platform::Button*> m_buttons;
    RowRefresh m_lastRefresh = RowRefresh::none;
    platform::ObserverToken m_authLogoutNotificationObserver;
    platform::ObserverToken m_authSucceedNotificationObserver;
    platform::ObserverToken m_profilePictureLoadedNotificationObserver;
    platform::ObserverToken m_savedStateObserver;
    bool m_inDefaultState = false;
    // The look last asked for (true: home) and whether a switch is running.
    bool m_wantsHomeLook = true;
    bool m_lookTransitionRunning = false;
};

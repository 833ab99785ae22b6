/*
 * Builds the tablet's top bar and switches it between two looks: home, with the saved-search bar
 * in the middle, and state, with a back chevron and a title. Each per-state update first calls
 * `prepareForStateTransition`, which loads the view, hides SAVE and asks for a look, and then sets
 * the title and the row of buttons on the right. A request for a look only records the wish;
 * `applyRequestedLook` fades towards it and checks again when the fade ends. SAVE depends on
 * `m_inDefaultState` together with the search manager's answer, and is worked out again whenever
 * the saved state changes. Taps are passed to the shared `NavigationManager`.
 */
#include "Veltmoor/App/iPadNavigationBar.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/InterfaceState.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Compare/CompareManager.h"
#include "Veltmoor/Compare/CompareToggle.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/Accessibility.h"

namespace {

using Type = iPadNavigationBar::NavigationButtonType;

// Inset of the user picture from the left edge and of the button row from the right edge; it is
// also the gap between the picture and the chevron.
constexpr double sideMargin = 12;
// Gap between neighbouring buttons of the row, and between the saved-search bar and SAVE.
constexpr double rowSpacing = 8;

// An unknown image name gives an empty image, so the button still exists and works, only without a
// picture.
QImage named(const QString& name)
{
    return UIImage::named(name).value_or(QImage());
}

} // namespace

iPadNavigationBar::iPadNavigationBar(QObject* parent)
    : platform::ViewController(parent)
{
}

iPadNavigationBar::~iPadNavigationBar() = default;

// The views are all created before the configure calls, because those calls use the member
// pointers without checking them. Children created later lie in front of earlier ones.
void iPadNavigationBar::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::View* root = view();
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("iPadNavigationBar"));
    // The bar's parts, back to front.
    m_savedSearchBarContainer = new platform::View(root);
    m_savedSearchBarContainer->setAccessibilityIdentifier(QStringLiteral("savedSearchBarContainer"));
    m_stateTitleLabel = new platform::Label(QString(), root);
    m_stateTitleLabel->setAccessibilityIdentifier(QStringLiteral("iPadNavigationBarTitle"));
    platform::Accessibility::setRole(m_stateTitleLabel, platform::Accessibility::Role::header);
    m_backButton = new platform::View(root);
    m_backButton->setAccessibilityIdentifier(QStringLiteral("iPadNavigationBarBack"));
    platform::Accessibility::setName(m_backButton, QStringLiteral("Back"));
    m_backButtonImage = new platform::ImageView(m_backButton);
    m_userButton = new platform::View(root);
    m_userButton->setAccessibilityIdentifier(QStringLiteral("iPadNavigationBarUser"));
    platform::Accessibility::setName(m_userButton, QStringLiteral("Account"));
    m_userButtonImage = new platform::ImageView(m_userButton);
    m_buttonCollection = new platform::View(root);
    m_buttonCollection->setAccessibilityIdentifier(QStringLiteral("iPadNavigationBarButtons"));
    configureButtonCollection();
    configureBackButton();
    configureStateTitleLabel();
    configureSavedSearchBar();
    configureUserButton();
    configureSaveButton();
    configureNotifications();
    // The home look: the saved-search bar shows; the chevron and the title wait hidden.
    m_backButton->setHidden(true);
    // SAVE and the saved-search bar were made by the configure calls, so a layout pass is run now
    // to place them along with the rest.
    viewWillLayoutSubviews();
}

void iPadNavigationBar::viewWillLayoutSubviews()
{
    platform::View* root = viewIfLoaded();
    // A layout pass can come before `viewDidLoad` has made the parts; there is nothing to place
    // then.
    if (!root || !m_userButton)
        return;
    const QRectF bounds = root->bounds();
    const double diameter = UIConstants::iPad::Bar::Icon::Diameter;
    const double midY = bounds.height() / 2;
    m_userButton->setFrame(QRectF(sideMargin, midY - diameter / 2, diameter, diameter));
    m_userButton->setCornerRadius(diameter / 2);
    m_userButtonImage->setFrame(m_userButton->bounds());
    // With a diameter of 40, the picture covers 12 to 52 and the chevron's view starts at 24 + 40
    // = 64, again 12 further on.
    const double backX = sideMargin * 2 + diameter;
    m_backButton->setFrame(QRectF(backX, midY - diameter / 2, diameter, diameter));
    // The chevron is inset by a quarter on each side, so a tap area of 40 holds an image of 20.
    m_backButtonImage->setFrame(m_backButton->bounds().adjusted(diameter / 4, diameter / 4, -diameter / 4, -diameter / 4));
    // Taken from the screen and not from this view, matching the width `savedSearchBar()` uses
    // when it loads the bar. The container is then centred in the view's own bounds.
    const double searchWidth = 0.6 * DeviceManager::sharedInstance().screenWidth();
    m_savedSearchBarContainer->setFrame(QRectF((bounds.width() - searchWidth) / 2, 0, searchWidth, bounds.height()));
    if (m_savedSearchBar)
        m_savedSearchBar->setFrame(QRectF(0, 0, searchWidth, bounds.height()));
    m_stateTitleLabel->setFrame(QRectF(bounds.width() * 0.2, 0, bounds.width() * 0.6, bounds.height()));
    // SAVE keeps the size it was made with; only its position is set. With a bar and a screen 1000
    // wide, the search container covers 200 to 800 and SAVE starts at 808.
    if (m_saveButton)
        m_saveButton->setFrame(QRectF(m_savedSearchBarContainer->frame().right() + rowSpacing,
            midY - m_saveButton->frame().height() / 2, m_saveButton->frame().width(), m_saveButton->frame().height()));
    // The row takes the last fifth of the bar less the margin. At a width of 1000 that is 188,
    // from 800 to 988, so it begins where the title's frame ends.
    const double rowWidth = bounds.width() * 0.2 - sideMargin;
    m_buttonCollection->setFrame(QRectF(bounds.width() - sideMargin - rowWidth, 0, rowWidth, bounds.height()));
    layoutButtonRow();
}

// ---- Configuration

void iPadNavigationBar::configureButtonCollection()
{
    // The row runs from its right end leftwards: the first button of `buttons` stands rightmost.
}

void iPadNavigationBar::configureUserButton()
{
    QPointer<iPadNavigationBar> self(this);
    m_userButton->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->userButtonTapped();
    }));
    updateUserButtonImage();
    // Clipping is what makes the picture round: the corner radius set during layout would not cut
    // the image view inside without it.
    m_userButton->setClipsToBounds(true);
    m_userButtonImage->setContentMode(platform::ContentMode::scaleAspectFill);
}

// Makes the bar's own SAVE, which is separate from the one `buttonForType` can build for the row.
// It starts hidden and is shown only by `updateSaveButton`.
void iPadNavigationBar::configureSaveButton()
{
    QPointer<iPadNavigationBar> self(this);
    m_saveButton = ButtonExtension::saveButton(
        [self](platform::Button* button) {
            button->addTarget(platform::ControlEvent::touchUpInside, [self, button](platform::Control*) {
                if (self)
                    self->saveButtonTouched(button);
            });
        },
        view());
    m_saveButton->setAccessibilityIdentifier(QStringLiteral("iPadNavigationBarSave"));
    m_saveButton->setHidden(true);
}

void iPadNavigationBar::configureBackButton()
{
    QPointer<iPadNavigationBar> self(this);
    m_backButton->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->backButtonTapped();
    }));
    m_backButtonImage->setImage(named(QStringLiteral("chevronLeft")));
    // As a template the image supplies only its shape, and the tint colour below paints it.
    m_backButtonImage->setRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
    m_backButtonImage->setTintColor(QColor(Qt::black));
    m_backButtonImage->setContentMode(platform::ContentMode::scaleAspectFit);
}

void iPadNavigationBar::configureStateTitleLabel()
{
    m_stateTitleLabel->setFont(Constants::Fonts::semiBoldFont(17));
    m_stateTitleLabel->setTextColor(Qt::black);
    m_stateTitleLabel->setTextAlignment(platform::TextAlignment::Center);
    // Hidden and transparent are set separately because they serve different purposes:
    // `isInHomeLook` reads the hidden flag, and the fade to the state look starts from an alpha of
    // 0.
    m_stateTitleLabel->setAlpha(0);
    m_stateTitleLabel->setHidden(true);
}

// Loads the bar on first use, which may be before this controller's view exists. It has no parent
// until `configureSavedSearchBar` puts it into its container.
SavedSearchBar* iPadNavigationBar::savedSearchBar()
{
    if (m_savedSearchBar)
        return m_savedSearchBar;
    const double height = UIConstants::iPad::Bar::Height;
    SavedSearchBar* bar
        = SavedSearchBar::loadFromNib(QRectF(0, 0, 0.6 * DeviceManager::sharedInstance().screenWidth(), height));
    bar->delegate = this;
    // The bar's reload action opens the drop-down search menu, by way of the navigation manager.
    bar->reloadClosure = [] { NavigationManager::sharedInstance().showSearchMenu(); };
    m_savedSearchBar = bar;
    return bar;
}

void iPadNavigationBar::configureSavedSearchBar()
{
    SavedSearchBar* bar = savedSearchBar();
    bar->setParent(m_savedSearchBarContainer);
    // A Qt widget is hidden when it gets a new parent, so it has to be shown again.
    bar->show();
}

void iPadNavigationBar::configureNotifications()
{
    platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
    QPointer<iPadNavigationBar> self(this);
    // Logging out, logging in and the arrival of a profile picture can each change whose picture
    // is due, so all three share one refresh that reads the current picture again.
    auto refresh = [self](const platform::Notification&) {
        if (self)
            self->updateUserButtonImage();
    };
    m_authLogoutNotificationObserver = center.addObserver(Constants::NotificationKey::Logout, refresh);
    m_authSucceedNotificationObserver = center.addObserver(Constants::NotificationKey::AuthenticatedSuccessfully, refresh);
    m_profilePictureLoadedNotificationObserver
        = center.addObserver(Constants::NotificationKey::ProfilePictureLoaded, refresh);
    // SAVE comes and goes with the search's saved state, whatever changed it (the form, the charts, a save).
    m_savedStateObserver = center.addObserver(SearchModelManager::savedStateDidChangeNotification,
        [self](const platform::Notification&) {
            if (self)
                self->updateSaveButton();
        });
}

void iPadNavigationBar::updateUserButtonImage()
{
    if (m_userButtonImage)
        m_userButtonImage->setImage(ViewControllerExtension::currentUserPicture());
}

// ---- Buttons

namespace {
// The words a user says for each of the bar's icons.
QString spokenName(iPadNavigationBar::NavigationButtonType type)
{
    using Type = iPadNavigationBar::NavigationButtonType;
    switch (type) {
    case Type::home:
        return QStringLiteral("Home");
    case Type::addDiscussion:
        return QStringLiteral("New discussion");
    case Type::addNewContact:
        return QStringLiteral("Add new client");
    case Type::discussionsForContext:
        return QStringLiteral("Discussions");
    case Type::addressSearch:
        return QStringLiteral("Search by address");
    case Type::save:
        return QStringLiteral("Save");
    }
    // Reached for a type without a case above, which then gets an empty spoken name.
    return {};
}
} // namespace

// A button held in `navigationButtons` is returned as it is. Otherwise a new one is built for each
// call and is not stored here, so `setButtons` gets rid of it when the row next changes.
platform::Button* iPadNavigationBar::buttonForType(NavigationButtonType type)
{
    if (platform::Button* ready = navigationButtons.value(type))
        return ready;
    NavigationManager* navigation = &NavigationManager::sharedInstance();
    platform::Button* button = nullptr;
    // SAVE has its own styling and passes itself to the save interface; the other types are icon
    // buttons that share the code below.
    if (type == Type::save) {
        button = ButtonExtension::saveButton([navigation](platform::Button* save) {
            save->addTarget(platform::ControlEvent::touchUpInside,
                [navigation, save](platform::Control*) { navigation->shouldPresentSaveInterface(save); });
        });
    } else {
        button = new platform::Button(platform::Button::Type::custom);
        button->setFrame(UIConstants::iPad::Bar::Icon::Frame);
        QString image;
        QPointer<iPadNavigationBar> self(this);
        std::function<void()> action;
        switch (type) {
        case Type::home:
            image = QStringLiteral("home_icon");
            action = [navigation] { navigation->willNavigateToDefaultState(); };
            break;
        case Type::addDiscussion:
            image = QStringLiteral("contacts_add");
            action = [navigation, button] { navigation->shouldRequestCreateDiscussion(button); };
            break;
        case Type::addNewContact:
            image = QStringLiteral("contacts_add");
            action = [navigation, button] { navigation->shouldPresentAddContactModal(button); };
            break;
        case Type::discussionsForContext:
            image = QStringLiteral("plane_icon_circle");
            action = [self] {
                if (self)
                    self->entityDiscussionsButtonTapped();
            };
            break;
        case Type::addressSearch:
            image = QStringLiteral("address_icon_circle");
            action = [navigation] { navigation->shouldPresentAddressSearchModal(); };
            break;
        // SAVE was built in the branch above, so this case is not reached.
        case Type::save:
            break;
        }
        button->setImage(named(image), platform::ControlState::normal);
        button->setImageContentMode(platform::ContentMode::scaleAspectFit);
        // The action is copied into the handler, as the local variable ends with this call while
        // the button lives on.
        button->addTarget(platform::ControlEvent::touchUpInside, [action](platform::Control*) { action(); });
        // The identifier is the image name, so the new-discussion and add-client buttons both have
        // `contacts_add`. Their spoken names tell them apart.
        button->setAccessibilityIdentifier(image);
        platform::Accessibility::setName(button, spokenName(type));
    }
    button->setBackgroundColor(Qt::transparent);
    return button;
}

void iPadNavigationBar::setButtons(const QList<platform::Button*>& buttons, RowRefresh refresh)
{
    // The row's earlier buttons go; each update builds its own.
    for (platform::Button* old : std::as_const(m_buttons)) {
        // Buttons that the new row uses again, and those held in `navigationButtons`, must survive
        // the change.
        if (buttons.contains(old) || navigationButtons.values().contains(old))
            continue;
        old->hide();
        old->setParent(nullptr);
        // Deletion waits for the event loop because the row is often replaced from within a tap on
        // one of its own buttons, such as Home; deleting that button at once would destroy it
        // while its handler still runs.
        old->deleteLater();
    }
    m_buttons = buttons;
    // Only recorded here; the row is laid out in the same way for either kind of refresh.
    m_lastRefresh = refresh;
    layoutButtonRow();
}

void iPadNavigationBar::layoutButtonRow()
{
    if (!m_buttonCollection)
        return;
    // Places buttons from the right end leftwards. In a row 188 wide with buttons of 40, the first
    // stands at 148, the second at 100 and the third at 52.
    double right = m_buttonCollection->bounds().width();
    const double height = m_buttonCollection->bounds().height();
    for (platform::Button* button : std::as_const(m_buttons)) {
        // A button joins the row on its first layout and is shown then, since a change of parent
        // hides a Qt widget. Later passes only move it.
        if (button->parentWidget() != m_buttonCollection) {
            button->setParent(m_buttonCollection);
            button->show();
        }
        const QSizeF size = button->frame().size();
        right -= size.width();
        button->setFrame(QRectF(QPointF(right, (height - size.height()) / 2), size));
        // Buttons with a fitted image are icons and are cut to a circle; others keep their shape.
        if (button->imageContentMode() == platform::ContentMode::scaleAspectFit) {
            button->setCornerRadius(size.width() / 2);
            button->setClipsToBounds(true);
        }
        right -= rowSpacing;
    }
}

// ---- Title

void iPadNavigationBar::setTitleLabel(const QString& title)
{
    // The title is stored in the navigation manager's current state first, so it is kept there
    // even if there is no label to show it.
    NavigationManager::sharedInstance().currentState().title = title;
    loadViewIfNeeded();
    if (!m_stateTitleLabel)
        return;
    QPointer<platform::Label> label = m_stateTitleLabel;
    // A hidden title (the look is switching to it) takes the text at once; it fades in with the look.
    if (label->isHidden()) {
        // The label shows the title in capitals, while the current state keeps it as it was given.
        UILabelExtension::setSuperscriptedText(label, title.toUpper());
        return;
    }
    // A visible title is replaced by a cross-dissolve, so the old text does not jump to the new
    // one.
    platform::AnimationOptions options;
    options.transition = platform::TransitionStyle::crossDissolve;
    platform::transition(label, 0.3, options, [label, title] {
        if (label)
            UILabelExtension::setSuperscriptedText(label, title.toUpper());
    });
}

// ---- Looks

bool iPadNavigationBar::isInHomeLook() const
{
    // Reads hidden flags and not alpha, so a bar that is still fading out counts as home until the
    // fade's completion hides it.
    return m_savedSearchBarContainer && !m_savedSearchBarContainer->isHidden() && m_backButton
        && m_backButton->isHidden() && m_stateTitleLabel && m_stateTitleLabel->isHidden();
}

void iPadNavigationBar::hideSavedSearchBar()
{
    m_wantsHomeLook = false;
    applyRequestedLook();
}

void iPadNavigationBar::showSavedSearchBar()
{
    m_wantsHomeLook = true;
    applyRequestedLook();
}

// Moves towards the look in `m_wantsHomeLook`, one transition at a time. If a hide is followed by
// a show during the fade, the second call only sets the wish and returns. When the state look is
// reached, the call at the end finds that home is wanted and fades back. Once the look matches the
// wish, neither branch applies and the chain stops.
void iPadNavigationBar::applyRequestedLook()
{
    loadViewIfNeeded();
    if (m_lookTransitionRunning || !m_savedSearchBarContainer)
        return;
    const bool home = isInHomeLook();
    // The opposite look needs all three parts to agree. In a mixture of the two, neither this nor
    // `home` holds, and nothing is started.
    const bool stateLook = m_savedSearchBarContainer->isHidden() && !m_backButton->isHidden()
        && !m_stateTitleLabel->isHidden();
    QPointer<iPadNavigationBar> self(this);
    if (!m_wantsHomeLook && home) {
        m_lookTransitionRunning = true;
        platform::animate(
            lookFadeDuration, [self] { self->m_savedSearchBarContainer->setAlpha(0); },
            [self](bool) {
                if (!self)
                    return;
                self->m_savedSearchBarContainer->setHidden(true);
                self->m_backButton->setHidden(false);
                self->m_stateTitleLabel->setHidden(false);
                // The chevron goes to the front and the search container to the back, so that the
                // container's wide area does not lie over the parts now in use.
                self->view()->bringSubviewToFront(self->m_backButton);
                self->view()->sendSubviewToBack(self->m_savedSearchBarContainer);
                platform::animate(lookFadeDuration, [self] {
                    if (!self)
                        return;
                    self->m_stateTitleLabel->setAlpha(1);
                    self->m_backButton->setAlpha(1);
                });
                // A look asked for meanwhile is applied now that this one has been reached.
                self->m_lookTransitionRunning = false;
                self->applyRequestedLook();
            });
    } else if (m_wantsHomeLook && stateLook) {
        m_lookTransitionRunning = true;
        platform::animate(
            lookFadeDuration,
            [self] {
                self->m_stateTitleLabel->setAlpha(0);
                self->m_backButton->setAlpha(0);
            },
            [self](bool) {
                if (!self)
                    return;
                self->m_backButton->setHidden(true);
                self->m_stateTitleLabel->setHidden(true);
                // Made transparent before it is unhidden, so the bar does not flash at full
                // strength ahead of its fade-in.
                self->m_savedSearchBarContainer->setAlpha(0);
                self->m_savedSearchBarContainer->setHidden(false);
                platform::animate(lookFadeDuration, [self] {
                    if (self)
                        self->m_savedSearchBarContainer->setAlpha(1);
                });
                self->m_lookTransitionRunning = false;
                self->applyRequestedLook();
            });
    }
}

// The container calls this around the search menu's movement: with true when it starts and with
// false when the menu has finished.
void iPadNavigationBar::savedSearchBarAnimate(bool animating)
{
    savedSearchBar()->animateChevronImage(animating);
}

// ---- Per-state updates

void iPadNavigationBar::prepareForStateTransition(NavigationManager::StateType toState)
{
    loadViewIfNeeded();
    // Only the default state sets this to true. In the search state the home look stays but SAVE
    // remains hidden, because `updateSaveButton` needs the flag.
    m_inDefaultState = toState == NavigationManager::StateType::default_;
    if (m_saveButton)
        m_saveButton->setHidden(true);
    using State = NavigationManager::StateType;
    if (toState == State::default_ || toState == State::search)
        showSavedSearchBar();
    else
        hideSavedSearchBar();
}

void iPadNavigationBar::updateInterfaceForDefaultState()
{
    // This has to come before `updateSaveButton` below, which reads the flag set here; the
    // preparation also hides SAVE, so the last call decides whether it returns.
    prepareForStateTransition(NavigationManager::StateType::default_);
    setButtons({}, RowRefresh::batch);
    updateSaveButton();
}

// Works in both directions: SAVE is shown as well as hidden, according to the search manager's
// answer.
void iPadNavigationBar::hideSaveButtonUnlessSavable()
{
    updateSaveButton();
}

void iPadNavigationBar::updateSaveButton()
{
    // One answer for SAVE and for the status line's "UNSAVED": the search manager's.
    if (m_saveButton)
        m_saveButton->setHidden(!(m_inDefaultState && SearchModelManager::sharedManager().currentSearchCanBeSaved()));
}

void iPadNavigationBar::updateInterfaceForSearch()
{
    prepareForStateTransition(NavigationManager::StateType::search);
    savedSearchBar()->beginSearchInterfaceState();
    setButtons({ buttonForType(Type::home) }, RowRefresh::batch);
}

void iPadNavigationBar::updateInterfaceForContacts(const QString& title)
{
    prepareForStateTransition(NavigationManager::StateType::contacts);
    setTitleLabel(title);
    // Home comes first in the list and so stands rightmost, with the add button on its left.
    setButtons({ buttonForType(Type::home), buttonForType(Type::addNewContact) }, RowRefresh::batch);
}

void iPadNavigationBar::updateInterfaceForTags(const QString& title)
{
    prepareForStateTransition(NavigationManager::StateType::tags);
    setTitleLabel(title);
    setButtons({ buttonForType(Type::home) }, RowRefresh::batch);
}

void iPadNavigationBar::updateInterfaceForCompare(const QString& title)
{
    prepareForStateTransition(NavigationManager::StateType::compare);
    setTitleLabel(title);
    setButtons({ buttonForType(Type::home) }, RowRefresh::batch);
}

void iPadNavigationBar::updateInterfaceForMyListings(const QString& title)
{
    prepareForStateTransition(NavigationManager::StateType::myListings);
    setTitleLabel(title);
    setButtons({ buttonForType(Type::home) }, RowRefresh::batch);
}

void iPadNavigationBar::updateInterfaceForAnnotationDetail(const QString& title)
{
    prepareForStateTransition(NavigationManager::StateType::annotationDetail);
    setTitleLabel(title);
    setButtons({ buttonForType(Type::home) }, RowRefresh::batch);
}

void iPadNavigationBar::updateInterfaceForDiscussions(std::shared_ptr<MessageContext> context)
{
    prepareForStateTransition(NavigationManager::StateType::discussions);
    QList<platform::Button*> row;
    // Without a context the title is the plain word and the row stays empty. With one, the title
    // names its address, and Home and the new-discussion button appear.
    if (!context) {
        setTitleLabel(QStringLiteral("DISCUSSIONS"));
    } else {
        setTitleLabel(QStringLiteral("DISCUSSIONS FOR ") + context->addressDisplay());
        row = { buttonForType(Type::home), buttonForType(Type::addDiscussion) };
    }
    setButtons(row, RowRefresh::batch);
}

namespace {

// A detail's title shows only over the home, listing or building state; over tags or a marker's
// list the bar keeps the title it has.
bool detailTakesTitle()
{
    using State = NavigationManager::StateType;
    // This is the state the navigation manager holds at the moment of the call, not the one just
    // passed to `prepareForStateTransition`.
    const State current = NavigationManager::sharedInstance().currentState().type;
    return current == State::default_ || current == State::propertyDetail || current == State::buildingDetail;
}

} // namespace

void iPadNavigationBar::updateInterfaceForProperty(std::shared_ptr<Property> property, const QString& title)
{
    prepareForStateTransition(NavigationManager::StateType::propertyDetail);
    if (detailTakesTitle())
        setTitleLabel(title);
    QList<platform::Button*> buttons { buttonForType(Type::home), buttonForType(Type::discussionsForContext) };
    // Only a real property gets a compare button, and `compareButtonFor` relies on this check
    // because it reads the property's id at once. It comes last in the list, so it stands
    // leftmost.
    if (property)
        buttons << compareButtonFor(property);
    setButtons(buttons, RowRefresh::full);
}

// The button keeps the property's id and not the property, and asks the compare list each time it
// draws itself. Its image and its spoken label therefore change together.
platform::Button* iPadNavigationBar::compareButtonFor(std::shared_ptr<Property> property)
{
    auto* button = new platform::Button(platform::Button::Type::custom);
    button->setFrame(UIConstants::iPad::Bar::Icon::Frame);
    button->setImageContentMode(platform::ContentMode::scaleAspectFit);
    button->setBackgroundColor(Qt::transparent);
    button->setAccessibilityIdentifier(QStringLiteral("Compare Bar Button"));
    // Read from the compare list itself: the listing screen may hold its own copy of the record.
    auto showState = [button, objectId = property->objectId()] {
        bool toCompare = false;
        // Compared by id, so another copy of the same record counts as a match. Empty entries in
        // the list are skipped.
        for (const std::shared_ptr<Property>& item : CompareManager::sharedManager().itemsInComparison())
            toCompare = toCompare || (item && item->objectId() == objectId);
        button->setImage(UIImage::fromAssetIdentifier(
                             toCompare ? UIImage::AssetIdentifier::CompareTintedGray : UIImage::AssetIdentifier::CompareTinted)
                             .value_or(QImage()),
            platform::ControlState::normal);
        button->setAccessibilityLabel(CompareToggle::accessibilityText(toCompare));
    };
    // Drawn once now, so the button is right before its first tap.
    showState();
    button->addTarget(platform::ControlEvent::touchUpInside, [button, showState](platform::Control*) {
        // The toggle may lead to a new row and the end of this button. The guard turns null in
        // that case, and the redraw is skipped.
        QPointer<platform::Button> guard(button);
        NavigationManager::sharedInstance().shouldToggleCurrentStateEntityToCompare(button);
        if (guard)
            showState();
    });
    return button;
}

void iPadNavigationBar::updateInterfaceForBuilding(std::shared_ptr<Building>, const QString& title)
{
    prepareForStateTransition(NavigationManager::StateType::buildingDetail);
    if (detailTakesTitle())
        setTitleLabel(title);
    // A building offers Home and its discussions but no compare button, and its record is not
    // needed here.
    setButtons({ buttonForType(Type::home), buttonForType(Type::discussionsForContext) }, RowRefresh::full);
}

// ---- Taps

void iPadNavigationBar::userButtonTapped()
{
    // Open drop-down menus are dismissed first, so none is left standing when the modal comes up.
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::DismissDropdownMenus);
    NavigationManager::sharedInstance().shouldPresentUserModal();
}

void iPadNavigationBar::saveButtonTouched(platform::Button* sender)
{
    platform::NotificationCenter::defaultCenter().post(Constants::NotificationKey::DismissDropdownMenus);
    NavigationManager::sharedInstance().shouldPresentSaveInterface(sender);
}

void iPadNavigationBar::backButtonTapped()
{
    NavigationManager& navigation = NavigationManager::sharedInstance();
    // With changes in the current state, Back first restores that state and stays in it; only an
    // unmodified state leads back to the previous one.
    if (navigation.currentState().modified)
        navigation.shouldRestoreCurrentState();
    else
        navigation.shouldReturnToPreviousState();
}

void iPadNavigationBar::entityDiscussionsButtonTapped()
{
    NavigationManager& navigation = NavigationManager::sharedInstance();
    const std::optional<Entity>& entity = navigation.currentState().entity;
    if (!entity)
        return;
    // The property is tried first, then the building; an entity with neither does nothing. The
    // shared pointer taken here keeps the record alive even if the navigation replaces the current
    // state.
    if (std::shared_ptr<Property> property = entity->property())
        navigation.shouldPresentDiscussionsInterface(property);
    else if (std::shared_ptr<Building> building = entity->building())
        navigation.shouldPresentDiscussionsInterface(building);
}

// ---- The saved-search bar's host

void iPadNavigationBar::savedSearchBarShouldOpen(std::function<void(bool, const platform::Error&)> completion)
{
    // Hands the outcome back to the saved-search bar, which may have passed no callback.
    NavigationManager::sharedInstance().shouldPresentSearchModal(
        [completion](bool opened, const platform::Error& failure) {
            if (completion)
                completion(opened, failure);
        });
}

void iPadNavigationBar::savedSearchBarOpenDidFail(const platform::Error& error)
{
    ViewControllerExtension::presentConnectionErrorNotification(this, error);
}

void iPadNavigationBar::savedSearchBarShouldCloseWithPrompt()
{
    NavigationManager& navigation = NavigationManager::sharedInstance();
    // A search without a name is asked for one, and a search that has one gets the save prompt.
    if (SearchModelManager::sharedManager().currentSearchIsUnnamed)
        navigation.shouldRequestNameForNewSavedSearch();
    else
        navigation.shouldPresentSavePrompt();
}

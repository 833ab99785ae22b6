/*
 * Shows the card of one contact: a drawn header with the picture, name and email, rows for
 * company, group and phone, and a button for the discussions shared with them. loadView() makes
 * the views empty, viewDidLoad() fills them from client and delegate, and viewDidLayoutSubviews()
 * places them, so both pointers have to be set before the view loads. A group change is held as a
 * difference between groupId, the group the card opened with, and newClientGroupId. dismiss()
 * compares the two and either leaves at once or sends the change, which reaches the contact and
 * the delegate's list after the service accepts it.
 */
#include "Veltmoor/People/ClientDetailViewController.h"

#include "platform/ui/Accessibility.h"
#include "platform/ui/GradientLayer.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/Alerts/VLVisualStyle.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Constants/UIConstantsButtons.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ClientGroupSelectionViewController.h"
#include "Veltmoor/People/ContactFormRow.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "Veltmoor/Views/CircleButton.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <QIcon>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>

namespace {

// Measured from below the top safe area: layout adds that inset, so an inset of 20 puts the
// header's lower edge at 210.
constexpr double headerHeight = 190;
constexpr double sideInset = 24;

// The header behind the card: the app's dark tones, lightening towards the picture.
QImage headerImage()
{
    QImage image(400, int(headerHeight), QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 400, headerHeight);
    gradient.setColorAt(0, QColor(0x1f, 0x22, 0x2e));
    gradient.setColorAt(1, QColor(0x3b, 0x5f, 0x6a));
    painter.fillRect(image.rect(), gradient);
    return image;
}

// Makes one captioned, read-only row and hands its label and field back through the two reference
// parameters. The container is a child of parent, and the label and field are children of the
// container, so hiding or moving the container takes them along.
platform::View* row(const QString& identifier, const QString& captionText, platform::Label*& captionLabel,
    platform::TextField*& value, QWidget* parent)
{
    auto* container = new platform::View(parent);
    container->setAccessibilityIdentifier(identifier);
    container->setBackgroundColor(Qt::white);
    captionLabel = ContactFormRow::caption(captionText, container);
    value = new platform::TextField(container);
    value->setFont(Constants::Fonts::regularFont(15));
    value->setUserInteractionEnabled(false);
    ContactFormRow::addUnderline(container);
    return container;
}

// The inner frames are in the container's own coordinates: the caption spans 6 to 22 and the value
// 22 to 50, so a row needs a height of at least 50 to hold both.
void placeRow(platform::View* container, platform::Label* caption, platform::TextField* value, const QRectF& frame)
{
    container->setFrame(frame);
    caption->setFrame(QRectF(0, 6, frame.width(), 16));
    value->setFrame(QRectF(0, 22, frame.width(), 28));
    ContactFormRow::placeUnderline(container, frame.size());
}

} // namespace

ClientDetailViewController::ClientDetailViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

ClientDetailViewController::~ClientDetailViewController()
{
    DebugManager::debug(QStringLiteral("ClientDetailViewController deinit"));
}

// Siblings made later are drawn over earlier ones, so the order here is the stacking: header
// picture, veil, arc border, white disc, the two rings, then the contact's picture. No text of the
// contact is set yet.
void ClientDetailViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("ClientDetailViewController"));
    // The button handlers below hold this guarded pointer, which turns null when the controller is
    // destroyed, so a late tap does nothing.
    QPointer<ClientDetailViewController> self(this);

    m_imageHeader = new platform::ImageView(root);
    m_imageHeader->setAccessibilityIdentifier(QStringLiteral("imageHeader"));
    m_imageHeader->setContentMode(platform::ContentMode::scaleAspectFill);
    m_imageHeader->setClipsToBounds(true);
    m_imageHeader->setImage(headerImage());
    m_transparentOverlay = new platform::View(root);
    m_transparentOverlay->setAccessibilityIdentifier(QStringLiteral("transparentOverlay"));
    // The veil lightens the picture towards the arc from nothing at its top, so the header reads as one
    // picture and not as two bands of different shades.
    m_transparentOverlayShade = std::make_shared<platform::GradientLayer>();
    // White from alpha 0 to alpha 40 of 255, which is about 16 percent at the strongest.
    m_transparentOverlayShade->setColors({ QColor(255, 255, 255, 0), QColor(255, 255, 255, 40) });
    m_transparentOverlay->addSublayer(m_transparentOverlayShade);

    // The grey disc has to be made before the white one: layout puts it one unit higher, and what
    // sticks out above the white disc is the thin line along the arc.
    m_headerArcOverlayBorder = new platform::View(root);
    m_headerArcOverlayBorder->setBackgroundColor(QColor(0xe4, 0xe5, 0xe8));
    m_headerArcOverlay = new platform::View(root);
    m_headerArcOverlay->setBackgroundColor(Qt::white);

    m_clientImageGrayOutline = new platform::View(root);
    m_clientImageGrayOutline->setBackgroundColor(QColor(0xcf, 0xd0, 0xd4));
    m_clientImageWhiteBorder = new platform::View(root);
    m_clientImageWhiteBorder->setBackgroundColor(Qt::white);
    m_clientImageView = new platform::ImageView(root);
    m_clientImageView->setAccessibilityIdentifier(QStringLiteral("clientImageView"));
    m_clientImageView->setContentMode(platform::ContentMode::scaleAspectFill);
    m_clientImageView->setBackgroundColor(QColor(0xee, 0xee, 0xf0));

    m_clientNameField = new platform::Label(QString(), root);
    m_clientNameField->setAccessibilityIdentifier(QStringLiteral("clientNameField"));
    m_clientNameField->setFont(Constants::Fonts::semiBoldFont(18));
    m_clientNameField->setTextColor(QColor(0x2b, 0x2d, 0x3a));
    m_clientNameField->setTextAlignment(platform::TextAlignment::Center);
    m_contactEmailValue = new platform::Label(QString(), root);
    m_contactEmailValue->setAccessibilityIdentifier(QStringLiteral("contactEmailValue"));
    m_contactEmailValue->setFont(Constants::Fonts::regularFont(14));
    m_contactEmailValue->setTextAlignment(platform::TextAlignment::Center);

    // Scratch pointers that each row() call overwrites. They must be copied into the members
    // before the next call, or two members would point at the same row.
    platform::Label* caption = nullptr;
    platform::TextField* value = nullptr;
    m_contactCompanyContainer = row(QStringLiteral("contactCompanyContainer"), QStringLiteral("COMPANY"), caption, value, root);
    m_companyLabel = caption;
    m_companyTextField = value;
    m_companyTextField->setAccessibilityIdentifier(QStringLiteral("companyTextField"));

    m_contactGroupContainer = row(QStringLiteral("contactGroupContainer"), QStringLiteral("GROUP"), caption, value, root);
    m_groupCaption = caption;
    m_groupLabelField = value;
    // The group's field has its interaction switched off, so this button is laid over the whole
    // row to take the tap. As a child of the row's container it disappears with it when the row is
    // hidden.
    m_groupCoverButton = new platform::Button(platform::Button::Type::custom, m_contactGroupContainer);
    m_groupCoverButton->setAccessibilityIdentifier(QStringLiteral("groupCoverButton"));
    platform::Accessibility::setName(m_groupCoverButton, QStringLiteral("Group"));
    m_groupCoverButton->addTarget(
        platform::ControlEvent::touchUpInside,
        [self](platform::Control*) {
            if (self)
                self->presentGroupSelectionView();
        },
        this);

    m_contactPhoneContainer = row(QStringLiteral("contactPhoneContainer"), QStringLiteral("PHONE"), caption, value, root);
    m_phoneCaption = caption;
    m_contactPhoneTextField = value;
    m_contactPhoneTextField->setAccessibilityIdentifier(QStringLiteral("contactPhoneTextField"));

    m_conversationsContainer = new platform::View(root);
    m_conversationsContainer->setAccessibilityIdentifier(QStringLiteral("conversationsButtonContainer"));
    m_conversationsButton = new CircleButton(
        QRectF(0, 0, UIConstants::FloatingButton::Height, UIConstants::FloatingButton::Height), m_conversationsContainer);
    m_conversationsButton->setAccessibilityIdentifier(QStringLiteral("conversationsButton"));
    platform::Accessibility::setName(m_conversationsButton, QStringLiteral("Discussions"));
    // The people icon that stands for discussions throughout the app.
    m_conversationsButton->setImage(UIImage::named(QStringLiteral("friends")).value_or(QImage()));
    m_conversationsButton->setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
    // Without the icon the circle would be blank, so it gets an ellipsis as its title instead.
    if (m_conversationsButton->image(platform::ControlState::normal).isNull())
        m_conversationsButton->setTitle(QStringLiteral("…"));
    m_conversationsButton->addTarget(
        platform::ControlEvent::touchUpInside,
        [self](platform::Control*) {
            if (self)
                self->conversationsButtonTapped();
        },
        this);
    m_conversationsButtonLabel = new platform::Label(QString(), m_conversationsContainer);
    m_conversationsButtonLabel->setAccessibilityIdentifier(QStringLiteral("conversationsButtonLabel"));
    m_conversationsButtonLabel->setFont(Constants::Fonts::semiBoldFont(12));
    m_conversationsButtonLabel->setTextColor(Qt::black);
    m_conversationsButton->takeTapsOf(m_conversationsButtonLabel);
    setView(root);
}

// The base class goes first, and the steps after it write into views that loadView() made. They
// read client and delegate once, here; a contact assigned later does not appear on its own.
void ClientDetailViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(QStringLiteral("ClientDetailViewController")));
    configureNavBar();
    setUpAppearance();
    configureConversationsButton();
    configureTextFields();
}

// Portrait on the phone and landscape on every other device.
int ClientDetailViewController::supportedInterfaceOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

void ClientDetailViewController::configureNavBar()
{
    // The role of the signed-in user decides the title: a broker looks at a client, while any
    // other role gets the agent's title. configureTextFields() uses the same test to show or hide
    // the group row.
    const bool broker = UserManager::sharedManager().currentUserRole() == Role::Broker;
    m_titleLabel = UIViewExtension::navigationBarViewWithTitle(broker ? QStringLiteral("CLIENT DETAIL") : QStringLiteral("AGENT DETAIL"));
    m_titleLabel->setAccessibilityIdentifier(QStringLiteral("clientDetailTitle"));
    navigationItem()->setTitleView(m_titleLabel);
    QPointer<ClientDetailViewController> self(this);
    const QImage chevron = UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::NavBarBack).value_or(QImage());
    auto* back = new platform::BarButtonItem(QIcon(QPixmap::fromImage(chevron)), platform::BarButtonItem::Style::done,
        [self] {
            if (self)
                self->dismissFromNavBar();
        },
        this);
    back->setAccessibilityIdentifier(QStringLiteral("clientDetailBack"));
    platform::Accessibility::setName(back, QStringLiteral("Back"));
    navigationItem()->setLeftBarButtonItem(back);
}

// The styling comes before the test for a contact, so it is applied even when there is none.
// Without a client the labels keep the empty text they were made with.
void ClientDetailViewController::setUpAppearance()
{
    m_contactEmailValue->setAdjustsFontSizeToFitWidth(true);
    m_clientNameField->setAdjustsFontSizeToFitWidth(true);
    // This assignment replaces the whole list and the shadow's effect is appended after it, so
    // running the method again does not pile effects up.
    m_motionEffects = { MotionEffectExtension::bidirectionalShift(UIConstants::TiltEffectMaxStrength) };
    m_headerArcOverlayBorder->setShadowColor(Qt::black);
    m_headerArcOverlayBorder->setShadowOpacity(0.15);
    m_motionEffects.append(MotionEffectExtension::shadowShift(UIConstants::TiltEffectMaxStrength));
    if (!client)
        return;
    const std::shared_ptr<User> user = client->user;
    if (!user) {
        m_clientNameField->setText(QString());
        m_contactEmailValue->setText(QString());
        return;
    }
    // The user's own picture wins, then an image drawn from the initials. With neither, the view's
    // light grey background stays visible.
    const QImage picture = user->image();
    if (!picture.isNull()) {
        m_clientImageView->setImage(picture);
    } else if (const std::optional<QString> initials = user->initials()) {
        m_clientImageView->setImage(
            ImageExtension::image(QRectF(0, 0, Constants::initialsImgW, Constants::initialsImgW), *initials));
    }
    m_clientNameField->setText(user->userFullName().toUpper());
    m_contactEmailValue->setText(user->email());
    m_contactEmailValue->setTextColor(Qt::black);
}

void ClientDetailViewController::configureConversationsButton()
{
    UIConstants::FloatingButton::Setup(m_conversationsButton);
    m_conversationsButtonLabel->setText(QStringLiteral("SEE OUR DISCUSSIONS"));
}

// Gives an empty name both when there is no delegate to ask and when the delegate does not know
// the identifier, so callers can show the result without a check.
QString ClientDetailViewController::groupName(qint64 id) const
{
    if (!delegate)
        return QString();
    const auto group = delegate->clientGroupsByIdentifier.constFind(id);
    return group == delegate->clientGroupsByIdentifier.cend() ? QString() : group->name;
}

// The accessibility identifier carries the name and changes with it: a group called Buyers gives
// "Text Field: Buyers Group". Whatever looks the field up by identifier has to know the group on
// show.
void ClientDetailViewController::showGroupName(const QString& name)
{
    m_groupLabelField->setText(name);
    m_groupLabelField->setAccessibilityIdentifier(QStringLiteral("Text Field: ") + name + QStringLiteral(" Group"));
}

// Fills the group row first, as it needs the contact but not its user, then the company and phone
// rows, which do need the user. A row hidden here gives up its place in viewDidLayoutSubviews().
void ClientDetailViewController::configureTextFields()
{
    if (UserManager::sharedManager().currentUserRole() == Role::Broker) {
        if (!client)
            return;
        if (client->groupId) {
            groupId = *client->groupId;
        } else if (delegate) {
            // A client filed nowhere starts in the agent's "Not Grouped" group, when there is one.
            for (auto it = delegate->clientGroupsByIdentifier.cbegin(); it != delegate->clientGroupsByIdentifier.cend(); ++it) {
                // The group is recognised by its name, and the first match ends the search. If
                // none matches, groupId keeps the value it had.
                if (it->name == ClientGroup::notGroupedName) {
                    groupId = it.key();
                    break;
                }
            }
        }
        // Both identifiers start equal, which is how dismiss() tells that nothing was changed.
        // Leaving this out could make closing an untouched card send a group update.
        newClientGroupId = groupId;
        m_contactGroupContainer->setHidden(false);
        showGroupName(groupName(groupId));
    } else {
        m_contactGroupContainer->setHidden(true);
    }

    if (!client || !client->user)
        return;
    const std::shared_ptr<User> user = client->user;
    const std::optional<QString> company = user->company();
    if (company && !company->isEmpty()) {
        m_companyTextField->setText(*company);
        m_companyTextField->setUserInteractionEnabled(false);
        m_companyTextField->setTextColor(QColor(0x4a, 0x4a, 0x4a));
    } else {
        m_contactCompanyContainer->setHidden(true);
    }
    const std::optional<QString> phone = user->phone();
    // A missing number, an empty one and the word "unknown" in any letter case all count as no
    // phone, so "Unknown" hides the row as well.
    if (phone && !phone->isEmpty() && phone->toLower() != QStringLiteral("unknown")) {
        m_contactPhoneTextField->setText(*phone);
        m_contactPhoneContainer->setHidden(false);
        // The flag keeps a second run of this method from adding another recognizer, which would
        // make one tap ask for the call twice.
        if (!m_phoneTapAdded) {
            m_phoneTapAdded = true;
            auto* tap = new platform::TapGestureRecognizer;
            QPointer<ClientDetailViewController> self(this);
            tap->addTarget([self](platform::GestureRecognizer&) {
                if (self)
                    self->requestPhoneCall();
            });
            m_contactPhoneContainer->addGestureRecognizer(tap);
        }
    } else {
        m_contactPhoneContainer->setHidden(true);
    }
    // The row takes the tap, not the field.
    m_contactPhoneTextField->setUserInteractionEnabled(false);
}

// Works from top to bottom out of the view's current bounds and insets, so it can run again after
// any size change. Later steps read frames set by earlier ones, so the order matters.
void ClientDetailViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double width = bounds.width();
    const double top = safeAreaInsets().top;
    const double headerBottom = top + headerHeight;
    m_imageHeader->setFrame(QRectF(0, 0, width, headerBottom));

    // A wide white disc whose top edge draws the arc over the header's lower part.
    const double arcSide = width * 2.2;
    // For a width of 400 the disc is 880 wide and starts at x -240, with its top 40 above the
    // header's lower edge. At the sides of the screen its rim is about 48 lower than at the
    // middle, which gives the shallow curve.
    const QRectF arc((width - arcSide) / 2, headerBottom - 40, arcSide, arcSide);
    m_headerArcOverlayBorder->setFrame(arc.adjusted(0, -1, 0, -1));
    m_headerArcOverlay->setFrame(arc);

    // The picture is centred on the arc's highest point, so it sits half on the header and half on
    // the white. Around it come a white ring 4 wide and a grey one 2 wide, from the extra 8 and 12
    // in the diameters.
    const QPointF centre(width / 2, headerBottom - 40);
    const auto around = [&centre](double side) { return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side); };
    m_clientImageGrayOutline->setFrame(around(pictureSide + 12));
    m_clientImageWhiteBorder->setFrame(around(pictureSide + 8));
    m_clientImageView->setFrame(around(pictureSide));

    // The cast to the base type is needed because a braced list takes elements of one type, and
    // the picture is an ImageView among plain views.
    for (platform::View* circle : { m_clientImageGrayOutline.data(), m_clientImageWhiteBorder.data(),
             static_cast<platform::View*>(m_clientImageView.data()), m_headerArcOverlayBorder.data(), m_headerArcOverlay.data() })
        UIViewExtension::makeCircular(circle);
    // Four fifths of the picture's width: a picture 100 wide gives a veil 80 high, ending at the
    // header's lower edge. It reads the picture's frame, so it must follow the line that sets it.
    m_transparentOverlayHeight = m_clientImageView->frame().width() / 1.25;
    m_transparentOverlay->setFrame(QRectF(0, headerBottom - m_transparentOverlayHeight, width, m_transparentOverlayHeight));
    m_transparentOverlayShade->setFrame(m_transparentOverlay->bounds());

    // y is the running top of the next item. The name takes 26 plus a gap of 2 and the email 20
    // plus a gap of 12, so the rows start 60 below the top of the name.
    double y = centre.y() + pictureSide / 2 + 12;
    m_clientNameField->setFrame(QRectF(sideInset, y, width - 2 * sideInset, 26));
    y += 28;
    m_contactEmailValue->setFrame(QRectF(sideInset, y, width - 2 * sideInset, 20));
    y += 32;

    // The rows the person's data fills, one under the other.
    const double rowWidth = width - 2 * sideInset;
    // The order of this table is the order on screen. A new row needs an entry here with its
    // container, caption and field, or it gets no frame.
    const struct
    {
        platform::View* container;
        platform::Label* caption;
        platform::TextField* value;
    } rows[] = { { m_contactCompanyContainer, m_companyLabel, m_companyTextField },
        { m_contactGroupContainer, m_groupCaption, m_groupLabelField },
        { m_contactPhoneContainer, m_phoneCaption, m_contactPhoneTextField } };
    for (const auto& r : rows) {
        // A hidden row does not advance y, so the next one moves up and no gap is left: without a
        // company, the group row takes the first place.
        if (r.container->isHidden())
            continue;
        placeRow(r.container, r.caption, r.value, QRectF(sideInset, y, rowWidth, rowHeight));
        y += rowHeight;
    }
    // The frame is in the row's own coordinates, hence the zero origin. Raising the button keeps
    // it above the caption and field, so a tap anywhere on the row reaches it.
    m_groupCoverButton->setFrame(QRectF(0, 0, rowWidth, rowHeight));
    m_groupCoverButton->raise();

    const double containerHeight = UIConstants::FloatingButton::ContainerHeight;
    const double side = UIConstants::FloatingButton::Height;
    const double captionWidth = 160;
    // Circle, gap and caption are centred as one strip: a circle 60 wide would give 60 + 10 + 160
    // = 230.
    const double strip = side + 10 + captionWidth;
    m_conversationsContainer->setFrame(QRectF((width - strip) / 2,
        bounds.height() - safeAreaInsets().bottom - containerHeight - UIConstants::FloatingButton::DistanceToBottom, strip,
        containerHeight));
    m_conversationsButton->setFrame(QRectF(0, (containerHeight - side) / 2, side, side));
    m_conversationsButtonLabel->setFrame(QRectF(side + 10, 0, captionWidth, containerHeight));
    // The strip is placed from the bottom edge without regard to the rows, so it is raised to stay
    // on top where a short screen makes them meet. The connectivity indicator is brought forward
    // after it, or the strip could cover it.
    m_conversationsContainer->raise();
    bringConnectivityIndicatorToFrontIfNecessary();
}

// ---- Actions

void ClientDetailViewController::requestPhoneCall()
{
    // Everything is tested again at the moment of the tap, since the number is an optional that
    // must hold a value before it is dereferenced below.
    if (!client || !client->user || !client->user->phone())
        return;
    const QString phone = *client->user->phone();
    ViewControllerExtension::placeCallPrompt(
        this, phone, StringExtension::numericalString(phone), client->user->userFullName());
}

// Opens the group picker with this card as its delegate. Nothing is saved here: the choice shows
// through updateGroupField() and is sent by dismiss().
void ClientDetailViewController::presentGroupSelectionView()
{
    auto* picker = qobject_cast<ClientGroupSelectionViewController*>(StoryboardNames::viewController(
        StoryboardName::contacts, Constants::ViewControllerIdentifiers::ClientGroupSelectionViewController));
    if (!picker)
        return;
    platform::NavigationController* navigation = navigationController();
    // Without a navigation stack nothing would take the new picker over, so it is disposed of
    // before returning.
    if (!navigation) {
        picker->deleteLater();
        return;
    }
    // Set before the push, so that the picker already has its delegate when its view loads.
    picker->delegate = this;
    navigation->pushViewController(picker, true);
}

// Shows the chosen group's name while the change is still unsaved. For the Ungrouped identifier
// the text on the card stays as it is.
void ClientDetailViewController::updateGroupField()
{
    if (newClientGroupId == Constants::ContactGroupIDs::Ungrouped)
        return;
    showGroupName(groupName(newClientGroupId));
}

// Opened with group 7 and still at 7, the card is popped at once. With 9 chosen, updateAPIGroup(9)
// runs instead and the card stays up until the answer comes.
void ClientDetailViewController::dismiss()
{
    if (groupId == newClientGroupId) {
        if (platform::NavigationController* navigation = navigationController())
            navigation->popViewController(true);
        return;
    }
    updateAPIGroup(newClientGroupId);
}

void ClientDetailViewController::updateAPIGroup(qint64 newGroupId)
{
    if (!client)
        return;
    QPointer<ClientDetailViewController> self(this);
    // The completion keeps the contact: it is filed under the group whatever became of the card.
    std::shared_ptr<VeltmoorContact> contact = client;
    // The answer arrives later, so the group is captured by value: what gets filed is the group
    // that was sent, even if newClientGroupId has changed since.
    APIClient::sharedClient().updateClientGroup(*contact, newGroupId, [self, contact, newGroupId](APIResponse<bool> response) {
        if (!self)
            return;
        if (response.isError()) {
            self->updateFailurePrompt();
            return;
        }
        contact->groupId = newGroupId;
        // The list's entries are brought up to date before the counts are refreshed, so that
        // counts taken from them include the move.
        self->updateLocalGroup(newGroupId);
        if (self->delegate)
            self->delegate->updateGroupMembershipCounts();
        if (platform::NavigationController* navigation = self->navigationController())
            navigation->popViewController(true);
    });
}

// The delegate's list may hold a different object for the same client than the card does, so
// entries are matched by identifier. The loop runs to the end: several entries for one client all
// get the group, and null entries are passed over.
void ClientDetailViewController::updateLocalGroup(qint64 newGroupId)
{
    if (!delegate || !client)
        return;
    // By the entry's own identifier: another client of the same name stays in their group.
    for (qsizetype i = 0; i < delegate->allContacts.size(); ++i) {
        const std::shared_ptr<VeltmoorContact>& entry = delegate->allContacts.at(i);
        if (entry && entry->objectId() == client->objectId())
            entry->groupId = newGroupId;
    }
}

// Tells the user that the change was not saved, and OK leaves the card. The contact still has its
// former group then, because updateAPIGroup() writes the new one after its error check.
void ClientDetailViewController::updateFailurePrompt()
{
    auto* alert = new AlertController(
        QStringLiteral("Failed to save changes, please try again momentarily."), QString(), AlertControllerStyle::alert);
    alert->setVisualStyle(DeviceManager::sharedInstance().AlertVisualStyle());
    QPointer<ClientDetailViewController> self(this);
    alert->addAction(std::make_shared<AlertAction>(QStringLiteral("OK"), AlertActionStyle::normal, [self](AlertAction&) {
        if (!self)
            return;
        if (platform::NavigationController* navigation = self->navigationController())
            navigation->popViewController(true);
    }));
    alert->setActionLayout(ActionLayout::automatic);
    present(alert, true);
}

// On the phone the inbox is presented over the card in its own navigation stack, narrowed to this
// contact. On other devices the contact is handed to NavigationManager, which shows the
// discussions itself.
void ClientDetailViewController::presentDiscussionsView()
{
    if (!client || !client->user)
        return;
    const ShortContact contact(*client->user);
    if (DeviceManager::sharedInstance().iPhone()) {
        platform::ViewController* made = StoryboardNames::viewController(
            StoryboardName::conversations, Constants::ViewControllerIdentifiers::Messages);
        auto* navigation = qobject_cast<platform::NavigationController*>(made);
        // value(0) gives null for an empty stack, where indexing would be out of range, so an
        // empty stack and a root of another type both end in the branch below.
        auto* inbox = navigation ? qobject_cast<MessagesViewController*>(navigation->viewControllers().value(0)) : nullptr;
        if (!inbox) {
            // Deletes what the storyboard returned rather than the cast pointer, which is null
            // when the type did not match. Deleting a null pointer does nothing.
            delete made;
            return;
        }
        // The inbox gets its contact and mode before it is presented, since presenting can load
        // its view, which would otherwise start without them.
        inbox->selectedContact = contact;
        inbox->parentVC = this;
        inbox->allMessages = true;
        present(navigation, true);
        return;
    }
    NavigationManager::sharedInstance().shouldPresentDiscussionsInterface(contact);
}

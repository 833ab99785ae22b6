#include "Veltmoor/Views/EmptyScreen.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Enums/TextStyle.h"
#include "Veltmoor/People/MessageContext.h"
#include "Veltmoor/People/ShortContact.h"
#include "Veltmoor/User/UserManager.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/core/Localization.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/NibRegistry.h"

#include <algorithm>
#include <cmath>

namespace {

namespace anchors = platform::AnchorLayout;
using Attribute = anchors::Attribute;
using Relation = anchors::Relation;

const QString kNibName = QStringLiteral("EmptyScreen");

QString L(const char* english)
{
    const QString text = QString::fromUtf8(english);
    return platform::localized(text, text);
}

// The layout's own spacings: the picture's distance from the top and the button's from the bottom.
constexpr double kImageTop = 100;
// The picture's square.
constexpr double kPictureSide = 100;
constexpr double kButtonBottom = 20;
constexpr double kDescriptionMaxWidth = 300;
constexpr double kDescriptionMargins = 60;
constexpr double kDescriptionMinHeight = 66;

EmptyScreen* buildLayout()
{
    auto* panel = new EmptyScreen;
    panel->setBackgroundColor(Qt::white);

    auto* zero = new platform::ImageView;
    zero->setContentMode(platform::ContentMode::scaleAspectFit);
    zero->setImage(UIImage::named(QStringLiteral("load")).value_or(QImage()));
    panel->addSubview(zero);
    anchors::pinEdge(zero, Attribute::centerX, panel);
    anchors::pinEdge(zero, Attribute::top, panel, kImageTop);
    anchors::setSize(zero, QSizeF(100, 100));

    auto* image = new platform::ImageView;
    image->setContentMode(platform::ContentMode::scaleAspectFit);
    panel->addSubview(image);
    anchors::pinEdge(image, Attribute::centerX, panel);
    panel->emptyImageViewTopConstraint = anchors::pinEdge(image, Attribute::top, panel, kImageTop);
    anchors::setSize(image, QSizeF(kPictureSide, kPictureSide));

    auto* description = new platform::Label;
    description->setNumberOfLines(0);
    description->setTextAlignment(platform::TextAlignment::Center);
    description->setFont(TextStyle(TextStyle::light).font(15));
    // The app's secondary text: readable on the white panel.
    description->setTextColor(Constants::Colors::gray96());
    description->setText(L("No listings match your search. Try other filters or a wider area."));
    panel->addSubview(description);
    anchors::pinEdge(description, Attribute::centerX, panel);
    anchors::setSize(description, Attribute::width, kDescriptionMaxWidth, Relation::lessOrEqual);
    anchors::matchSize(description, Attribute::width, panel, Attribute::width, 1, -kDescriptionMargins, 750);
    anchors::setSize(description, Attribute::height, kDescriptionMinHeight);
    anchors::pin(description, Attribute::top, image, Attribute::bottom, 64, 750);
    // Without a picture the text sits in the middle.
    anchors::pinEdge(description, Attribute::centerY, panel, 0, 250);

    auto* title = new platform::Label;
    title->setTextAlignment(platform::TextAlignment::Center);
    title->setFont(TextStyle(TextStyle::heavy).font(20));
    title->setTextColor(QColor(0x33, 0x33, 0x33));
    title->setAdjustsFontSizeToFitWidth(true);
    title->setMinimumScaleFactor(0.7);
    title->setText(L("No listings found"));
    panel->addSubview(title);
    anchors::pinEdge(title, Attribute::centerX, panel);
    anchors::matchSize(title, Attribute::width, panel, Attribute::width, 1, -40);
    anchors::setSize(title, Attribute::height, 28);
    anchors::pin(title, Attribute::bottom, description, Attribute::top, -6);

    auto* button = new platform::Button(platform::Button::Type::custom);
    button->setTitleFont(TextStyle(TextStyle::heavy).font(14));
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(Constants::Colors::tradewindColor());
    button->setCornerRadius(22);
    panel->addSubview(button);
    anchors::pinEdge(button, Attribute::centerX, panel);
    anchors::setSize(button, QSizeF(240, 44));
    panel->buttonBottomConstraint = anchors::pinEdge(button, Attribute::bottom, panel, -kButtonBottom, 750);
    // However the spacing grows, the button stays whole inside the panel.
    panel->nonBreakableButtonBottomCosntraint
        = anchors::pin(button, Attribute::top, Relation::greaterOrEqual, description, Attribute::bottom, 12);
    button->addTarget(
        platform::ControlEvent::touchUpInside, [panel](platform::Control*) { panel->searchTapped(); }, panel);

    panel->zeroImageView = zero;
    panel->emptyImageView = image;
    panel->titleLabel = title;
    panel->descriptionLabel = description;
    panel->button = button;
    return panel;
}

bool sendsVisitorsToSignIn(EmptyScreenType type)
{
    switch (type) {
    case EmptyScreenType::favourite:
    case EmptyScreenType::noAgents:
    case EmptyScreenType::noClients:
    case EmptyScreenType::conversations:
    case EmptyScreenType::savedSearch:
    case EmptyScreenType::savedMarketReports:
        return true;
    default:
        return false;
    }
}

} // namespace

EmptyScreen::EmptyScreen(QWidget* parent)
    : platform::View(parent)
    , m_isLoggedIn(UserManager::sharedManager().currentUser() != nullptr)
{
}

void EmptyScreen::registerNib()
{
    platform::NibRegistry::shared().registerNib(kNibName, [] { return static_cast<QWidget*>(buildLayout()); });
}

EmptyScreen::Content EmptyScreen::content(
    EmptyScreenType type, Role role, bool hasContact, std::optional<ContextType> context)
{
    const bool visitor = role == Role::Unknown;
    Content c;
    switch (type) {
    case EmptyScreenType::search:
        c.buttonTitle = L("SEARCH");
        break;
    case EmptyScreenType::favourite:
        c.picture = QStringLiteral("favorites_large");
        c.title = L("Save properties you love");
        c.description = visitor ? L("Log in to save your favorite properties.")
                                : L("Tap the heart on a property to add it to your Favorites.");
        c.buttonTitle = visitor ? L("LOG IN") : L("START SEARCHING");
        break;
    case EmptyScreenType::compare:
        c.picture = QStringLiteral("compare");
        c.title = L("Compare homes side-by-side");
        c.description = L("Select homes you like to compare key features and amenities.");
        c.buttonTitle = L("START SEARCHING");
        break;
    case EmptyScreenType::noAgents:
    case EmptyScreenType::noClients:
        c.picture = QStringLiteral("friends_large");
        if (role == Role::Broker) {
            c.title = L("Collaborate with clients");
            c.description = QStringLiteral("None added yet. Connect with your clients on Veltmoor to easily share & "
                                           "discuss properties.");
            c.buttonTitle = L("INVITE MY CLIENTS");
        } else if (role == Role::Client) {
            c.title = L("Work with a pro");
            c.description = QStringLiteral(
                "None added yet. Connect with your agent on Veltmoor to easily share & discuss properties.");
            c.buttonTitle = L("ADD MY AGENT");
        } else {
            c.title = L("Collaborate");
            c.description = L("Log in to discuss properties with your agents & clients.");
            c.buttonTitle = L("LOG IN");
        }
        break;
    case EmptyScreenType::conversations: {
        c.picture = QStringLiteral("plane_up");
        c.title = L("It's quiet in here\u2026 for now.");
        // The display word, lower-cased: never the service's code.
        const QString w = context ? context->toString().toLower() : QStringLiteral("listing");
        const QString p = StringExtension::pluralize(w, 2, QString());
        c.buttonHidden = hasContact && !context;
        if (role == Role::Broker)
            c.buttonTitle = context ? QStringLiteral("DISCUSS WITH MY CLIENT") : QStringLiteral("ADD MY CLIENT");
        else if (role == Role::Client)
            c.buttonTitle = context ? QStringLiteral("DISCUSS WITH MY AGENT") : QStringLiteral("ADD MY AGENT");
        else
            c.buttonTitle = QStringLiteral("LOG IN");
        const QString keepTrack
            = QStringLiteral(" We'll organize your messages here so you can easily keep track of each discussion.");
        if (hasContact && context)
            c.description = QStringLiteral("Looks like you two haven't yet discussed this particular ") + w
                + QStringLiteral(". Tap below to get the conversation started!");
        else if (hasContact)
            c.description = QStringLiteral("Looks like you two haven't yet had any discussions. Get the conversation "
                                           "started with the share button on any listing or building page!");
        else if (role == Role::Broker)
            c.description = QStringLiteral("Discuss this ") + w + QStringLiteral(" with your clients.") + keepTrack;
        else if (role == Role::Client)
            c.description = QStringLiteral("Ask your agent about the ") + p + QStringLiteral(" you love.") + keepTrack;
        else
            c.description = QStringLiteral("Log in to discuss ") + p + QStringLiteral(" with your agents or clients.")
                + keepTrack;
        break;
    }
    case EmptyScreenType::noInternet:
        c.picture = QStringLiteral("broken");
        c.title = L("Connection lost");
        c.description = L("Please check your internet connection and tap below to reload the page.");
        c.buttonTitle = L("RELOAD");
        break;
    case EmptyScreenType::savedSearch:
        c.picture = QStringLiteral("load");
        c.pictureAsTemplate = true;
        c.greyTint = true;
        c.title = L("Save your search filters");
        c.description = visitor ? L("Log in to save your filters & re-run your favorite searches easily.")
                                : L("Save your filters and re-run your favorite searches with one tap.");
        c.buttonTitle = visitor ? L("LOG IN") : L("START SEARCHING");
        break;
    case EmptyScreenType::savedMarketReports:
        c.picture = QStringLiteral("load");
        c.pictureAsTemplate = true;
        c.greyTint = true;
        c.title = L("Save your reports");
        c.description = visitor ? L("Log in to save your reports & re-run them when the market changes.")
                                : L("Save your reports & re-run them whenever the market changes.");
        c.buttonTitle = visitor ? L("LOG IN") : L("GET STARTED");
        break;
    case EmptyScreenType::noConversationsWithContact:
        c.picture = QStringLiteral("friends_large");
        c.title = L("It's quiet in here");
        c.description = L("You have not yet had any conversations with this person.");
        c.buttonTitle = L("CLEAR FILTER");
        break;
    case EmptyScreenType::noTags:
        c.picture = QStringLiteral("tag_black");
        c.greyTint = true;
        c.title = L("Nothing tagged yet!");
        c.description = L("Organize properties with tags. Filter what you have tagged here.");
        c.buttonTitle = visitor ? L("LOG IN") : L("BACK");
        break;
    case EmptyScreenType::noTagsListings:
        c.picture = QStringLiteral("tag_black");
        c.greyTint = true;
        c.title = L("No tags yet!");
        c.description = L("Organize properties with tags. Create tags here.");
        c.buttonTitle = visitor ? L("LOG IN") : L("BACK");
        break;
    }
    return c;
}

EmptyScreen* EmptyScreen::instanceFromNibWithType(EmptyScreenType type, EmptyScreenButtonDelegate* delegate,
    const QRectF& frame, const QPointF& center, const MessageContext* context, const ShortContact* contact)
{
    if (!platform::NibRegistry::shared().contains(kNibName))
        registerNib();
    EmptyScreen* panel = platform::NibRegistry::shared().make<EmptyScreen>(kNibName);
    if (!panel)
        return nullptr;
    panel->type = type;
    panel->setFrame(frame);
    panel->setCenter(center);
    panel->delegate = delegate;
    const Role role = UserManager::sharedManager().currentUserRole();
    const std::optional<ContextType> contextType
        = context ? std::optional<ContextType>(context->contextType()) : std::nullopt;
    panel->apply(content(type, role, contact != nullptr, contextType));
    // The timer holds the panel only weakly: a panel taken away earlier is simply gone.
    QPointer<EmptyScreen> weak(panel);
    platform::AnimationClock::schedule(
        200,
        [weak] {
            if (weak)
                weak->timerHandler();
        },
        panel);
    return panel;
}

void EmptyScreen::apply(const Content& c)
{
    // A picture taken off the panel never comes back, and a view off its superview belongs to
    // nothing: it goes for good.
    const auto putAway = [](platform::ImageView* view) {
        if (!view)
            return;
        view->removeFromSuperview();
        delete view;
    };
    putAway(zeroImageView);
    if (type == EmptyScreenType::search) {
        putAway(emptyImageView);
        centerDescriptionVertically();
    }
    if (c.title && titleLabel)
        titleLabel->setText(*c.title);
    if (c.description && descriptionLabel)
        descriptionLabel->setText(*c.description);
    buttonTitle = c.buttonTitle;
    if (emptyImageView && c.picture) {
        // A picture missing from the bundle leaves the view empty.
        // Drawn for the size it is shown at, on the device's pixels: a small drawing scaled up blurs.
        const double scale = platform::Device::current().scale();
        const QSize pixels = (QSizeF(kPictureSide, kPictureSide) * scale).toSize();
        emptyImageView->setImage(UIImage::named(*c.picture, pixels).value_or(QImage()));
        if (c.greyTint)
            emptyImageView->setTintColor(QColor(128, 128, 128));
        emptyImageView->setRenderingMode(c.pictureAsTemplate ? platform::ImageRenderingMode::alwaysTemplate
                                                             : platform::ImageRenderingMode::automatic);
    }
    if (type == EmptyScreenType::compare) {
        if (emptyImageViewTopConstraint)
            emptyImageViewTopConstraint->setConstant(emptyImageViewTopConstraint->constant() - 44);
        // Held as an offset from the panel's bottom: more spacing is a more negative offset.
        if (buttonBottomConstraint)
            buttonBottomConstraint->setConstant(buttonBottomConstraint->constant() - 44);
    }
    if (type == EmptyScreenType::conversations && button) {
        button->setHidden(c.buttonHidden);
        button->setContentHorizontalAlignment(platform::Button::HorizontalAlignment::center);
    }
    fitDescription();
}

void EmptyScreen::centerDescriptionVertically()
{
    if (!descriptionLabel)
        return;
    if (m_descriptionCenter)
        m_descriptionCenter->setConstant(0);
    else
        m_descriptionCenter = anchors::pinEdge(descriptionLabel, Attribute::centerY, this, 0);
}

void EmptyScreen::timerHandler()
{
    DebugManager::debug(buttonTitle);
    if (button)
        button->setTitle(buttonTitle, platform::ControlState::normal);
}

void EmptyScreen::searchTapped()
{
    // Decided at the tap: someone who has signed in since the panel was made is no visitor.
    const bool visitor = !UserManager::sharedManager().currentUser();
    if (type && sendsVisitorsToSignIn(*type) && visitor) {
        UserManager::sharedManager().showSignIn();
        return;
    }
    if (delegate)
        delegate->buttonTapped(this);
}

void EmptyScreen::layoutSubviews()
{
    platform::View::layoutSubviews();
    fitDescription();
}

void EmptyScreen::fitDescription()
{
    if (!descriptionLabel)
        return;
    // The width the layout gives the description, and the height its text needs there.
    const double width = std::min(kDescriptionMaxWidth, frame().width() - kDescriptionMargins);
    if (!(width > 0))
        return;
    const double needed = std::max(
        kDescriptionMinHeight, std::ceil(descriptionLabel->sizeThatFits(QSizeF(width, QWIDGETSIZE_MAX)).height()));
    for (platform::AnchorConstraint* constraint : anchors::constraintsOf(descriptionLabel)) {
        if (constraint->firstItem() == descriptionLabel.data() && !constraint->secondItem()
            && constraint->firstAttribute() == Attribute::height && constraint->constant() != needed)
            constraint->setConstant(needed);
    }
}

void EmptyScreen::updatePlacement(const QRectF& frame, const std::optional<QPointF>& center)
{
    setFrame(frame);
    if (center)
        setCenter(*center);
    else
        setCenter(QPointF(frame.width() / 2, frame.height() / 2));
    fitDescription();
}

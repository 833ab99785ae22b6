/*
 * Shows one agent in a row and turns taps on its two buttons into delegate calls.
 * setupAppearance() stores a copy of the agent and fills the widgets; later taps work from that
 * stored state, not from the caller's object. A call tap goes to makeCall(), which needs a number
 * and a contact name. A mail tap goes through addToEmailList() to toggleEmailAgent(), which
 * animates the tint, flips the selection flag and tells the delegate. Positions are set in
 * layoutSubviews() alone, from the hidden states that setupAppearance() leaves behind.
 */
#include "Veltmoor/People/AgentContactCell.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QUrl>

AgentContactCell::AgentContactCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::AgentContactCellIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::none);
    platform::View* content = contentView();
    agentImage = new platform::ImageView(content);
    agentImage->setContentMode(platform::ContentMode::scaleAspectFill);
    agentName = new platform::Label(content);
    agentName->setFont(Constants::Fonts::semiBoldFont(13));
    agentName->setTextColor(UIColor::gray51());
    agentName->setAccessibilityIdentifier(QStringLiteral("agentName"));
    companyLabel = new platform::Label(content);
    companyLabel->setFont(Constants::Fonts::regularFont(11));
    companyLabel->setTextColor(UIColor::gray51());
    phoneNumber = new platform::Label(content);
    phoneNumber->setFont(Constants::Fonts::regularFont(12));
    phoneNumber->setTextColor(UIColor::gray51());
    // Each button sits in an anchor view of its own; layoutSubviews() places the anchor in the row
    // and the button at the anchor's origin, so both must be shown and hidden together.
    phoneButtonAnchor = new platform::View(content);
    phoneButton = new platform::Button(QStringLiteral("CALL"), platform::Button::Type::custom, phoneButtonAnchor);
    phoneButton->setAccessibilityIdentifier(QStringLiteral("agentCallButton"));
    phoneButton->setTitleColor(Qt::black);
    phoneButton->setTitleFont(Constants::Fonts::semiBoldFont(10));
    phoneButton->setBorderColor(Qt::black);
    phoneButton->setBorderWidth(1);
    phoneButton->setCornerRadius(15);
    phoneButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { makeCall(); });
    emailButtonAnchor = new platform::View(content);
    emailButton = new platform::Button(platform::Button::Type::custom, emailButtonAnchor);
    emailButton->setAccessibilityIdentifier(QStringLiteral("agentMailButton"));
    // The button is made without a title, so assistive technology needs this name to announce it.
    platform::Accessibility::setName(emailButton, QStringLiteral("E-mail this agent"));
    emailButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { addToEmailList(); });
}

// One constant gives both width and height, so the drawn initials fill a square, which the rounded
// image view then clips to a circle.
QImage AgentContactCell::agentImageFor(const QString& initials)
{
    return ImageExtension::image(QRectF(0, 0, Constants::initialsImgW, Constants::initialsImgW), initials);
}

void AgentContactCell::setupAppearance(const Agent& shown)
{
    // Kept because toggleEmailAgent() checks this agent again and passes it to the delegate long
    // after this call.
    agent = shown;
    if (const std::optional<QImage> mail = UIImage::named(QStringLiteral("mail_white"))) {
        emailButton->setImage(*mail, platform::ControlState::normal);
        emailButton->setImage(*mail, platform::ControlState::selected);
        // As a template the picture takes its colour from the button's tint. That lets
        // setEmailHighlighted() show both looks with the same image.
        emailButton->setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
    }
    setEmailHighlighted(true);
    agentImage->setBackgroundColor(QColor(0xaa, 0xaa, 0xaa));
    // The picture falls back in steps: the photo, then initials when there is a usable name, then
    // the default icon, and an empty image if that icon can't be found.
    QImage placeholder = UIImage::named(QStringLiteral("agent_default_icon")).value_or(QImage());

    const std::optional<QString> name = shown.name();
    if (name && !name->isEmpty()) {
        agentName->setText(name->toUpper());
        agentName->setHidden(false);
        contactName = name->toUpper();
        // Computed from the names here; the agent's `initials` field, which may hold a value from
        // the JSON, is not consulted.
        if (const std::optional<QString> initials = shown.determineInitials())
            placeholder = agentImageFor(*initials);
    } else {
        agentName->setHidden(true);
    }

    // Strict parsing makes a malformed address invalid. A relative one such as "photos/7.jpg"
    // parses but names no host to load from, so the call below replaces it with an empty URL as
    // well.
    const QUrl photo = shown.imageURL ? QUrl(*shown.imageURL, QUrl::StrictMode) : QUrl();
    // Also without a photo: a reused row's earlier load is withdrawn, so it never lands on this agent.
    ImageViewExtension::sd_setImageWithURLWithFade(
        agentImage, photo.isValid() && !photo.isRelative() ? photo : QUrl(), placeholder);
    agentImage->setClipsToBounds(true);
    // Half of 65 is 32.5, which makes the square avatar round; layoutSubviews() uses the same
    // constant for its side.
    agentImage->setCornerRadius(agentImageHeight / 2);

    if (shown.company && StringExtension::length(*shown.company) >= 1) {
        companyLabel->setText(shown.company->toUpper());
        companyLabel->setAdjustsFontSizeToFitWidth(true);
        companyLabel->setHidden(false);
        if (!contactName)
            contactName = shown.company->toUpper();
    } else {
        companyLabel->setHidden(true);
    }

    const bool hasPhone = shown.phone.has_value();
    if (hasPhone) {
        phoneNumber->setText(*shown.phone);
        agentPhoneNumber = StringExtension::numericalString(*shown.phone);
    }
    // Label, button and anchor are set in both directions, so a row used again for another agent
    // shows them again after having hidden them.
    phoneNumber->setHidden(!hasPhone);
    phoneButton->setHidden(!hasPhone);
    phoneButtonAnchor->setHidden(!hasPhone);
    phoneButton->setUserInteractionEnabled(hasPhone);

    const bool mailable = canBeMailed(shown);
    emailButton->setHidden(!mailable);
    emailButtonAnchor->setHidden(!mailable);
    emailButton->setUserInteractionEnabled(mailable);
    // The text lines close up around hidden labels, so a changed hidden state needs a new layout.
    setNeedsLayout();
}

// Passes on the number as displayed together with its reduced form from setupAppearance(). Without
// a delegate, or when the text, the reduced number or the contact name is empty, nothing happens.
void AgentContactCell::makeCall()
{
    const QString shown = phoneNumber->text();
    if (shown.isEmpty() || !contactName)
        return;
    if (!agentPhoneNumber.isEmpty() && !contactName->isEmpty() && delegate)
        delegate->requestPhoneCall(shown, agentPhoneNumber, *contactName);
}

void AgentContactCell::addToEmailList()
{
    toggleEmailAgent(false);
}

bool AgentContactCell::canBeMailed(const Agent& agent)
{
    // Goes through name(), so an agent whose names are both "null" counts as nameless and needs a
    // company to be mailable.
    const std::optional<QString> name = agent.name();
    return agent.email && ((name && !name->isEmpty()) || (agent.company && !agent.company->isEmpty()));
}

void AgentContactCell::toggleEmailAgent(bool silently)
{
    // A row that offers no mail button lights nothing: its agent is never written to.
    if (!agent || !canBeMailed(*agent))
        return;
    // The target state is fixed once here, so that the tint and the flag written later in the
    // completion agree.
    const bool selectNow = !emailButtonSelected;
    QPointer<AgentContactCell> self(this);
    platform::animate(
        0.3,
        [self, selectNow] {
            self->emailButton->setAlpha(0.3);
            self->setEmailHighlighted(selectNow);
        },
        [self, selectNow](bool) {
            // The row may be destroyed before the animation completes; the QPointer is then null
            // and the write is skipped.
            if (self)
                self->emailButtonSelected = selectNow;
        });
    platform::animate(0.3, [self] { self->emailButton->setAlpha(1.0); });
    // The delegate gets the agent but not the new state, so it has to work out for itself whether
    // this adds or removes a recipient.
    if (!silently && delegate)
        delegate->toggleEmailRecipient(*agent);
}

// Changes the tint alone; emailButtonSelected is left as it is.
void AgentContactCell::setEmailHighlighted(bool highlighted)
{
    emailButton->setTintColor(highlighted ? UIColor::tradewindLight() : QColor(Qt::black));
}

QColor AgentContactCell::emailTint() const
{
    return emailButton->tintColor();
}

void AgentContactCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double side = agentImageHeight;
    agentImage->setFrame(QRectF(15, (bounds.height() - side) / 2, side, side));
    const double buttons = 2 * 44 + 10;
    const double textLeft = 15 + side + 12;
    // Below a width of 200 (92 + 98 + 10) the labels get zero width instead of a negative one.
    const double textWidth = std::max(0.0, bounds.width() - textLeft - buttons - 10);
    // Room for three lines of 18 is centred whether or not all are shown. In a row 90 high they
    // start at 18, 36 and 54; with the company hidden, the phone moves up to 36 and the block is
    // not centred again.
    double y = (bounds.height() - 54) / 2;
    for (platform::Label* line : { agentName.data(), companyLabel.data(), phoneNumber.data() }) {
        line->setFrame(QRectF(textLeft, y, textWidth, 18));
        if (!line->isHiddenView())
            y += 18;
    }
    emailButtonAnchor->setFrame(QRectF(bounds.width() - 15 - 44, (bounds.height() - 44) / 2, 44, 44));
    emailButton->setFrame(QRectF(0, 0, 44, 44));
    emailButton->setBackgroundColor(Qt::transparent);
    // Measured from the mail anchor's frame, so that anchor must be placed first. In a row 375
    // wide the mail anchor starts at 316 and this one at 262.
    phoneButtonAnchor->setFrame(QRectF(emailButtonAnchor->frame().left() - 10 - 44, (bounds.height() - 30) / 2, 44, 30));
    phoneButton->setFrame(QRectF(0, 0, 44, 30));
}

/*
 * Fills and lays out a centred row with an agent's avatar above up to four lines of text, and
 * forwards a tap to the delegate. setupAppearance() takes the texts from the property and hides
 * the labels it has no value for. layoutSubviews() then stacks the remaining lines and shrinks the
 * avatar when the row is too low for everything. If name, further agents and brokerage are all
 * missing, the name label carries a fixed notice instead.
 */
#include "Veltmoor/People/AgentInformationCell.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <QUrl>

namespace {
// The largest side of the avatar; layoutSubviews() may make it smaller.
constexpr double avatarSide = 80;
} // namespace

AgentInformationCell::AgentInformationCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::ListingAgentIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::none);
    platform::View* content = contentView();
    agentInitialsImage = new platform::ImageView(content);
    agentInitialsImage->setContentMode(platform::ContentMode::scaleAspectFill);
    agentInitialsImage->setAccessibilityIdentifier(QStringLiteral("agentInitialsImage"));
    // The four labels differ in font and colour only, so one helper makes them all, centred.
    auto label = [content](const QFont& font, const QColor& colour) {
        auto* made = new platform::Label(content);
        made->setFont(font);
        made->setTextColor(colour);
        made->setTextAlignment(platform::TextAlignment::Center);
        return made;
    };
    contactListingAgentLabel = label(Constants::Fonts::semiBoldFont(11), UIColor::tradewindLight());
    agentNameLabel = label(Constants::Fonts::semiBoldFont(15), UIColor::gray51());
    moreAgentsLabel = label(Constants::Fonts::regularFont(11), UIColor::gray51());
    brokerageNameLabel = label(Constants::Fonts::regularFont(12), UIColor::gray51());
    // The recogniser's callback holds a guarded pointer, so a tap delivered after the row is
    // destroyed does nothing.
    QPointer<AgentInformationCell> self(this);
    addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->showAgentInformation();
    }));
    // The radius is read from the frame, so the frame has to be set first: 80 wide gives a radius
    // of 40.
    agentInitialsImage->setFrame(QRectF(0, 0, avatarSide, avatarSide));
    agentInitialsImageCornerRadius = agentInitialsImage->frame().width() / 2;
    if (agentInitialsImageCornerRadius)
        agentInitialsImage->setCornerRadius(*agentInitialsImageCornerRadius);
    agentInitialsImage->setClipsToBounds(true);
}

void AgentInformationCell::showAgentInformation()
{
    if (delegate)
        delegate->showAgentInformation();
}

void AgentInformationCell::setupAppearance(const std::shared_ptr<Property>& property)
{
    // Without a property the row keeps whatever it showed before.
    if (!property)
        return;
    QImage placeholder = UIImage::named(QStringLiteral("agent_default_icon")).value_or(QImage());
    const int count = int(property->agents.size());
    if (property->agentName) {
        const QString name = property->agentName->toUpper();
        agentNameLabel->setText(name);
        agentNameLabel->setAccessibilityIdentifier(QStringLiteral("seller agent: ") + name);
        agentNameLabel->setHidden(false);
        // Initials replace the default icon only when the property names an agent. They are the
        // placeholder, seen while a photo loads or when there is none.
        placeholder = ImageExtension::image(QRectF(0, 0, Constants::initialsImgW, Constants::initialsImgW),
            PropertyMessageContext(property).agentInitials());
        const QString caption = property->isRental ? QStringLiteral("Landlord's Agent") : QStringLiteral("Seller's Agent");
        contactListingAgentLabel->setText(StringExtension::pluralize(caption, count).toUpper());
        // The named agent is not counted among the others: with 3 agents the text "and 2 other"
        // goes to pluralize() with the count 2. One agent, or an empty list, hides the line.
        if (count > 1) {
            const QString more = QStringLiteral("and ") + QString::number(count - 1) + QStringLiteral(" other");
            moreAgentsLabel->setText(StringExtension::pluralize(more, count - 1).toUpper());
            moreAgentsLabel->setHidden(false);
        } else {
            moreAgentsLabel->setHidden(true);
        }
    } else {
        moreAgentsLabel->setHidden(true);
        agentNameLabel->setHidden(true);
    }
    // Strict parsing rejects malformed addresses, and the check in the call below turns relative
    // ones into an empty URL, which leaves the placeholder.
    const QUrl photo = property->agentPictureUrl ? QUrl(*property->agentPictureUrl, QUrl::StrictMode) : QUrl();
    // Also without a photo: a reused row's earlier load is withdrawn, so it never lands on this agent.
    ImageViewExtension::sd_setImageWithURLWithFade(
        agentInitialsImage, photo.isValid() && !photo.isRelative() ? photo : QUrl(), placeholder);
    if (property->brokerageName()) {
        brokerageNameLabel->setText(property->brokerageName()->toUpper());
        brokerageNameLabel->setHidden(false);
    } else {
        brokerageNameLabel->setHidden(true);
    }
    // Has to follow all the branches above, since it reads the hidden states they set. The name
    // label is reused for the notice, so it must be shown again.
    if (brokerageNameLabel->isHiddenView() && moreAgentsLabel->isHiddenView() && agentNameLabel->isHiddenView()) {
        agentNameLabel->setText(unavailableText);
        agentNameLabel->setHidden(false);
    }
    setNeedsLayout();
}

void AgentInformationCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double width = std::max(0.0, bounds.width() - 40);
    // Empty labels are dropped as well as hidden ones. The caption label is never hidden here, so
    // without the text test it would take up a line before it has any text.
    QList<platform::Label*> lines;
    for (platform::Label* line :
        { contactListingAgentLabel.data(), agentNameLabel.data(), moreAgentsLabel.data(), brokerageNameLabel.data() })
        if (!line->isHiddenView() && !line->text().isEmpty())
            lines.append(line);
    // The avatar above the lines, the whole block centred in the row.
    const double lineHeight = 18;
    // The avatar gets what the lines leave over, between 0 and 80. With four lines (72), a row 200
    // high has 112 to spare and keeps 80; a row 140 high leaves 52.
    const double avatar = std::min(avatarSide, std::max(0.0, bounds.height() - 16 - lineHeight * double(lines.size())));
    // The 6 is the gap between avatar and text. For the row 140 high this gives (140 - 52 - 6 -
    // 72) / 2 = 5; a row too low for its lines starts at 0 and not above its top edge.
    double y = std::max(0.0, (bounds.height() - avatar - 6 - lineHeight * double(lines.size())) / 2);
    agentInitialsImage->setFrame(QRectF((bounds.width() - avatar) / 2, y, avatar, avatar));
    y += avatar + 6;
    for (platform::Label* line : lines) {
        line->setFrame(QRectF(20, y, width, lineHeight));
        y += lineHeight;
    }
}

/*
 * Shows one contact of a building: its kind as the title, then name, phone and address as far as
 * they exist, with a call button beside them. setUpAppearance() decides through the hidden states
 * which lines count; shownLines() collects those and layoutSubviews() stacks them. A tap on the
 * phone number and one on the button both end in placeCallTapped(), while a tap on the row goes to
 * cellTapped(). Both handlers do nothing without a delegate.
 */
#include "Veltmoor/People/BuildingContactTableViewCell.h"

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

QFont face(const QString& name, double size)
{
    // Falls back to the system font at the same size when the named font isn't available.
    return UIFont::named(name, size).value_or(UIFont::systemFont(size, QFont::Normal));
}

platform::Label* valueLabel(QWidget* parent)
{
    auto* label = new platform::Label(parent);
    label->setFont(face(Constants::Fonts::GloberKernedBook, 13));
    label->setTextColor(UIColor::grayImage());
    // Value labels start hidden, so a row that was never filled shows none of them and offers no
    // number to call.
    label->setHidden(true);
    return label;
}

} // namespace

BuildingContactTableViewCell::BuildingContactTableViewCell(QWidget* parent)
    : DetailTextCell(Constants::CellIdentifiers::BuildingContactsTableViewCellIdentifier, parent)
{
    namespace Fonts = Constants::Fonts;
    // The plain row's title becomes the contact's kind; its value column is not used.
    titleLabel = cellTitleLabel;
    titleLabel->setFont(face(Fonts::GloberKernedBold, 13));
    cellDescriptionLabel->setHidden(true);
    // The name label lives inside this container, and it is the container that takes part in the
    // stacking. Both are therefore hidden and shown together.
    nameValueLabelContainer = new platform::View(contentView());
    nameValueLabelContainer->setHidden(true);
    nameValueLabel = valueLabel(nameValueLabelContainer);
    phoneValueLabel = valueLabel(contentView());
    phoneValueLabel->setTextColor(UIColor::tradewind());
    phoneValueLabel->setAccessibilityIdentifier(QStringLiteral("contactPhone"));
    // Needed for the tap recogniser added below to receive touches on the label.
    phoneValueLabel->setUserInteractionEnabled(true);
    addressValueLabel = valueLabel(contentView());
    // The recogniser's callback checks this guarded pointer, so it does nothing once the row is
    // destroyed.
    QPointer<BuildingContactTableViewCell> self(this);
    phoneValueLabel->addGestureRecognizer(new platform::TapGestureRecognizer([self](platform::GestureRecognizer&) {
        if (self)
            self->placeCallTapped();
    }));
    callButton = new platform::Button(QStringLiteral("CALL"), platform::Button::Type::custom, contentView());
    callButton->setTitleColor(UIColor::tradewind());
    callButton->setTitleFont(face(Fonts::GloberKernedBold, 12));
    callButton->setBorderColor(UIColor::tradewind());
    callButton->setBorderWidth(1);
    callButton->setCornerRadius(4);
    callButton->setHidden(true);
    callButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { placeCallTapped(); });
    addRowTapAction([this] { cellTapped(); });
}

void BuildingContactTableViewCell::setUpAppearance(const Building::ContactInformation& contactInformation)
{
    if (contactInformation.contactType)
        titleLabel->setText(*contactInformation.contactType);
    if (contactInformation.name) {
        nameValueLabel->setText(*contactInformation.name);
        nameValueLabel->setHidden(false);
        nameValueLabelContainer->setHidden(false);
    } else {
        // The name is cleared, not just hidden, because placeCallTapped() reads its text without
        // looking at the hidden state; an old name would otherwise be passed on as the recipient.
        nameValueLabel->setText(QString());
        nameValueLabel->setHidden(true);
        nameValueLabelContainer->setHidden(true);
    }
    if (contactInformation.phone)
        phoneValueLabel->setText(*contactInformation.phone);
    // A missing phone hides the label but leaves its old text, so code that uses the number must
    // check the hidden state too.
    phoneValueLabel->setHidden(!contactInformation.phone);
    if (contactInformation.address)
        addressValueLabel->setText(*contactInformation.address);
    addressValueLabel->setHidden(!contactInformation.address);
    // Follows the phone label, so it must come after that label's state is set.
    callButton->setHidden(phoneValueLabel->isHiddenView());
    setNeedsLayout();
}

void BuildingContactTableViewCell::cellTapped()
{
    if (delegate)
        delegate->buildingContactCellTapped();
}

void BuildingContactTableViewCell::placeCallTapped()
{
    // A hidden number is an old contact's: never called.
    const QString number = phoneValueLabel->text();
    if (number.isEmpty() || phoneValueLabel->isHiddenView() || !delegate)
        return;
    const QString name = nameValueLabel->text();
    const QString kind = titleLabel->text();
    // The name is preferred, then the kind: a contact without a name but titled "Manager" is
    // announced as "Manager". With neither, the delegate gets no recipient but still gets the
    // number.
    const std::optional<QString> recipient = !name.isEmpty()
        ? std::optional<QString>(name)
        : (kind.isEmpty() ? std::nullopt : std::optional<QString>(kind));
    delegate->requestCall(number, recipient);
}

// The visible lines from top to bottom. Their number sets the height of the block in
// layoutSubviews(), so a line added to the row has to be listed here to get a place.
QList<platform::View*> BuildingContactTableViewCell::shownLines() const
{
    QList<platform::View*> lines;
    for (platform::View* line :
        { static_cast<platform::View*>(nameValueLabelContainer.data()), static_cast<platform::View*>(phoneValueLabel.data()),
            static_cast<platform::View*>(addressValueLabel.data()) }) {
        if (!line->isHiddenView())
            lines.append(line);
    }
    return lines;
}

void BuildingContactTableViewCell::layoutSubviews()
{
    DetailTextCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double buttonWidth = callButton->isHiddenView() ? 0 : 64;
    // Takes off 20 on each side and, with the button shown, its 64 plus a gap of 12. A row 375
    // wide leaves 259 for text beside the button and 335 without it.
    const double textWidth = std::max(0.0, bounds.width() - 40 - (buttonWidth > 0 ? buttonWidth + 12 : 0));
    const QList<platform::View*> lines = shownLines();
    // The title and the lines sit as one block in the middle of the row.
    const double block = 20 + lineHeight * double(lines.size());
    double y = std::max(0.0, (bounds.height() - block) / 2);
    titleLabel->setFrame(QRectF(20, y, textWidth, 20));
    y += 20;
    for (platform::View* line : lines) {
        // The phone label reacts to taps, so its width is capped at 200; the rest of that line
        // belongs to the row.
        line->setFrame(QRectF(20, y, line == phoneValueLabel.data() ? std::min(textWidth, 200.0) : textWidth, lineHeight));
        y += lineHeight;
    }
    // Relative to the container, which was placed in the loop above, hence the origin at 0, 0.
    nameValueLabel->setFrame(QRectF(0, 0, textWidth, lineHeight));
    callButton->setFrame(QRectF(bounds.width() - 20 - 64, (bounds.height() - 30) / 2, 64, 30));
}

#include "Veltmoor/People/BuildingContactTableViewCell.h"

#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace {

QFont face(const QString& name, double size)
{
    return UIFont::named(name, size).value_or(UIFont::systemFont(size, QFont::Normal));
}

void showLine(platform::Label* label, const std::optional<QString>& text)
{
    const bool present = text && !text->trimmed().isEmpty();
    label->setText(present ? *text : QString());
    label->setHidden(!present);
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
    for (QPointer<platform::Label>* line : { &nameLabel, &phoneLabel, &addressLabel }) {
        *line = new platform::Label(contentView());
        (*line)->setFont(face(Fonts::GloberKernedBook, 13));
        (*line)->setTextColor(UIColor::grayImage());
        (*line)->setHidden(true);
    }
    callButton = new platform::Button(QStringLiteral("CALL"), platform::Button::Type::custom, contentView());
    callButton->setTitleColor(UIColor::tradewind());
    callButton->setTitleFont(face(Fonts::GloberKernedBold, 12));
    callButton->setBorderColor(UIColor::tradewind());
    callButton->setBorderWidth(1);
    callButton->setCornerRadius(4);
    callButton->setHidden(true);
    callButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { callButtonTapped(); });
    addRowTapAction([this] { cellTapped(); });
}

void BuildingContactTableViewCell::setUpAppearance(const Building::ContactInformation& contactInformation)
{
    titleLabel->setText(contactInformation.contactType.value_or(QString()).toUpper());
    showLine(nameLabel, contactInformation.name);
    showLine(phoneLabel, contactInformation.phone);
    showLine(addressLabel, contactInformation.address);
    callButton->setHidden(phoneLabel->isHiddenView());
    setNeedsLayout();
}

void BuildingContactTableViewCell::cellTapped()
{
    if (delegate)
        delegate->buildingContactCellTapped();
}

void BuildingContactTableViewCell::callButtonTapped()
{
    if (!delegate || phoneLabel->isHiddenView())
        return;
    const std::optional<QString> recipient
        = nameLabel->isHiddenView() ? std::nullopt : std::optional<QString>(nameLabel->text());
    delegate->requestCall(phoneLabel->text(), recipient);
}

QList<platform::Label*> BuildingContactTableViewCell::shownLines() const
{
    QList<platform::Label*> lines;
    for (platform::Label* line : { nameLabel.data(), phoneLabel.data(), addressLabel.data() }) {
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
    const double textWidth = std::max(0.0, bounds.width() - 40 - (buttonWidth > 0 ? buttonWidth + 12 : 0));
    const QList<platform::Label*> lines = shownLines();
    // The title and the lines sit as one block in the middle of the row.
    const double block = 20 + lineHeight * double(lines.size());
    double y = std::max(0.0, (bounds.height() - block) / 2);
    titleLabel->setFrame(QRectF(20, y, textWidth, 20));
    y += 20;
    for (platform::Label* line : lines) {
        line->setFrame(QRectF(20, y, textWidth, lineHeight));
        y += lineHeight;
    }
    callButton->setFrame(QRectF(bounds.width() - 20 - 64, (bounds.height() - 30) / 2, 64, 30));
}

/*
 * Builds the rows of a sale's party list as a vertical stack of centred labels. Both set-up
 * methods first empty the stack through clear() and then put new labels in with add(), so one cell
 * can serve as a party row and later as the row that counts further parties. Adding a label asks
 * for a new layout pass, and layoutSubviews() then sizes the stack by the number of labels it
 * holds and centres it in the row.
 */
#include "Veltmoor/Detail/TransactionPartyTableViewCell.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/Constants.h"
#include "Veltmoor/Models/TransactionParty.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/StackView.h"

#include <algorithm>

namespace {

constexpr double kLineHeight = 18;

} // namespace

TransactionPartyTableViewCell::TransactionPartyTableViewCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::TransactionPartyTableViewCellIdentifier, parent)
{
    setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    componentsStackView = new platform::StackView(contentView());
    componentsStackView->setAxis(platform::StackView::Axis::vertical);
    componentsStackView->setAlignment(platform::StackView::Alignment::fill);
    componentsStackView->setDistribution(platform::StackView::Distribution::fillEqually);
}

VeltmoorLabel* TransactionPartyTableViewCell::styleLabel(TextStyle textWeight, double fontSize, const QString& text)
{
    auto* label = new VeltmoorLabel;
    label->setFontSize(fontSize);
    label->setTextWeight(textWeight);
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.5);
    label->setText(text);
    return label;
}

void TransactionPartyTableViewCell::clear()
{
    for (QWidget* view : componentsStackView->arrangedSubviews()) {
        componentsStackView->removeArrangedSubview(view);
        // deleteLater() destroys the label when control returns to the event loop; hiding it keeps
        // the old text from being drawn with the new labels until then.
        view->deleteLater();
        view->hide();
    }
}

void TransactionPartyTableViewCell::add(VeltmoorLabel* label)
{
    componentsStackView->addArrangedSubview(label);
    // The height of the stack depends on how many labels it holds, so each added label makes the
    // current frame out of date.
    setNeedsLayout();
}

void TransactionPartyTableViewCell::setUpAppearance(const TransactionParty& transactionParty)
{
    clear();
    if (transactionParty.name)
        add(styleLabel(TextStyle::medium, 14, *transactionParty.name));
    for (const QString& line : transactionParty.addressComponents())
        add(styleLabel(TextStyle::light, 12, line));
}

void TransactionPartyTableViewCell::setUpForAdditionalTransactions(qint64 count, const QString& partyType)
{
    clear();
    // A count of 3 with "BUYER" reads "AND 3 MORE BUYERS". The number is printed in full; the
    // clamp to 0..2^30 serves the plural choice, which takes an int.
    const QString text = QStringLiteral("AND ") + QString::number(count) + QStringLiteral(" MORE ")
        + StringExtension::pluralize(partyType, int(std::clamp<qint64>(count, 0, 1 << 30)), QString()).toUpper();
    add(styleLabel(TextStyle::heavy, 12, text));
}

void TransactionPartyTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    // On the phone every line is as wide as nine tenths of the screen; on the tablet the row's width.
    DeviceManager& device = DeviceManager::sharedInstance();
    const double width = std::min(bounds.width(), device.iPhone() ? 0.9 * device.screenWidth() : bounds.width());
    // A name with two address lines needs 3 * 18 = 54, so a row of 110 leaves 28 above and below.
    // Seven lines would need 126 and are squeezed into the 110, shared equally.
    const double height
        = std::min(bounds.height(), kLineHeight * double(componentsStackView->arrangedSubviews().size()));
    componentsStackView->setFrame(QRectF(
        bounds.left() + (bounds.width() - width) / 2, bounds.top() + (bounds.height() - height) / 2, width, height));
}

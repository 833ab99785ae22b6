/*
 * Draws one row of the listing screen in one of four forms: a title with an image, a title with a
 * value, a single centred link, or a line of link pills. Each setUpAppearance overload fills the
 * shared labels, image and stack and asks for a new layout, and layoutSubviews then places what
 * the chosen form needs. A tap goes to whichever delegate is set, the amenities one first, so the
 * owner should set one and clear the other. The link and the pills last until prepareForReuse,
 * which has to run before the cell takes another form.
 */
#include "Veltmoor/Detail/MoreInfoAndAmenityCell.h"

#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Views/VeltmoorButton.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

MoreInfoAndAmenityCell::MoreInfoAndAmenityCell(QWidget* parent)
    : DetailTextCell(platform::typeName<MoreInfoAndAmenityCell>(), parent)
{
    stackView = new platform::StackView(contentView());
    stackView->setAxis(platform::StackView::Axis::horizontal);
    stackView->setAlignment(platform::StackView::Alignment::center);
    stackView->setSpacing(8);
    stackView->setDistribution(platform::StackView::Distribution::fillProportionally);
    // Hidden until the overload taking a list of links shows it; the other forms never use it.
    stackView->setHidden(true);
    addRowTapAction([this] { cellTapped(); });
}

void MoreInfoAndAmenityCell::setTitle(const QString& title, platform::TextAlignment alignment)
{
    UILabelExtension::setSqftSuperscriptedText(cellTitleLabel, title.toUpper());
    cellTitleLabel->setTextAlignment(alignment);
}

void MoreInfoAndAmenityCell::setUpAppearance(const QString& title, const QImage& cellImage)
{
    setTitle(title, platform::TextAlignment::Left);
    cellDescriptionImageView->setImage(cellImage);
    ImageViewExtension::tint(cellDescriptionImageView, Qt::black);
    contentView()->bringSubviewToFront(cellTitleLabel);
    contentView()->bringSubviewToFront(cellDescriptionImageView);
    setNeedsLayout();
}

void MoreInfoAndAmenityCell::setUpAppearance(const QString& title, const QString& cellDescription)
{
    setTitle(title, platform::TextAlignment::Left);
    // Only the service's own "not available" reads as missing; "N/A" or "na" are values like any other.
    cellDescriptionLabel->setTextColor(
        cellDescription == QStringLiteral("NA") ? UIColor::standardGray() : UIColor::black());
    // Capitals are for display only. The colour above was chosen from the raw value, so "na" is
    // drawn as "NA" but in black.
    UILabelExtension::setSuperscriptedText(cellDescriptionLabel, cellDescription.toUpper());
    contentView()->bringSubviewToFront(cellTitleLabel);
    contentView()->bringSubviewToFront(cellDescriptionLabel);
    setNeedsLayout();
}

// The whole row acts as the link: the title is centred, the value is blank, and the address waits
// in url for cellTapped.
void MoreInfoAndAmenityCell::setUpAppearance(const QString& title, const QUrl& cellURL)
{
    setTitle(title, platform::TextAlignment::Center);
    UILabelExtension::setSuperscriptedText(cellDescriptionLabel, QString());
    // Tells layoutSubviews to give the title the room of the value.
    m_singleLink = true;
    url = cellURL;
    contentView()->bringSubviewToFront(cellTitleLabel);
    contentView()->bringSubviewToFront(cellDescriptionLabel);
    setNeedsLayout();
}

void MoreInfoAndAmenityCell::setUpAppearance(const QList<std::pair<QString, QUrl>>& links)
{
    // The pills carry their own titles, so both labels are emptied.
    cellTitleLabel->setText(QString());
    cellDescriptionLabel->setText(QString());
    stackView->setHidden(false);
    for (const auto& [title, link] : links) {
        auto* button = new VeltmoorButton;
        button->set(title, link);
        // The handler holds guarded pointers, so a tap that arrives after the pill or the cell is
        // gone does nothing.
        QPointer<VeltmoorButton> pill(button);
        QPointer<MoreInfoAndAmenityCell> self(this);
        button->addTarget(
            platform::ControlEvent::touchUpInside,
            [self, pill](platform::Control*) {
                if (self && pill)
                    self->touchedButton(pill);
            },
            this);
        // Only adds. Pills from an earlier fill are removed in prepareForReuse, and without that
        // they would pile up.
        stackView->addArrangedSubview(button);
    }
    contentView()->bringSubviewToFront(stackView);
    setNeedsLayout();
}

void MoreInfoAndAmenityCell::prepareForReuse()
{
    DetailTextCell::prepareForReuse();
    stackView->removeAllArrangedSubviews();
    stackView->setHidden(true);
    // Left set, a reused row with a value would be laid out with no width for it, and a tap would
    // open the previous row's link.
    m_singleLink = false;
    url.reset();
    setNeedsLayout();
}

void MoreInfoAndAmenityCell::cellTapped()
{
    // Asked first and final: while this delegate is set, the more-info delegate hears nothing of
    // row taps.
    if (FeaturesAndAmenityCellDelegate* features = featuresAndAmenitiesDelegate.get()) {
        features->featuresAndAmenitiesCellTapped();
        return;
    }
    MoreInfoItemsCellDelegate* moreInfo = moreInfoDelegate.get();
    if (!moreInfo)
        return;
    // A row with a link sends it along; a row with a plain value reports just the tap.
    if (url)
        moreInfo->moreInfoItemsCell(this, *url);
    else
        moreInfo->moreInfoItemsCellTapped();
}

// A pill sends its own link to the more-info delegate and does not consult the amenities one. A
// pill without a link does nothing.
void MoreInfoAndAmenityCell::touchedButton(VeltmoorButton* sender)
{
    MoreInfoItemsCellDelegate* moreInfo = moreInfoDelegate.get();
    if (!moreInfo || !sender)
        return;
    if (const std::optional<QUrl> link = sender->getURL())
        moreInfo->moreInfoItemsCell(this, *link);
}

void MoreInfoAndAmenityCell::layoutSubviews()
{
    // Runs first, because the title's left edge used below comes from this layout.
    DetailTextCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    if (m_singleLink) {
        // The value takes no room, so the title reaches to where the value would begin.
        const double valueStart = bounds.width() - 20;
        // With 375 of width and a title starting at 20, the value would begin at 355. The title is
        // then 335 wide and the value is left with no width.
        const double left = cellTitleLabel->frame().left();
        cellTitleLabel->setFrame(QRectF(left, 0, valueStart - left, bounds.height()));
        cellDescriptionLabel->setFrame(QRectF(valueStart, 0, 0, bounds.height()));
    }
    // The pills keep the widths they chose (half again their titles), from the left: the stack is made
    // just wide enough and shares its width in proportion to their titles.
    const QList<QWidget*> pills = stackView->arrangedSubviews();
    // The gaps between pills: three pills have two gaps, 16 at a spacing of 8. The floor of 0
    // keeps an empty stack from counting minus one gap.
    double wanted = stackView->spacing() * double(std::max<qsizetype>(0, pills.size() - 1));
    for (QWidget* pill : pills) {
        auto* button = qobject_cast<VeltmoorButton*>(pill);
        // A pill without a width constraint counts with its present width.
        wanted += button && button->widthConstraint() ? button->widthConstraint()->constant() : pill->width();
    }
    const QSizeF room(std::max(0.0, bounds.width() - 40), std::max(0.0, bounds.height() - 16));
    // Pills of 90, 60 and 120 want 270 + 16 = 286 and get it in a cell 375 wide, where 335 is
    // free. If they want more than is free, the stack stops at the free width and the pills share
    // it in proportion.
    stackView->setFrame(QRectF(20, 8, std::min(room.width(), wanted), room.height()));
}

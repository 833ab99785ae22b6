#include "Veltmoor/Search/AddressSearchTableViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Search/AddressTypeahead.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QUrl>

#include <algorithm>

namespace {

constexpr double kSidePadding = 14;

QImage placeholderImage()
{
    return UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
}

platform::Label* makeLabel(QWidget* parent, const QFont& font, const QColor& color)
{
    auto* label = new platform::Label(parent);
    label->setFont(font);
    label->setTextColor(color);
    return label;
}

} // namespace

AddressSearchTableViewCell::AddressSearchTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    platform::View* content = contentView();
    m_buildingImage = new platform::ImageView(placeholderImage(), content);
    m_buildingImage->setContentMode(platform::ContentMode::scaleAspectFill);
    // A round thumbnail.
    m_buildingImage->setCornerRadius(0.5 * buildingThumbnailImageWidth);
    m_buildingImage->setClipsToBounds(true);

    m_stackView = new platform::View(content);
    m_cellTitleLabel = makeLabel(m_stackView, UIFont::semiBoldFont(14), QColor(0x26, 0x35, 0x45));
    m_cellNeighborhoodAndTypeLabel = makeLabel(m_stackView, UIFont::regularFont(11), QColor(0x6b, 0x77, 0x85));
    m_cellActiveSalesLabel = makeLabel(m_stackView, UIFont::semiBoldFont(10), QColor(0x2a, 0xa8, 0x98));

    m_noResultView = new platform::View(content);
    m_noResultView->setHidden(true);
    m_noResultsLabel = makeLabel(content, UIFont::semiBoldFont(14), QColor(0x26, 0x35, 0x45));
    m_noResultsLabel->setText(QStringLiteral("NO BUILDINGS FOUND"));
    m_noResultsLabel->setHidden(true);
    m_noResultsSubtext = makeLabel(content, UIFont::regularFont(12), QColor(0x6b, 0x77, 0x85));
    m_noResultsSubtext->setText(QStringLiteral("Check the address or try a building's name."));
    m_noResultsSubtext->setHidden(true);
}

platform::ImageView* AddressSearchTableViewCell::taggedImgView()
{
    if (!m_taggedImgView) {
        const QImage mark = UIImage::named(QStringLiteral("buildingSelectionIndicator")).value_or(QImage());
        m_taggedImgView = new platform::ImageView(mark, this);
        m_taggedImgView->setContentMode(platform::ContentMode::scaleAspectFit);
        m_taggedImgView->setHidden(true);
        setNeedsLayout();
    }
    return m_taggedImgView;
}

void AddressSearchTableViewCell::setUpAppearance(const AddressTypeahead& result)
{
    m_cellNeighborhoodAndTypeLabel->setHidden(false);
    m_cellTitleLabel->setHidden(false);
    m_cellActiveSalesLabel->setHidden(false);
    m_buildingImage->setHidden(false);
    m_noResultsLabel->setHidden(true);
    m_noResultsSubtext->setHidden(true);

    if (result.addressDescription) {
        UILabelExtension::setSuperscriptedText(m_cellTitleLabel, *result.addressDescription);
        m_cellTitleLabel->setAccessibilityIdentifier(QStringLiteral("BUILDING ADDRESS: ") + *result.addressDescription);
    }
    if (result.buildingDescription)
        m_cellNeighborhoodAndTypeLabel->setText(*result.buildingDescription);
    if (result.listingCountDescription)
        m_cellActiveSalesLabel->setText(*result.listingCountDescription);
    if (result.buildingImageURL)
        ImageViewExtension::sd_setImageWithURLWithFade(m_buildingImage, QUrl(*result.buildingImageURL), placeholderImage());
    else
        m_buildingImage->setImage(placeholderImage());
    TableViewCellExtension::showSeparator(this, true, kSidePadding);
    setNeedsLayout();
}

void AddressSearchTableViewCell::setUpAsNoResultsCell()
{
    m_cellNeighborhoodAndTypeLabel->setHidden(true);
    m_cellTitleLabel->setHidden(true);
    m_cellActiveSalesLabel->setHidden(true);
    m_buildingImage->setHidden(true);
    m_noResultsLabel->setHidden(false);
    m_noResultsSubtext->setHidden(false);
    TableViewCellExtension::showSeparator(this, false);
    setNeedsLayout();
}

void AddressSearchTableViewCell::showNoResultsCell(bool show)
{
    taggedImgView()->setHidden(show);
    m_stackView->setHidden(show);
    m_buildingImage->setHidden(show);
    m_noResultView->setHidden(!show);
}

void AddressSearchTableViewCell::showTagged(bool tagged)
{
    taggedImgView()->setHidden(!tagged);
}

void AddressSearchTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double side = buildingThumbnailImageWidth;
    const QRectF thumb(kSidePadding, (bounds.height() - side) / 2, side, side);
    m_buildingImage->setFrame(thumb);
    if (m_taggedImgView)
        m_taggedImgView->setFrame(thumb.translated(contentView()->frame().topLeft()));
    const double textLeft = thumb.right() + 12;
    const double textWidth = std::max(0.0, bounds.width() - textLeft - kSidePadding);
    m_stackView->setFrame(QRectF(textLeft, 0, textWidth, bounds.height()));
    m_cellTitleLabel->setFrame(QRectF(0, 12, textWidth, 20));
    m_cellNeighborhoodAndTypeLabel->setFrame(QRectF(0, 33, textWidth, 15));
    m_cellActiveSalesLabel->setFrame(QRectF(0, 49, textWidth, 14));
    m_noResultView->setFrame(bounds);
    m_noResultsLabel->setFrame(QRectF(kSidePadding, 16, bounds.width() - 2 * kSidePadding, 20));
    m_noResultsSubtext->setFrame(QRectF(kSidePadding, 38, bounds.width() - 2 * kSidePadding, 18));
}

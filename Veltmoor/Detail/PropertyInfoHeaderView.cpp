#include "Veltmoor/Detail/PropertyInfoHeaderView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/PropertyPictureCollectionViewCell.h"
#include "Veltmoor/Models/Property.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

namespace {

platform::Label* headerLabel(QWidget* parent, const QFont& font, const QColor& colour)
{
    auto* label = new platform::Label(parent);
    label->setFont(font);
    label->setTextColor(colour);
    return label;
}

} // namespace

PropertyInfoHeaderView::PropertyInfoHeaderView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setBackgroundColor(Qt::white);
    const double width = frame.width();
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    layout->setItemSize(QSizeF(width, width / 75 * 52));
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView = new platform::CollectionView(QRectF(0, 0, width, width / 75 * 52), std::move(layout), this);
    collectionView->setPagingEnabled(true);
    collectionView->setScrollsToTop(false);
    collectionView->setDelegate(this);
    collectionView->registerCellClass<PropertyPictureCollectionViewCell>(
        InfoHeaderCollectionViewDataSource::imageCellReuseIdentifier);
    collectionView->setDataSource(&collectionViewDataSource);

    titleLabel = headerLabel(this, Constants::Fonts::semiBoldFont(17), Qt::black);
    statusRibbonLabel = headerLabel(this, Constants::Fonts::semiBoldFont(11), Qt::white);
    statusRibbonLabel->setBackgroundColor(QColor(0x37, 0xD2, 0xBE));
    statusRibbonLabel->setTextAlignment(platform::TextAlignment::Center);
    priceLabel = headerLabel(nullptr, Constants::Fonts::semiBoldFont(20), Qt::black);
    monthliesLabel = headerLabel(nullptr, Constants::Fonts::regularFont(13), Qt::darkGray);
    priceLabel->setTextAlignment(platform::TextAlignment::Center);
    monthliesLabel->setTextAlignment(platform::TextAlignment::Center);
    priceStackView = new platform::StackView(QList<QWidget*> { priceLabel });
    monthliesStackView = new platform::StackView(QList<QWidget*> { monthliesLabel });
    priceContainerStackView = new platform::StackView(QList<QWidget*> { priceStackView, monthliesStackView }, this);
    priceContainerStackView->setDistribution(platform::StackView::Distribution::fillEqually);
    basicInformationLabel = headerLabel(this, Constants::Fonts::regularFont(13), Qt::black);
    basicInformationLabel->setTextAlignment(platform::TextAlignment::Center);
}

void PropertyInfoHeaderView::layoutSubviews()
{
    const double width = bounds().width();
    const double imageHeight = width / 75 * 52;
    // A page is as wide as the header, also when the table gives the header another width than it
    // was made with: the strip keeps showing the photo it showed.
    auto* layout = static_cast<platform::CollectionViewFlowLayout*>(collectionView->collectionViewLayout());
    const QSizeF page(width, imageHeight);
    if (layout->itemSize() != page) {
        const double oldWidth = collectionView->bounds().width();
        const std::optional<int> shown = PhotoStripPaging::restingPage(collectionView->contentOffset().x(), oldWidth);
        layout->setItemSize(page);
        collectionView->setFrame(QRectF(0, 0, width, imageHeight));
        collectionView->layoutIfNeeded();
        if (shown)
            scrollToPage(*shown);
        else
            scrollToPage(PhotoStripPaging::firstRealPage(m_photoCount));
    }
    collectionView->setFrame(QRectF(0, 0, width, imageHeight));
    statusRibbonLabel->setFrame(QRectF(width - 120, 12, 108, 22));
    titleLabel->setFrame(QRectF(16, imageHeight, width - 32, 70));
    priceContainerStackView->setFrame(QRectF(0, imageHeight + 70, width, 100));
    basicInformationLabel->setFrame(QRectF(16, imageHeight + 170, width - 32, 88));
}

void PropertyInfoHeaderView::loadPhotoGallery(const std::shared_ptr<Property>& property)
{
    if (!property)
        return;
    m_photoCount = int(property->imageList.size());
    collectionViewDataSource.pictures = PhotoStripPaging::pages(property->imageList, property->mainImgURL);
    if (!PhotoStripPaging::isWrapped(m_photoCount))
        m_photoCount = int(collectionViewDataSource.pictures.size());
    collectionView->setHidden(collectionViewDataSource.pictures.isEmpty());
    collectionView->reloadData();
    collectionView->layoutIfNeeded();
    scrollToPage(PhotoStripPaging::firstRealPage(m_photoCount));
}

void PropertyInfoHeaderView::scrollToPage(int page)
{
    if (!collectionView || page < 0 || page >= collectionView->numberOfItems(0))
        return;
    collectionView->scrollToItem(
        platform::IndexPath(0, page), platform::CollectionView::ScrollPosition::centeredHorizontally, false);
}

void PropertyInfoHeaderView::stripDidComeToRest()
{
    if (!collectionView)
        return;
    const std::optional<int> page
        = PhotoStripPaging::restingPage(collectionView->contentOffset().x(), collectionView->bounds().width());
    if (!page)
        return;
    if (const std::optional<int> target = PhotoStripPaging::jumpTarget(*page, m_photoCount))
        scrollToPage(*target);
}

void PropertyInfoHeaderView::scrollViewDidEndDecelerating(platform::ScrollView*)
{
    stripDidComeToRest();
}

void PropertyInfoHeaderView::scrollViewDidEndScrollingAnimation(platform::ScrollView*)
{
    stripDidComeToRest();
}

void PropertyInfoHeaderView::loadBasicInformationFields(const std::shared_ptr<Property>& property)
{
    if (property)
        basicInformationLabel->setText(property->infoAttributedString().string());
}

void PropertyInfoHeaderView::loadTitleLabels(const std::shared_ptr<Property>& property)
{
    if (property)
        titleLabel->setText(property->addressDisplay().toUpper());
}

void PropertyInfoHeaderView::loadPriceLabels(const std::shared_ptr<Property>& property)
{
    if (!property)
        return;
    priceLabel->setText(property->priceString().value_or(QString()));
    monthliesLabel->setText(property->isRental || property->totalMonthlyPayment < 1
            ? QString()
            : QStringLiteral("$%L1 / MONTH").arg(qRound(property->totalMonthlyPayment)));
}

void PropertyInfoHeaderView::loadStatusRibbon(const std::shared_ptr<Property>& property)
{
    if (!property)
        return;
    const QString status = property->statusCodeString().toUpper();
    statusRibbonLabel->setText(status);
    statusRibbonLabel->setHidden(status.isEmpty());
}

void PropertyInfoHeaderView::reloadPriceContainer(const std::shared_ptr<Property>& property, bool)
{
    loadPriceLabels(property);
    loadBasicInformationFields(property);
    loadStatusRibbon(property);
}

void PropertyInfoHeaderView::loadFloorPlansButton()
{
    floorPlansButtonShown = true;
}

void PropertyInfoHeaderView::setFloorplanIndex(int index)
{
    firstFloorplan = index;
}

void PropertyInfoHeaderView::removedTagWith(const QString& identifier)
{
    if (enclosingViewController)
        enclosingViewController->removeTagWithIdentifier(identifier);
}

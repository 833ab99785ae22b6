/*
 * Builds and fills the header of a building's table: a photo strip over a placeholder, tag
 * bubbles, title lines, basic facts and four blocks of counts with average prices. The constructor
 * makes the widget tree with empty labels, then connects the strip to this object as delegate and
 * to a data source it shares with the table controller. The load methods copy values from a
 * Building into those widgets, hiding or removing parts that have no value, and route taps back to
 * the controller. layoutSubviews stacks the sections downwards and closes the gap of a detached
 * one. The strip's paging rests on m_photoCount, which loadPhotoGallery sets before it scrolls.
 */
#include "Veltmoor/Detail/BuildingTableViewHeader.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Constants/UIConstantsIPad.h"
#include "Veltmoor/Detail/BuildingTableViewController.h"
#include "Veltmoor/Detail/PropertyPictureCollectionViewCell.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/ShortCurrencyFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/Models/Building.h"
#include "Veltmoor/Tags/Tag.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

// Compared exactly, including case and hyphen, with Building::buildingType in showsPerFoot.
const QString coOpBuildingType = QStringLiteral("Co-Op Building");

// The text starts empty and is filled by the load methods. Labels made without a parent have to be
// put into a stack by the caller, as makeFact and makeBlock do.
platform::Label* label(const QFont& font, const QColor& color, QWidget* parent = nullptr)
{
    auto* made = new platform::Label(QString(), parent);
    made->setFont(font);
    made->setTextColor(color);
    made->setTextAlignment(platform::TextAlignment::Center);
    return made;
}

// The texts a block puts around a formatted amount.
QString averageText(const QString& amount)
{
    return amount + QStringLiteral(" AVG");
}

// An amount of "$950" becomes "($950 / FT2)". The callers pass the result to
// setSqftSuperscriptedText rather than setText, so a change to the "FT2" spelling has to be
// checked against that helper.
QString perFootText(const QString& amount)
{
    return QStringLiteral("(") + amount + QStringLiteral(" / FT2)");
}

// pluralize takes an int, so a larger 64-bit count is capped at INT_MAX first; a plain cast could
// turn it negative and pick the wrong word form. The cap affects the word alone, since callers
// format the number themselves.
QString pluralised(const QString& word, qint64 count)
{
    return StringExtension::pluralize(word, int(std::min<qint64>(count, INT_MAX)), {}).toUpper();
}

// A building without a type counts as not being a co-op, so its price per square foot may still be
// shown.
bool showsPerFoot(const Building& building)
{
    return !building.buildingType || *building.buildingType != coOpBuildingType;
}

// Null entries are skipped because the label members are guarded pointers, which turn null once
// removeView's deferred deletion has run.
void shrinkToFit(std::initializer_list<platform::Label*> labels)
{
    for (platform::Label* each : labels) {
        if (each)
            each->setAdjustsFontSizeToFitWidth(true);
    }
}

void setShown(platform::View* view, bool shown)
{
    if (view)
        view->setHidden(!shown);
}

} // namespace

// loadViewFromNib has to run before the strip is configured, because it creates collectionView.
// The strip receives a raw pointer to the data source, so the header's shared pointer is what
// keeps that object alive on the strip's behalf.
BuildingTableViewHeader::BuildingTableViewHeader(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
    , collectionViewDataSource(std::make_shared<InfoHeaderCollectionViewDataSource>())
{
    setBackgroundColor(Qt::white);
    setClipsToBounds(true);
    loadViewFromNib();

    collectionView->setPagingEnabled(true);
    collectionView->registerCellClass<PropertyPictureCollectionViewCell>(
        InfoHeaderCollectionViewDataSource::imageCellReuseIdentifier);
    collectionView->setScrollsToTop(false);
    collectionView->setDelegate(this);
    collectionView->setDataSource(collectionViewDataSource.get());
}

// Members of this class are destroyed before the base class deletes the child widgets. Without the
// reset, the strip would outlive its delegate and perhaps its data source while still pointing at
// both.
BuildingTableViewHeader::~BuildingTableViewHeader()
{
    // The strip may still ask for pages while the widgets go.
    if (collectionView) {
        collectionView->setDelegate(nullptr);
        collectionView->setDataSource(nullptr);
    }
}

// The nominal width: the screen on a phone, the inspector pane otherwise. It doesn't depend on
// bounds(), so it can be used before the header has been laid out.
double BuildingTableViewHeader::headerWidth()
{
    DeviceManager& device = DeviceManager::sharedInstance();
    return device.iPhone() ? device.screenWidth() : UIConstants::iPad::Inspector::Width.value();
}

// The layout the header is made from: strip, title lines, basic facts and the data container.
void BuildingTableViewHeader::loadViewFromNib()
{
    // Parent of the sections. layoutSubviews compares a section's superview with this view to tell
    // whether the section still takes up height.
    m_content = new platform::View(this);
    m_content->setFrame(bounds());
    platform::View* content = m_content;

    // Created before the strip and so stacked beneath it. It becomes visible when loadPhotoGallery
    // hides a strip that has no pages.
    noImageImageView = new platform::ImageView(content);
    noImageImageView->setContentMode(platform::ContentMode::scaleAspectFill);
    noImageImageView->setClipsToBounds(true);
    noImageImageView->setImage(UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage()));
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    // A starting size: a 375 wide header gives 260 high. sizeForItem answers with the strip's real
    // frame instead, which layoutSubviews makes 250 high at that width.
    layout->setItemSize(QSizeF(frame().width(), frame().width() / 75 * 52));
    // With both spacings at zero, page n starts at exactly n times the strip's width.
    // scrollViewDidScroll relies on this when it turns an offset into a page.
    layout->setMinimumInteritemSpacing(0);
    layout->setMinimumLineSpacing(0);
    collectionView = new platform::CollectionView(std::move(layout), content);
    collectionView->setBackgroundColor(UIColor::gray233());
    tagsContainer = new platform::View(content);
    // Stays hidden until configureTagBubblesContainer fills it, so a header without tag editing
    // shows the photo unobstructed.
    tagsContainer->setHidden(true);

    buildingTitleContainer = new platform::View(content);
    neighborhoodLabel = label(UIFont::semiBoldGloberFont(18), UIColor::gray51(), buildingTitleContainer);
    addressLabel = label(UIFont::regularGloberFont(13), UIColor::gray96(), buildingTitleContainer);
    topHorizontalLine = new platform::View(buildingTitleContainer);
    topHorizontalLine->setBackgroundColor(UIColor::separatorLine());

    basicDetailsView = new platform::View(content);
    featuresStackView = new platform::StackView(basicDetailsView);
    featuresStackView->setAxis(platform::StackView::Axis::horizontal);
    featuresStackView->setDistribution(platform::StackView::Distribution::fillEqually);
    const QFont factFont = UIFont::semiBoldGloberFont(20);
    const QFont captionFont = UIFont::regularGloberFont(11);
    yearBuiltLabel = label(factFont, UIColor::gray51());
    // Not kept in a member, since "BUILT" never changes. The unit and floor captions are members
    // because their wording follows the count.
    auto* yearCaption = label(captionFont, UIColor::gray96());
    yearCaption->setText(QStringLiteral("BUILT"));
    yearBuiltView = makeFact(yearBuiltLabel, yearCaption);
    unitsLabel = label(factFont, UIColor::gray51());
    unitsTitleLabel = label(captionFont, UIColor::gray96());
    unitsView = makeFact(unitsLabel, unitsTitleLabel);
    storiesLabel = label(factFont, UIColor::gray51());
    floorsTitleLabel = label(captionFont, UIColor::gray96());
    storiesView = makeFact(storiesLabel, floorsTitleLabel);
    // The order here is the order on screen from left to right. layoutSubviews counts the same
    // three views, so a new fact has to be added in both places.
    for (platform::View* fact : { yearBuiltView.data(), unitsView.data(), storiesView.data() })
        featuresStackView->addArrangedSubview(fact);

    dataContainerView = new platform::View(content);
    dataContainerView->setBackgroundColor(UIColor::gray249());
    listingCountContainer = new platform::StackView(dataContainerView);
    listingCountContainer->setAxis(platform::StackView::Axis::horizontal);
    listingCountContainer->setDistribution(platform::StackView::Distribution::fillEqually);
    const QFont countFont = UIFont::semiBoldGloberFont(24);
    const QFont wordFont = UIFont::semiBoldGloberFont(10);
    const QFont priceFont = UIFont::regularGloberFont(12);
    // Takes the members by reference so that one call both creates the four labels and stores them
    // for the load methods. The list passed to makeBlock sets their order from top to bottom:
    // count, word, price, price per foot.
    auto block = [&](QPointer<platform::Label>& count, QPointer<platform::Label>& word,
                     QPointer<platform::Label>& price, QPointer<platform::Label>& perFoot) {
        count = label(countFont, UIColor::gray51());
        word = label(wordFont, UIColor::gray96());
        price = label(priceFont, UIColor::gray51());
        perFoot = label(priceFont, UIColor::gray96());
        return makeBlock({ count, word, price, perFoot });
    };
    activeListingsView
        = block(activeListingsLabel, activeListingDynamicLabel, activeListingPriceLabel, activeListingPriceSFLabel);
    pendingSalesView = block(pendingListingsCountLabel, pendingListingsDescriptionLabel, pendingListingsPriceLabel,
        pendingListingsPriceSFLabel);
    closedSalesView = block(closedSalesLabel, closedSalesDynamicLabel, closedSalesPriceLabel, closedSalesPriceSFLabel);
    activeRentalsView = block(
        activeRentalsCountLabel, activeRentalsDescriptionLabel, activeRentalsPriceLabel, activeRentalsPriceSFLabel);
    for (platform::View* each :
        { activeListingsView.data(), pendingSalesView.data(), closedSalesView.data(), activeRentalsView.data() })
        listingCountContainer->addArrangedSubview(each);
}

// Returns a block without a parent; the caller has to add it to a stack. The labels appear in list
// order.
platform::StackView* BuildingTableViewHeader::makeBlock(const QList<platform::Label*>& labels)
{
    auto* block = new platform::StackView;
    block->setAxis(platform::StackView::Axis::vertical);
    block->setAlignment(platform::StackView::Alignment::fill);
    block->setDistribution(platform::StackView::Distribution::fill);
    block->setLayoutMargins(platform::EdgeInsets { 18, 4, 14, 4 });
    block->setSpacing(2);
    for (platform::Label* each : labels)
        block->addArrangedSubview(each);
    return block;
}

// Puts the value above its caption in equal halves. The result has no parent until it is added to
// featuresStackView, and it is hidden as a whole when the value is missing.
platform::View* BuildingTableViewHeader::makeFact(platform::Label* value, platform::Label* caption)
{
    auto* fact = new platform::StackView;
    fact->setAxis(platform::StackView::Axis::vertical);
    fact->setDistribution(platform::StackView::Distribution::fillEqually);
    fact->addArrangedSubview(value);
    fact->addArrangedSubview(caption);
    return fact;
}

// Takes the view out of its block at once but leaves the deletion to the event loop, so code still
// running on the view doesn't lose it midway. Guarded pointers to it turn null at that later
// moment, not on return. Removal is final, as labels are created in loadViewFromNib alone; use
// hiding for a view that may come back.
void BuildingTableViewHeader::removeView(platform::View* view)
{
    if (!view)
        return;
    view->removeFromSuperview();
    view->deleteLater();
}

// The running y is the top of the next section. At a width of 375 the photo takes 0 to 250, the
// titles 250 to 325, the facts 325 to 413 and the data blocks 413 to 538. With the facts detached,
// the data blocks move up to 325. The strip is placed again only when its size changes, so an
// ordinary layout pass doesn't disturb its scroll position.
void BuildingTableViewHeader::layoutSubviews()
{
    platform::View::layoutSubviews();
    const double width = bounds().width();
    m_content->setFrame(bounds());
    const double imageHeight = 2 * width / 3;
    double y = 0;
    noImageImageView->setFrame(QRectF(0, 0, width, imageHeight));
    // A page is as wide as the header (sizeForItem), also when the table gives the header another width than it
    // was paged at (the tablet's pane): the strip keeps showing the photo it showed, not half of two.
    if (collectionView->frame().size() != QSizeF(width, imageHeight))
        PhotoStripPaging::placeKeepingPage(collectionView, QRectF(0, 0, width, imageHeight), m_photoCount);
    // Overlays the bottom 60 points of the photo and adds nothing to y. At a width of 375 it
    // covers 190 to 250.
    if (tagsContainer)
        tagsContainer->setFrame(QRectF(0, imageHeight - 60, width, 60));
    y += imageHeight;
    buildingTitleContainer->setFrame(QRectF(0, y, width, 75));
    neighborhoodLabel->setFrame(QRectF(16, 14, width - 32, 26));
    addressLabel->setFrame(QRectF(16, 42, width - 32, 20));
    // Half a point high and ending at 75, so it lies on the lower edge of the title section.
    topHorizontalLine->setFrame(QRectF(16, 74.5, width - 32, 0.5));
    y += 75;
    // Being non-null isn't enough: a view can be detached and still exist, and it must not reserve
    // its 88 points then.
    if (basicDetailsView && basicDetailsView->superview() == m_content) {
        basicDetailsView->setFrame(QRectF(0, y, width, 88));
        // The facts sit centred with the stack's spacing between them.
        int shown = 0;
        for (platform::View* fact : { yearBuiltView.data(), unitsView.data(), storiesView.data() })
            shown += fact && !fact->isHiddenView() ? 1 : 0;
        const double factWidth = 64;
        const double spacing = featuresStackView->spacing();
        // Uses the spacing set by loadBuildingBasicInformationFields. For a phone 375 wide, two
        // facts have a spacing of 125, so the row is 2 * 64 + 125 = 253 and starts at 61. Three
        // facts would need 192 + 187.5 = 379.5, which is cut to 375. With no facts the row has
        // zero width, and std::max stops the gap count from going below zero.
        const double rowWidth = std::min(width, shown * factWidth + std::max(0, shown - 1) * spacing);
        featuresStackView->setFrame(QRectF((width - rowWidth) / 2, 18, rowWidth, 52));
        y += 88;
    }
    if (dataContainerView && dataContainerView->superview() == m_content) {
        dataContainerView->setFrame(QRectF(0, y, width, 125));
        listingCountContainer->setFrame(QRectF(0, 0, width, 125));
    }
}

// ---- The photo strip ----

void BuildingTableViewHeader::loadPhotoGallery(
    const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable)
{
    const QList<QUrl> pictures = building ? building->imageList : QList<QUrl>();
    // Counts the photos, not the pages in the data source. The PhotoStripPaging helpers expect
    // this number, so it has to be updated together with the page list.
    m_photoCount = int(pictures.size());
    // first() must not be called on an empty list, hence the empty optional when there are no
    // pictures or no building.
    collectionViewDataSource->pictures
        = PhotoStripPaging::pages(pictures, pictures.isEmpty() ? std::nullopt : std::optional<QUrl>(pictures.first()));
    // Without pages the strip gets out of the way and the placeholder beneath it shows.
    collectionView->setHidden(collectionViewDataSource->pictures.isEmpty());
    collectionView->reloadData();
    // The controller gets the data source object itself, so later changes to its pictures are seen
    // through both.
    if (buildingTable)
        buildingTable->headerPictures = collectionViewDataSource;
    // Must come after reloadData, because the scroll addresses a page of the new list.
    if (PhotoStripPaging::isWrapped(m_photoCount))
        setFirstScrollImage();
    // The recognizer's closure can outlive the controller. The guarded pointer then reads null and
    // the tap does nothing.
    QPointer<BuildingTableViewController> screen(buildingTable);
    collectionView->addGestureRecognizer(new platform::TapGestureRecognizer([screen](platform::GestureRecognizer&) {
        if (screen)
            screen->galleryTapped();
    }));
}

// Moves a wrapped strip from its first page to the page of its first real photo. With fewer than
// two pages there is nowhere to move.
void BuildingTableViewHeader::setFirstScrollImage()
{
    if (collectionViewDataSource->pictures.size() < 2)
        return;
    // The header's layout gives the strip its frame, and the strip's own layout then places its
    // pages. Scrolling before both are done would use outdated page positions.
    layoutIfNeeded();
    collectionView->layoutIfNeeded();
    collectionView->scrollToItem(platform::IndexPath(0, PhotoStripPaging::firstRealPage(m_photoCount)),
        platform::CollectionView::ScrollPosition::left, false);
}

// Makes a page exactly as large as the strip's frame, which keeps paging aligned after a width
// change.
std::optional<QSizeF> BuildingTableViewHeader::sizeForItem(
    platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    return collectionView ? std::optional<QSizeF>(collectionView->frame().size()) : std::nullopt;
}

void BuildingTableViewHeader::scrollViewDidScroll(platform::ScrollView* scrollView)
{
    // Offsets of any other scroll view that reports here must not be read as photo pages.
    if (scrollView != collectionView.data())
        return;
    const std::optional<int> page
        = PhotoStripPaging::restingPage(collectionView->contentOffset().x(), collectionView->frame().width());
    // No page at rest means the strip is between pages, and jumping then would interrupt the
    // swipe.
    if (!page)
        return;
    // Performs the wrap-around: when the strip rests on a page with a jump target, it is moved
    // there without animation, so the change of page isn't seen as a scroll.
    if (const std::optional<int> target = PhotoStripPaging::jumpTarget(*page, m_photoCount))
        collectionView->scrollToItem(
            platform::IndexPath(0, *target), platform::CollectionView::ScrollPosition::left, false);
}

// ---- Tags ----

void BuildingTableViewHeader::configureTagBubblesContainer(BuildingTableViewController* buildingTable)
{
    if (!tagsContainer || !buildingTable)
        return;
    // The container is shown and laid out before its frame is read, since the bubble row is sized
    // from that frame.
    tagsContainer->setHidden(false);
    tagsContainer->layoutIfNeeded();
    const QRectF area = tagsContainer->frame();
    // One row of bubbles at the foot of the area, under its title.
    const double strip = TagBubbleContainer::MinimumHeight;
    // The lower bound keeps the row at the top edge when the container is shorter than a bubble
    // row; otherwise y would be negative.
    auto* bubbles = new TagBubbleContainer(QRectF(0, std::max(0.0, area.height() - strip), area.width(), strip), false,
        QStringLiteral("TAP TO ADD TAGS TO THIS BUILDING"));
    bubbles->addOverflowLabel();
    // Sends removals back to removedTagWith, which passes them to the controller.
    bubbles->delegate = this;
    if (const std::shared_ptr<Building>& building = buildingTable->building()) {
        for (const std::shared_ptr<Tag>& tag : building->tags()) {
            if (!tag)
                continue;
            const TagContext context = tag->context;
            bubbles->addTagWith(tag->name, tag->originalName, context);
        }
    }
    tagBubblesContainer = bubbles;
    tagsContainer->addSubview(bubbles);
    QPointer<BuildingTableViewController> screen(buildingTable);
    tagsContainer->addGestureRecognizer(new platform::TapGestureRecognizer([screen](platform::GestureRecognizer&) {
        if (screen)
            screen->presentEditTagsView();
    }));
}

// Changes neither the bubbles nor the building itself; the removal is left to the enclosing
// controller. Without one, the call has no effect.
void BuildingTableViewHeader::removedTagWith(const QString& identifier)
{
    if (enclosingViewController)
        enclosingViewController->removeTagWithIdentifier(identifier);
}

// ---- Title lines ----

void BuildingTableViewHeader::loadBuildingAddressAndNeighborhood(
    const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable)
{
    // Cleared first because several paths below return without setting one or both lines, and text
    // from an earlier building would otherwise remain.
    addressLabel->setText(QString());
    neighborhoodLabel->setText(QString());
    if (!building)
        return;
    // The address goes into the navigation bar, not into addressLabel, and needs a controller to
    // own that bar.
    if (building->displayAddress && buildingTable) {
        if (platform::Label* title
            = UIViewExtension::navigationBarViewWithTitle(building->displayAddress->toUpper(), 16))
            buildingTable->navigationItem()->setTitleView(title);
    }
    const std::optional<QString>& section = building->sectionOfNeighborhood;
    const std::optional<QString>& type = building->buildingType;
    // A named building uses the first line for its name and the second for section and type: "The
    // Alden", "Chelsea" and "Condo" give "THE ALDEN" over "CHELSEA CONDO". Without a section the
    // second line stays empty, even if a type is known.
    if (building->displayName) {
        neighborhoodLabel->setText(building->displayName->toUpper());
        if (section) {
            const QString text = type ? *section + u' ' + *type : *section;
            UILabelExtension::setSuperscriptedText(addressLabel, text.toUpper());
        }
        return;
    }
    // Without a name the section moves up to the first line and the type takes the second. If the
    // section is missing too, both lines stay empty.
    if (!section)
        return;
    neighborhoodLabel->setText(section->toUpper());
    if (type)
        UILabelExtension::setSuperscriptedText(addressLabel, type->toUpper());
}

// ---- Basic facts ----

void BuildingTableViewHeader::loadBuildingBasicInformationFields(const std::shared_ptr<Building>& building)
{
    int shown = 0;
    auto fact = [&](const std::optional<qint64>& value, platform::View* view, platform::Label* valueLabel,
                    platform::Label* caption, const QString& word) {
        // A missing, zero or negative value hides the whole fact, caption included. Because the
        // helper also counts what it shows, the spacing below has to be computed after the three
        // calls.
        if (value && *value > 0) {
            valueLabel->setText(QString::number(*value));
            if (caption)
                caption->setText(pluralised(word, *value));
            setShown(view, true);
            ++shown;
        } else {
            setShown(view, false);
        }
    };
    // A null building gives three empty values and so hides all three facts. The year passes no
    // caption because its wording doesn't depend on the value.
    fact(building ? building->yearBuilt : std::nullopt, yearBuiltView, yearBuiltLabel, nullptr, {});
    fact(building ? building->numUnits : std::nullopt, unitsView, unitsLabel, unitsTitleLabel, QStringLiteral("Unit"));
    fact(building ? building->numStories : std::nullopt, storiesView, storiesLabel, floorsTitleLabel,
        QStringLiteral("Floor"));
    // Divides the width into one more gap than there are facts: two facts at 390 give 130. The
    // extra one also prevents a division by zero when nothing is shown.
    featuresStackView->setSpacing(headerWidth() / (shown + 1));
    // layoutSubviews derives the row's width and position from the spacing and the visible facts,
    // so both changes take effect only after a new pass.
    setNeedsLayout();
}

// ---- The four blocks ----

void BuildingTableViewHeader::loadActiveListingsInformation(
    const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable)
{
    shrinkToFit({ activeListingsLabel, activeListingDynamicLabel, activeListingPriceLabel, activeListingPriceSFLabel });
    // This and the other three block loaders read the building and the controller without a check,
    // so neither may be null.
    const qint64 count = building->activeSalesCount;
    activeListingsLabel->setText(QString::number(count));
    activeListingsLabel->setAccessibilityIdentifier(QStringLiteral("Active Sales: ") + QString::number(count));
    activeListingDynamicLabel->setText(pluralised(QStringLiteral("active sale"), count));
    if (building->averageSalePrice > 0) {
        // Hidden first and shown again only if the formatter returns text, so a failed format
        // leaves no stale or empty line visible.
        activeListingPriceLabel->setHidden(true);
        if (const std::optional<QString> text = buildingTable->currencyFormatter.string(building->averageSalePrice)) {
            activeListingPriceLabel->setText(averageText(*text));
            activeListingPriceLabel->setHidden(false);
        }
        activeListingPriceSFLabel->setHidden(true);
        // Two different outcomes: a missing value or a co-op removes the line for good, while a
        // formatter that returns nothing merely leaves it hidden. A co-op with a price of 900 per
        // foot therefore still loses the line.
        if (building->pricePerSqFt > 0 && showsPerFoot(*building)) {
            if (const std::optional<QString> text
                = Constants::sharedFullCurrencyFormatter().string(building->pricePerSqFt)) {
                UILabelExtension::setSqftSuperscriptedText(activeListingPriceSFLabel, perFootText(*text));
                activeListingPriceSFLabel->setHidden(false);
            }
        } else {
            removeView(activeListingPriceSFLabel);
        }
    } else {
        // Without an average sale price the price per foot goes as well, even if the building has
        // one.
        removeView(activeListingPriceLabel);
        removeView(activeListingPriceSFLabel);
    }
    QPointer<BuildingTableViewController> screen(buildingTable);
    activeListingsView->addGestureRecognizer(new platform::TapGestureRecognizer([screen](platform::GestureRecognizer&) {
        if (screen)
            screen->activeSalesViewTapped();
    }));
    activeListingsView->setHidden(false);
}

void BuildingTableViewHeader::loadPendingSalesInformation(
    const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable)
{
    shrinkToFit({ pendingListingsCountLabel, pendingListingsDescriptionLabel, pendingListingsPriceLabel,
        pendingListingsPriceSFLabel });
    const qint64 count = building->pendingListingsCount;
    pendingListingsCountLabel->setText(QString::number(count));
    pendingListingsCountLabel->setAccessibilityIdentifier(QStringLiteral("Pending Sales: ") + QString::number(count));
    // Fixed wording that doesn't follow the count, unlike the captions of the other three blocks.
    pendingListingsDescriptionLabel->setText(QStringLiteral("PENDING"));
    const std::optional<QString> text = buildingTable->currencyFormatter.string(building->averagePendingPrice);
    // Zero can format perfectly well, so the amount is checked in addition to the text. The price
    // per foot is removed on both paths, as this block never shows one.
    if (text && building->averagePendingPrice > 0) {
        pendingListingsPriceLabel->setText(averageText(*text));
        removeView(pendingListingsPriceSFLabel);
    } else {
        removeView(pendingListingsPriceSFLabel);
        removeView(pendingListingsPriceLabel);
    }
}

void BuildingTableViewHeader::loadClosedSalesInformation(
    const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable)
{
    shrinkToFit({ closedSalesLabel, closedSalesDynamicLabel, closedSalesPriceLabel, closedSalesPriceSFLabel });
    const qint64 count = building->historicals.size();
    // If the formatter returns nothing, the label keeps the text it had.
    if (const std::optional<QString> grouped = SimpleDecimalFormatter().string(double(count)))
        closedSalesLabel->setText(*grouped);
    closedSalesDynamicLabel->setText(pluralised(QStringLiteral("closing"), count));
    // The average tied to known square footage comes first, because it can be paired with a price
    // per foot. The average over all nonzero sales is the fallback: with 0 and 850000, the second
    // is shown. With neither above zero, both price lines go.
    if (building->averageHistoricalsPriceIfSQFTPresent > 0) {
        closedSalesPriceLabel->setHidden(true);
        if (const std::optional<QString> text
            = buildingTable->currencyFormatter.string(double(building->averageHistoricalsPriceIfSQFTPresent))) {
            UILabelExtension::setScaledText(closedSalesPriceLabel, averageText(*text));
            closedSalesPriceLabel->setHidden(false);
        }
        closedSalesPriceSFLabel->setHidden(true);
        // Same rule as for active sales: a value above zero and a type other than co-op.
        if (building->historicalsPricePerSF > 0 && showsPerFoot(*building)) {
            if (const std::optional<QString> text
                = Constants::sharedFullCurrencyFormatter().string(double(building->historicalsPricePerSF))) {
                UILabelExtension::setSqftSuperscriptedText(closedSalesPriceSFLabel, perFootText(*text));
                closedSalesPriceSFLabel->setHidden(false);
            }
        } else {
            removeView(closedSalesPriceSFLabel);
        }
    } else if (building->averageHistoricalsPriceAllNonzeroSales > 0) {
        if (const std::optional<QString> text
            = buildingTable->currencyFormatter.string(double(building->averageHistoricalsPriceAllNonzeroSales))) {
            closedSalesPriceLabel->setText(averageText(*text));
            closedSalesPriceLabel->setHidden(false);
            removeView(closedSalesPriceSFLabel);
        }
    } else {
        removeView(closedSalesPriceLabel);
        removeView(closedSalesPriceSFLabel);
    }
    // Guarded for the same reason as the photo tap: the controller may be gone when the closure
    // runs.
    QPointer<BuildingTableViewController> screen(buildingTable);
    closedSalesView->addGestureRecognizer(new platform::TapGestureRecognizer([screen](platform::GestureRecognizer&) {
        if (screen)
            screen->closedSalesViewTapped();
    }));
    closedSalesView->setHidden(false);
}

void BuildingTableViewHeader::loadActiveRentalsInformation(
    const std::shared_ptr<Building>& building, BuildingTableViewController* buildingTable)
{
    shrinkToFit(
        { activeRentalsCountLabel, activeRentalsDescriptionLabel, activeRentalsPriceLabel, activeRentalsPriceSFLabel });
    const qint64 count = building->activeRentalsCount;
    activeRentalsCountLabel->setText(QString::number(count));
    activeRentalsCountLabel->setAccessibilityIdentifier(QStringLiteral("Active Rental: ") + QString::number(count));
    activeRentalsDescriptionLabel->setText(pluralised(QStringLiteral("active rental"), count));
    const std::optional<QString> text = buildingTable->currencyFormatter.string(building->averageRent);
    // Follows the pending block: the average needs both a formatted text and an amount above zero,
    // and the price per foot is removed either way.
    if (text && building->averageRent > 0) {
        activeRentalsPriceLabel->setText(averageText(*text));
        removeView(activeRentalsPriceSFLabel);
    } else {
        removeView(activeRentalsPriceSFLabel);
        removeView(activeRentalsPriceLabel);
    }
}

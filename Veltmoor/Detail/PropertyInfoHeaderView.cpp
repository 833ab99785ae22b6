/*
 * Lays out the head of a listing as a stack of bands: photo strip, title lines, prices, facts and,
 * once asked for, tags. The constructor builds the views, most details starting hidden, and
 * layoutSubviews gives the photo whatever height the other bands leave. loadPhotoGallery fills the
 * strip and the badges; when a wrapped strip stops on a copied page, it is moved without animation
 * to the real one. Two flags, for the facts band and the tags area, steer both the height sum and
 * the placing of the bands, so the two must agree.
 */
#include "Veltmoor/Detail/PropertyInfoHeaderView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Detail/ListingTableViewController.h"
#include "Veltmoor/Detail/PropertyPictureCollectionViewCell.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Tags/Tag.h"
#include "Veltmoor/Views/CircleButton.h"
#include "Veltmoor/Views/PaddingLabel.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Accessibility.h"

namespace {

// Height kept free at the top of the tags area; the bubbles start below it.
constexpr double tagsTitleHeight = 30;

// The planned heights of the parts below the photo: title lines, price area and facts band.
double partsBelowThePhoto(bool facts, bool tags)
{
    using namespace UIConstants::ListingTable::Header;
    // These are the same constants layoutSubviews steps down by. A band added or resized in one
    // place only would leave a gap or be cut off at the foot.
    return TitleHeight + PriceContainerHeight + (facts ? BasicInfoHeight : 0)
        + (tags ? PropertyInfoHeaderView::tagsAreaHeight : 0);
}

// The parent may be null for a label that is handed to a stack view afterwards.
platform::Label* headerLabel(QWidget* parent, const QFont& font, const QColor& colour)
{
    auto* label = new platform::Label(parent);
    label->setFont(font);
    label->setTextColor(colour);
    label->setTextAlignment(platform::TextAlignment::Center);
    return label;
}

// A group of the facts band: a figure over its word (or, for the bed group, the studio word in the
// figure's place), centred in whatever width the band's row gives the group.
class FactGroup : public platform::View
{
public:
    explicit FactGroup(QWidget* parent = nullptr)
        : platform::View(parent)
    {
    }
    // All figures share one rectangle, so at most one of them should be visible at a time. The bed
    // group has two, the count and the studio word.
    QList<QPointer<platform::Label>> figures;
    QPointer<platform::Label> word;

protected:
    void layoutSubviews() override
    {
        const double width = bounds().width();
        for (const QPointer<platform::Label>& figure : figures) {
            // The inner width is clamped at zero: a group 100 wide gives labels of 92, one 6 wide
            // gives 0 and not -2.
            if (figure)
                figure->setFrame(QRectF(4, 18, std::max(0.0, width - 8), 28));
        }
        if (word)
            word->setFrame(QRectF(4, 48, std::max(0.0, width - 8), 18));
    }
};

// An empty view at the foot of a column: it takes the room the labels leave, so they stay at the top.
platform::View* columnFiller()
{
    return new platform::View;
}

} // namespace

PropertyInfoHeaderView::PropertyInfoHeaderView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setBackgroundColor(Qt::white);
    setClipsToBounds(true);
    const double width = frame.width();
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setScrollDirection(platform::CollectionViewFlowLayout::ScrollDirection::horizontal);
    // Only a first guess: every page is the strip's own size (sizeForItem).
    layout->setItemSize(QSizeF(width, width / 75 * 52));
    // With no spacing between items, pages lie edge to edge. stripDidComeToRest depends on this,
    // as it finds the page from the scroll offset and the strip's width alone.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    // Made before the strip, so it is stacked beneath it. It is shown only while the strip is
    // hidden.
    noImageImageView = new platform::ImageView(UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage()), this);
    noImageImageView->setContentMode(platform::ContentMode::scaleAspectFill);
    noImageImageView->setClipsToBounds(true);
    // The photo takes what the planned height leaves the other parts: 2/3 of the width as the screen
    // plans it, and never a gap under the facts band whatever height the header is given.
    const double imageHeight = std::max(0.0, frame.height() - partsBelowThePhoto(true, false));
    collectionView = new platform::CollectionView(QRectF(0, 0, width, imageHeight), std::move(layout), this);
    collectionView->setPagingEnabled(true);
    collectionView->setScrollsToTop(false);
    collectionView->setDelegate(this);
    collectionView->registerCellClass<PropertyPictureCollectionViewCell>(
        InfoHeaderCollectionViewDataSource::imageCellReuseIdentifier);
    // The strip is given the address of a member, so the data source belongs to the header. New
    // photos are shown by replacing its pictures and then reloading the strip.
    collectionView->setDataSource(&collectionViewDataSource);

    openhouseLabel = new PaddingLabel(this);
    openhouseLabel->setHidden(true);
    statusLabel = new PaddingLabel(this);
    statusLabel->setHidden(true);
    exclusiveContainer = new platform::View(this);
    // The container is laid over the whole photo; taking touches here would keep swipes from the
    // strip below.
    exclusiveContainer->setUserInteractionEnabled(false);
    exclusiveLabel = new PaddingLabel(exclusiveContainer);
    exclusiveLabel->setHidden(true);
    // layoutBadges reads the button's size back from this frame, so changing the 40 here is enough
    // to resize it.
    floorplansButton = new CircleButton(QRectF(0, 0, 40, 40), this);
    floorplansButton->icon = UIImage::named(QStringLiteral("ruler"));
    floorplansButton->setup(QColor(0, 0, 0, 150), Qt::white);
    platform::Accessibility::setName(floorplansButton, QStringLiteral("Floor plans"));
    floorplansButton->setHidden(true);
    floorplansButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) {
        floorplanButtonTapped();
    });

    neighborhoodLabel = headerLabel(this, Constants::Fonts::semiBoldFont(18), Constants::Colors::green68());
    propertyTypeLabel = headerLabel(this, Constants::Fonts::regularFont(12), Constants::Colors::gray96());

    buildPriceArea();
    buildFactsBand();

    tagsContainer = new platform::View(this);
}

PropertyInfoHeaderView::~PropertyInfoHeaderView()
{
    // The ticker is registered with a clock outside this object, so it has to be withdrawn before
    // the header goes away.
    platform::AnimationClock::removeTicker(m_separatorTicker);
}

void PropertyInfoHeaderView::buildPriceArea()
{
    const QColor grey = Constants::Colors::gray96();
    // The labels of this area are made without a parent, because the column stacks built further
    // down take them in.
    askingPriceLabel = headerLabel(nullptr, Constants::Fonts::semiBoldFont(22), Constants::Colors::green68());
    askingPriceSQFTLabel = headerLabel(nullptr, Constants::Fonts::regularFont(11), grey);
    vsPreviousLabel = headerLabel(nullptr, Constants::Fonts::regularFont(11), grey);
    vsPreviousLabel->setHidden(true);
    acrisClosingButton = new platform::Button(QStringLiteral("CLOSING RECORD"), platform::Button::Type::system);
    acrisClosingButton->setTitleFont(Constants::Fonts::semiBoldFont(11));
    if (const std::optional<QImage> icon = UIImage::named(QStringLiteral("external_link")))
        acrisClosingButton->setImage(*icon);
    acrisClosingButton->setHidden(true);
    acrisClosingButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) {
        closingButtonTapped();
    });
    monthlyPaymentLabel = headerLabel(nullptr, Constants::Fonts::semiBoldFont(22), Constants::Colors::green68());
    monthliesLabel = headerLabel(nullptr, Constants::Fonts::regularFont(11), grey);
    monthliesLabel->setText(QStringLiteral("MONTHLIES"));
    commonChargesLabel = headerLabel(nullptr, Constants::Fonts::regularFont(11), grey);
    taxesLabel = headerLabel(nullptr, Constants::Fonts::regularFont(11), grey);

    for (platform::Label* label : { askingPriceLabel.data(), askingPriceSQFTLabel.data(), vsPreviousLabel.data(),
             monthlyPaymentLabel.data(), monthliesLabel.data(), commonChargesLabel.data(), taxesLabel.data() })
        UILabelExtension::applyScaling(label);
    // Makes a vertical column from the given views and ends it with a filler. The order of the
    // list is the order from top to bottom.
    auto column = [](const QList<QWidget*>& views) {
        auto* stack = new platform::StackView(views);
        stack->addArrangedSubview(columnFiller());
        stack->setAxis(platform::StackView::Axis::vertical);
        stack->setSpacing(3);
        stack->setLayoutMargins(platform::EdgeInsets { 18, 8, 8, 8 });
        return stack;
    };
    priceStackView = column({ askingPriceLabel, askingPriceSQFTLabel, vsPreviousLabel, acrisClosingButton });
    monthliesStackView = column({ monthlyPaymentLabel, monthliesLabel, commonChargesLabel, taxesLabel });
    priceContainerStackView = new platform::StackView(QList<QWidget*> { priceStackView, monthliesStackView }, this);
    // Prices and monthlies each get half of the width: 200 each in a header 400 wide, if the stack
    // adds no spacing.
    priceContainerStackView->setDistribution(platform::StackView::Distribution::fillEqually);
}

void PropertyInfoHeaderView::buildFactsBand()
{
    const QFont figureFont = Constants::Fonts::semiBoldFont(20);
    const QFont wordFont = Constants::Fonts::regularFont(11);
    const QColor figureColour = Constants::Colors::green68();
    const QColor wordColour = Constants::Colors::gray96();
    basicDetailsContainer = new platform::View(this);
    auto* rule = new platform::View(basicDetailsContainer);
    // layoutFactsBand finds the line again by this name. If the names differ, it is skipped
    // silently and never gets a frame.
    rule->setObjectName(QStringLiteral("rule"));
    rule->setBackgroundColor(Constants::Colors::gray233());

    // Builds one group and stores its two labels in the pointers passed by reference, so the
    // header can set their texts later while the group itself places them.
    auto group = [&](QPointer<platform::Label>& figure, QPointer<platform::Label>& word) {
        auto* view = new FactGroup;
        figure = headerLabel(view, figureFont, figureColour);
        word = headerLabel(view, wordFont, wordColour);
        UILabelExtension::applyScaling(figure);
        UILabelExtension::applyScaling(word);
        view->figures.append(figure);
        view->word = word;
        // The layout starts every group hidden: each load shows what the listing has.
        view->setHidden(true);
        return view;
    };
    auto* beds = group(bedroomsLabel, bedStringLabel);
    // Parented to the bed group and added to its figures, so it gets the same frame as the bed
    // count it stands in for.
    studioLabel = headerLabel(beds, figureFont, figureColour);
    studioLabel->setHidden(true);
    beds->figures.append(studioLabel);
    bedPropertiesView = beds;
    bathPropertiesView = group(bathroomsLabel, bathStringLabel);
    sqftPropertiesView = group(sqftLabel, sqftStringLabel);
    // A local pointer is enough: this word is set once, just below, and the group keeps its own
    // pointer for layout.
    QPointer<platform::Label> daysWord;
    daysOnMarketContainer = group(daysOnMarketCountLabel, daysWord);
    daysWord->setText(QStringLiteral("DAYS ON MARKET"));
    propertiesStackView = new platform::StackView(
        QList<QWidget*> { bedPropertiesView, bathPropertiesView, sqftPropertiesView, daysOnMarketContainer },
        basicDetailsContainer);
    propertiesStackView->setDistribution(platform::StackView::Distribution::fillEqually);
}

void PropertyInfoHeaderView::layoutSubviews()
{
    const double width = bounds().width();
    // The height is clamped at zero for a header lower than its fixed parts. With the header's
    // height unchanged, dropping the facts band makes the photo taller and showing the tags makes
    // it shorter.
    const double imageHeight
        = std::max(0.0, bounds().height() - partsBelowThePhoto(!m_basicDetailsRemoved, m_tagsAreaShown));
    // A page is as wide as the header, also when the table gives the header another width than it
    // was made with: the strip keeps showing the photo it showed.
    auto* layout = static_cast<platform::CollectionViewFlowLayout*>(collectionView->collectionViewLayout());
    const QSizeF page(width, imageHeight);
    // Taken only when the page size really changes. The new item size is handed over as a callback
    // so that the strip's frame and its layout change together, inside the helper that keeps the
    // page.
    if (layout->itemSize() != page)
        PhotoStripPaging::placeKeepingPage(collectionView, QRectF(0, 0, width, imageHeight), m_photoCount,
            [layout, page] { layout->setItemSize(page); });
    collectionView->setFrame(QRectF(0, 0, width, imageHeight));
    noImageImageView->setFrame(QRectF(0, 0, width, imageHeight));
    // Exactly one of placeholder and strip is visible; the strip's state is the one that decides.
    noImageImageView->setHidden(!collectionView->isHidden());
    layoutBadges(width, imageHeight);

    // Running top edge of the next band. Each band adds its own height, so when the facts band is
    // gone the tags move up into its place.
    double top = imageHeight;
    neighborhoodLabel->setFrame(QRectF(16, top + 12, width - 32, 26));
    propertyTypeLabel->setFrame(QRectF(16, top + 40, width - 32, 18));
    top += UIConstants::ListingTable::Header::TitleHeight;
    priceContainerStackView->setFrame(QRectF(0, top, width, UIConstants::ListingTable::Header::PriceContainerHeight));
    top += UIConstants::ListingTable::Header::PriceContainerHeight;
    if (!m_basicDetailsRemoved) {
        layoutFactsBand(width, top);
        top += UIConstants::ListingTable::Header::BasicInfoHeight;
    }
    // Until the tags area is asked for, its container has no height, which is why
    // configureTagBubblesContainer lays out before measuring it.
    tagsContainer->setFrame(QRectF(0, top, width, m_tagsAreaShown ? tagsAreaHeight : 0));
}

void PropertyInfoHeaderView::layoutBadges(double width, double imageHeight)
{
    // The stronger of the two wishes to stand at the top wins; the other badge keeps its distance.
    const double openHouseHeight = badgeHeight;
    double openHouseTop = badgeInset;
    double statusTop = openHouseTop + openHouseHeight + badgeInset;
    if (statusTopPriority > openhouseTopPriority) {
        statusTop = badgeInset;
        openHouseTop = statusTop - badgeInset - openHouseHeight;
    }
    // The badge keeps its present width and only its place and height are set here, so its width
    // has to be settled elsewhere, before this runs.
    openhouseLabel->setFrame(QRectF(badgeInset, openHouseTop, openhouseLabel->frame().width(), openHouseHeight));
    statusLabel->setFrame(QRectF(badgeInset, statusTop, statusLabel->frame().width(), badgeHeight));
    // The container starts at the header's origin, so positions inside it equal positions in the
    // header.
    exclusiveContainer->setFrame(QRectF(0, 0, width, imageHeight));
    const double exclusiveWidth = exclusiveLabel->frame().width();
    exclusiveLabel->setFrame(QRectF(width - badgeInset - exclusiveWidth, badgeInset, exclusiveWidth, badgeHeight));
    const double button = floorplansButton->frame().width();
    // Bottom right corner of the photo. With a photo 400 by 260, a button of 40 and an inset of
    // 10, its origin would be 350, 210.
    floorplansButton->setFrame(QRectF(width - badgeInset - button, imageHeight - badgeInset - button, button, button));
}

void PropertyInfoHeaderView::layoutFactsBand(double width, double top)
{
    const double height = UIConstants::ListingTable::Header::BasicInfoHeight;
    basicDetailsContainer->setFrame(QRectF(0, top, width, height));
    // The search is limited to direct children, so a view of the same name deeper in the band is
    // not picked up.
    if (auto* rule = basicDetailsContainer->findChild<platform::View*>(QStringLiteral("rule"), Qt::FindDirectChildrenOnly))
        rule->setFrame(QRectF(16, 0, std::max(0.0, width - 32), 1));
    // Starts one unit down and is one unit lower than the band, leaving the line above it
    // uncovered.
    propertiesStackView->setFrame(QRectF(8, 1, std::max(0.0, width - 16), height - 1));
}

// ---- Photo strip ----

void PropertyInfoHeaderView::loadPhotoGallery(const std::shared_ptr<Property>& property)
{
    // Without a property nothing is reset: the strip and the badges stay as they were.
    if (!property)
        return;
    // Hidden again for each listing. loadFloorPlansButton therefore has to be called after this
    // method, or its effect is lost.
    floorplansButton->setHidden(true);
    m_photoCount = int(property->imageList.size());
    collectionViewDataSource.pictures = PhotoStripPaging::pages(property->imageList, property->mainImgURL);
    // An unwrapped strip has no copies, so its count is taken from the pages really built. These
    // can differ from the image list, because the main image is handed in as well.
    if (!PhotoStripPaging::isWrapped(m_photoCount))
        m_photoCount = int(collectionViewDataSource.pictures.size());
    collectionView->setHidden(collectionViewDataSource.pictures.isEmpty());
    noImageImageView->setHidden(!collectionView->isHidden());
    // The reload must come before the first scroll, since scrollToPage checks its page against the
    // strip's item count.
    collectionView->reloadData();
    setFirstScrollImage();
    loadOpenHouseBadge(property);
    loadExclusiveBadge(property);
}

void PropertyInfoHeaderView::setFirstScrollImage()
{
    // An unwrapped strip already starts with its first photo and needs no scroll.
    if (!PhotoStripPaging::isWrapped(m_photoCount))
        return;
    // Pending layout is finished first, so that the scroll works with the current page sizes.
    collectionView->layoutIfNeeded();
    scrollToPage(PhotoStripPaging::firstRealPage(m_photoCount));
}

void PropertyInfoHeaderView::scrollToPage(int page)
{
    // A page outside the strip is ignored: with 5 items, pages 0 to 4 pass, while -1 and 5 do
    // nothing.
    if (!collectionView || page < 0 || page >= collectionView->numberOfItems(0))
        return;
    collectionView->scrollToItem(
        platform::IndexPath(0, page), platform::CollectionView::ScrollPosition::centeredHorizontally, false);
}

void PropertyInfoHeaderView::stripDidComeToRest()
{
    if (!collectionView)
        return;
    // Both values come from the strip as it stands now, so this is meant to be called once it has
    // stopped moving.
    const std::optional<int> page
        = PhotoStripPaging::restingPage(collectionView->contentOffset().x(), collectionView->bounds().width());
    if (!page)
        return;
    // A target exists only when a jump is due. For photos A, B, C with a copy at either end,
    // stopping on the copy of A moves to the real A, so swiping can go on in the same direction.
    if (const std::optional<int> target = PhotoStripPaging::jumpTarget(*page, m_photoCount))
        scrollToPage(*target);
}

std::optional<QSizeF> PropertyInfoHeaderView::sizeForItem(
    platform::CollectionView* view, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    // Follows the strip's current frame and so overrides the item size guessed in the constructor.
    return view ? std::optional<QSizeF>(view->frame().size()) : std::nullopt;
}

// A swipe that runs out ends here, an animated scroll in the method below; both need the same
// check for a copied page.
void PropertyInfoHeaderView::scrollViewDidEndDecelerating(platform::ScrollView*)
{
    stripDidComeToRest();
}

void PropertyInfoHeaderView::scrollViewDidEndScrollingAnimation(platform::ScrollView*)
{
    stripDidComeToRest();
}

void PropertyInfoHeaderView::loadFloorPlansButton()
{
    floorplansButton->setHidden(false);
}

void PropertyInfoHeaderView::setFloorplanIndex(int index)
{
    // Stored unchecked, as the photos may not be loaded yet. The range is tested on each tap, and
    // a negative index makes the tap do nothing.
    firstFloorplan = index;
}

void PropertyInfoHeaderView::floorplanButtonTapped()
{
    // The strip's own count, not the pictures': an index from an older list must not reach a page
    // the strip does not have.
    if (collectionView->numberOfSections() < 1 || firstFloorplan < 0
        || firstFloorplan >= collectionView->numberOfItems(0))
        return;
    collectionView->layoutIfNeeded();
    // The scroll is not animated, so the check for a copied page is made directly afterwards
    // instead of waiting for an end-of-scroll callback.
    collectionView->scrollToItem(
        platform::IndexPath(0, firstFloorplan), platform::CollectionView::ScrollPosition::right, false);
    // A jump onto a copy at either end shows the photo the copy repeats.
    stripDidComeToRest();
}

// ---- Tag bubbles ----

void PropertyInfoHeaderView::configureTagBubblesContainer(ListingTableViewController* controller)
{
    if (!controller || !controller->property)
        return;
    // The flag has to be set before the layout is forced: only then does tagsContainer get its
    // height, which is measured next.
    m_tagsAreaShown = true;
    setNeedsLayout();
    layoutIfNeeded();
    const QRectF area = tagsContainer->frame();
    // Replaces the bubbles of an earlier call; on the first call the pointer is null and the
    // delete does nothing.
    delete tagBubblesContainer.data();
    // The bubbles take what remains under the title: an area 100 high gives them 70, starting at
    // 30. An area lower than 30 gives 0.
    auto* bubbles = new TagBubbleContainer(
        QRectF(0, tagsTitleHeight, area.width(), std::max(0.0, area.height() - tagsTitleHeight)), false,
        QStringLiteral("TAP TO ADD TAGS TO THIS PROPERTY"));
    bubbles->addOverflowLabel();
    // Set before the tags are added; removals come back through removedTagWith.
    bubbles->delegate = this;
    for (const std::shared_ptr<Tag>& tag : controller->property->tags()) {
        if (!tag)
            continue;
        const TagContext type = tag->context;
        bubbles->addTagWith(tag->name, tag->originalName, type);
    }
    tagBubblesContainer = bubbles;
    tagsContainer->addSubview(bubbles);
    bubbles->show();
    // The tap handler can outlive the controller, so it holds a guarded pointer and does nothing
    // once the controller is gone.
    QPointer<ListingTableViewController> host(controller);
    tagsContainer->addGestureRecognizer(new platform::TapGestureRecognizer([host](platform::GestureRecognizer&) {
        if (host)
            host->presentEditTagsView();
    }));
}

void PropertyInfoHeaderView::removedTagWith(const QString& identifier)
{
    // The removal is only passed on. The header changes neither the property nor the bubbles here,
    // and without an enclosing controller the call is dropped.
    if (enclosingViewController)
        enclosingViewController->removeTagWithIdentifier(identifier);
}

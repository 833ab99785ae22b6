/*
 * Draws one tile of the grid. Both faces are built once in the constructor and afterwards only
 * shown, hidden and filled, so a recycled tile builds no views. Each configure method picks a face
 * and, for the listing face, overwrites its texts, picture and badge. A draft's picture arrives
 * later through the request held in m_imageRequest, which is cancelled on reuse, on destruction
 * and before another draft is shown, so that a late picture does not land on a tile that has moved
 * on.
 */
#include "Veltmoor/MyListings/MyListingsCollectionViewCell.h"

#include "Veltmoor/Constants/UIConstantsListing.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/MyListings/ListingDraft.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

constexpr double kInset = 8;
constexpr double kTextHeight = 22;

QImage placeholder()
{
    // Falls back to a null image when the named one cannot be loaded.
    return UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
}

QString priceText(const platform::Decimal& price)
{
    // A price the formatter cannot render gives an empty text, which leaves the label blank.
    return FullCurrencyFormatter().string(price).value_or(QString());
}

} // namespace

MyListingsCollectionViewCell::MyListingsCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    platform::View* content = contentView();
    content->setBackgroundColor(Qt::white);

    createListingContainerView = new platform::View(content);
    createListingContainerView->setBackgroundColor(QColor(0xf4, 0xf4, 0xf4));
    createListingContainerView->setBorderColor(QColor(0xcc, 0xcc, 0xcc));
    createListingContainerView->setBorderWidth(1);
    auto* plus = new platform::Label(createListingContainerView);
    // The plus and the caption have no member of their own: layoutSubviews finds them by these
    // object names. A name changed in one place only leaves its label without a frame.
    plus->setObjectName(QStringLiteral("plus"));
    plus->setText(QStringLiteral("+"));
    plus->setFont(UIFont::regularFont(64));
    plus->setTextColor(QColor(0x55, 0x55, 0x55));
    plus->setTextAlignment(platform::TextAlignment::Center);
    auto* caption = new platform::Label(createListingContainerView);
    caption->setObjectName(QStringLiteral("caption"));
    caption->setText(QStringLiteral("NEW LISTING"));
    caption->setFont(UIFont::regularFont(15));
    caption->setTextColor(QColor(0x55, 0x55, 0x55));
    caption->setTextAlignment(platform::TextAlignment::Center);

    listingContainerView = new platform::View(content);
    // The picture, the texts and the badge are children of this container, so hiding it hides the
    // whole face at once.
    listingImage = new platform::ImageView(placeholder(), listingContainerView);
    listingImage->setContentMode(platform::ContentMode::scaleAspectFill);
    // Aspect fill scales the photo past its frame on one side. Clipping cuts off the excess, which
    // would otherwise run into the title below.
    listingImage->setClipsToBounds(true);
    listingTitleLabel = new platform::Label(listingContainerView);
    neighborhoodLabel = new platform::Label(listingContainerView);
    neighborhoodLabel->setTextColor(QColor(0x77, 0x77, 0x77));
    listingPriceLabel = new platform::Label(listingContainerView);
    draftStatusLabel = new platform::Label(listingContainerView);
    draftStatusLabel->setFont(UIFont::boldFont(12));
    draftStatusLabel->setTextColor(Qt::white);
    draftStatusLabel->setTextAlignment(platform::TextAlignment::Center);
    draftStatusLabel->setHidden(true);
    // Called by hand once the labels exist, since it uses them without a null check. The tile then
    // starts on the new-listing face until it is configured otherwise.
    awakeFromNib();
    configureAsNewListingCell();
}

MyListingsCollectionViewCell::~MyListingsCollectionViewCell()
{
    // The destructor drops a picture still under way, as its answer has no tile left to go to.
    if (m_imageRequest)
        m_imageRequest->cancelWithoutCompletion();
}

void MyListingsCollectionViewCell::awakeFromNib()
{
    // Each font is optional; where one is absent the label keeps the font it has.
    if (std::optional<QFont> font = UIConstants::MyListings::Cell::Font::Title())
        listingTitleLabel->setFont(*font);
    if (std::optional<QFont> font = UIConstants::MyListings::Cell::Font::Neighborhood())
        neighborhoodLabel->setFont(*font);
    if (std::optional<QFont> font = UIConstants::MyListings::Cell::Font::Price())
        listingPriceLabel->setFont(*font);
}

void MyListingsCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    // Both containers get the same frame, inset by 8 on each side, so they cover each other and
    // only one may be visible at a time.
    const QRectF bounds = contentView()->bounds();
    createListingContainerView->setFrame(bounds.adjusted(kInset, kInset, -kInset, -kInset));
    const QRectF inner = createListingContainerView->bounds();
    // The plus runs from 60 above the middle to 20 below it and the caption starts 24 below. With
    // an inner height of 200 that puts the plus at 40 to 120 and the caption at 124 to 146.
    if (auto* plus = createListingContainerView->findChild<platform::Label*>(QStringLiteral("plus")))
        plus->setFrame(QRectF(0, inner.height() / 2 - 60, inner.width(), 80));
    if (auto* caption = createListingContainerView->findChild<platform::Label*>(QStringLiteral("caption")))
        caption->setFrame(QRectF(0, inner.height() / 2 + 24, inner.width(), kTextHeight));

    listingContainerView->setFrame(bounds.adjusted(kInset, kInset, -kInset, -kInset));
    const QRectF card = listingContainerView->bounds();
    // Three text rows of 22 and a bottom margin of 6 are reserved first and the picture takes the
    // rest. A card 200 high has its rows at 128, 150 and 172 and a picture 124 high.
    const double textTop = card.height() - 3 * kTextHeight - 6;
    // A card lower than 76 would give the picture a negative height, so it is held at 0.
    listingImage->setFrame(QRectF(0, 0, card.width(), std::max(0.0, textTop - 4)));
    listingTitleLabel->setFrame(QRectF(0, textTop, card.width(), kTextHeight));
    neighborhoodLabel->setFrame(QRectF(0, textTop + kTextHeight, card.width(), kTextHeight));
    listingPriceLabel->setFrame(QRectF(0, textTop + 2 * kTextHeight, card.width(), kTextHeight));
    // Placed in the card's coordinates, so the badge lies over the picture's top left corner.
    draftStatusLabel->setFrame(QRectF(8, 8, 96, 22));
}

void MyListingsCollectionViewCell::prepareForReuse()
{
    platform::CollectionViewCell::prepareForReuse();
    // configureForListing does not touch m_imageRequest, so a draft's pending picture has to be
    // dropped here before the tile turns to a listing. Texts and picture are left alone, as the
    // next configure call replaces them.
    if (m_imageRequest)
        m_imageRequest->cancelWithoutCompletion();
    m_imageRequest.reset();
}

void MyListingsCollectionViewCell::configureAsNewListingCell()
{
    // The listing face keeps its old contents while hidden; showing it again without filling it
    // would bring back the former listing.
    listingContainerView->setHidden(true);
    createListingContainerView->setHidden(false);
    contentView()->bringSubviewToFront(createListingContainerView);
}

void MyListingsCollectionViewCell::showListingFace()
{
    // The badge is left to the callers: a listing hides it and a draft shows it.
    createListingContainerView->setHidden(true);
    listingContainerView->setHidden(false);
    contentView()->bringSubviewToFront(listingContainerView);
}

void MyListingsCollectionViewCell::configureForListing(const Property& listing)
{
    showListingFace();
    draftStatusLabel->setHidden(true);
    // A reused tile shows nothing of the listing it showed before: what this listing lacks is blank.
    UILabelExtension::setSuperscriptedText(listingTitleLabel, listing.address.value_or(QString()).toUpper());
    neighborhoodLabel->setText(listing.neighborhood.value_or(QString()).toUpper());
    // A rent reads as one, as everywhere else: "$6,675/MO".
    UILabelExtension::setScaledText(listingPriceLabel, listing.withPricePeriod(priceText(listing.price)));
    // Without a picture address the placeholder has to be set outright, or the photo of the tile's
    // former listing would stay.
    if (listing.mainImgURL)
        ImageViewExtension::sd_setImageWithURLWithFade(listingImage, *listing.mainImgURL, placeholder());
    else
        listingImage->setImage(placeholder());
}

void MyListingsCollectionViewCell::configureForDraft(const ListingDraft& draft)
{
    showListingFace();
    const bool submitted = draft.status == ListingDraft::Status::submitted;
    draftStatusLabel->setText(submitted ? QStringLiteral("SUBMITTED") : QStringLiteral("DRAFT"));
    draftStatusLabel->setBackgroundColor(submitted ? QColor(0x2e, 0x7d, 0x32) : QColor(0x55, 0x55, 0x55));
    draftStatusLabel->setHidden(false);
    contentView()->bringSubviewToFront(listingContainerView);
    UILabelExtension::setSuperscriptedText(listingTitleLabel, draft.title().toUpper());
    neighborhoodLabel->setText(draft.neighborhood.toUpper());
    // The price is kept as typed, so it is parsed and formatted again to look like the other
    // tiles. Text that gives no whole number leaves the label blank.
    const std::optional<qint64> price = FullCurrencyFormatter().integerFromString(draft.unit.listingPrice);
    UILabelExtension::setScaledText(
        listingPriceLabel, price ? priceText(platform::Decimal(*price)) : QString());
    // Set before the request, the placeholder fills the wait and stays if the draft has no photos
    // or its picture fails to load.
    listingImage->setImage(placeholder());
    // Cancelled ahead of the early return below: a draft without photos must not receive the
    // picture requested for the draft shown before it.
    if (m_imageRequest)
        m_imageRequest->cancelWithoutCompletion();
    m_imageRequest.reset();
    if (draft.photos.isEmpty())
        return;
    // The pictures of a draft are the agent's own: they are read with the agent's token.
    QPointer<MyListingsCollectionViewCell> self(this);
    // Photo ids keep their order, so the first one serves as the cover. The handle is kept for
    // cancelling, and the guarded pointer covers an answer that comes after the tile is gone.
    m_imageRequest = APIClient::sharedClient().listingDraftImage(
        APIClient::listingDraftImageURL(draft.id, draft.photos.first()), [self](const APIResponse<QImage>& answer) {
            if (self && answer.isSuccess() && self->listingImage)
                self->listingImage->setImage(answer.value());
        });
}

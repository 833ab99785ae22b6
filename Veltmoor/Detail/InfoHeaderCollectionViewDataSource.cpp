/*
 * Lays a photo strip out as a loop and fills its cells. Free functions turn photos into pages and
 * translate between page, photo and scroll offset without holding state, while the data source
 * serves whatever list it has been given. Page numbers and photo numbers differ by one once the
 * strip is wrapped, so the two must go through these conversions.
 */
#include "Veltmoor/Detail/InfoHeaderCollectionViewDataSource.h"

#include "Veltmoor/Detail/PropertyPictureCollectionViewCell.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Accessibility.h"

#include <algorithm>
#include <cmath>

namespace PhotoStripPaging {

QList<QUrl> pages(const QList<QUrl>& photos, const std::optional<QUrl>& mainPicture)
{
    // Photos A and B become B, A, B, A, so a swipe past either end lands on a picture that already
    // matches.
    if (isWrapped(int(photos.size())))
        return QList<QUrl> { photos.last() } + photos + QList<QUrl> { photos.first() };
    if (mainPicture)
        return { *mainPicture };
    // A single picture without a main image is still a picture to show.
    return photos;
}

std::optional<int> jumpTarget(int page, int photoCount)
{
    if (!isWrapped(photoCount))
        return std::nullopt;
    if (page == 0)
        return photoCount;
    if (page == photoCount + 1)
        return 1;
    return std::nullopt;
}

std::optional<int> restingPage(double offset, double pageWidth)
{
    // Written as a negated comparison so that a NaN width is turned away along with zero and
    // negative ones.
    if (!(pageWidth > 0))
        return std::nullopt;
    const double page = std::round(offset / pageWidth);
    // With a width of 320.5, offset 641.3 rounds to page 2 and lies 0.3 from it, so it rests
    // there; offset 700 also rounds to 2 but lies 59 away and gives none.
    if (std::abs(offset - page * pageWidth) > 0.5)
        return std::nullopt;
    return int(page);
}

std::optional<int> photoForPage(int page, int photoCount)
{
    if (photoCount <= 0 || page < 0)
        return std::nullopt;
    if (page == 0)
        return photoCount - 1;
    if (page - 1 < photoCount)
        return page - 1;
    return std::nullopt;
}

int pageForPhoto(int photo, int photoCount)
{
    // Of 5 photos, photo 4 goes to page 0, from which jumpTarget leads on to page 5, the same
    // picture.
    return photo == photoCount - 1 ? 0 : photo + 1;
}

std::optional<int> shownPage(platform::CollectionView* strip)
{
    if (!strip)
        return std::nullopt;
    if (const std::optional<int> resting = restingPage(strip->contentOffset().x(), strip->bounds().width()))
        return resting;
    QList<platform::IndexPath> visible = strip->indexPathsForVisibleItems();
    if (visible.isEmpty())
        return std::nullopt;
    std::sort(visible.begin(), visible.end());
    return visible.first().row;
}

void placeKeepingPage(platform::CollectionView* strip, const QRectF& frame, int photoCount,
    const std::function<void()>& resize)
{
    if (!strip)
        return;
    // Must be read before the resize and the new frame, since the old offset only makes sense
    // against the old width.
    const std::optional<int> shown = restingPage(strip->contentOffset().x(), strip->bounds().width());
    if (resize)
        resize();
    strip->setFrame(frame);
    // The layout has to settle first so that the scroll below works with the new page size.
    strip->layoutIfNeeded();
    const int page = shown.value_or(firstRealPage(photoCount));
    // An empty strip yields page 0 of 0 items and is left unscrolled.
    if (page >= 0 && page < strip->numberOfItems(0))
        strip->scrollToItem(platform::IndexPath(0, page), platform::CollectionView::ScrollPosition::left, false);
}

} // namespace PhotoStripPaging

int InfoHeaderCollectionViewDataSource::numberOfItems(platform::CollectionView* collectionView, int)
{
    collView = collectionView;
    return int(pictures.size());
}

platform::CollectionViewCell* InfoHeaderCollectionViewDataSource::cellForItem(
    platform::CollectionView* collectionView, const platform::IndexPath& path)
{
    auto* cell = qobject_cast<PropertyPictureCollectionViewCell*>(
        collectionView->dequeueReusableCell(imageCellReuseIdentifier, path));
    if (!cell)
        return nullptr;
    const QImage placeholder = UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage());
    platform::ImageView* imageView = cell->imageView;
    imageView->setImage(placeholder);
    // A row outside the list keeps the placeholder instead of reading past the end.
    if (path.row >= 0 && path.row < pictures.size())
        ImageViewExtension::sd_setImageWithURLWithFade(imageView, pictures.at(path.row), placeholder, false, 0);
    mainImageView = imageView;
    platform::Accessibility::setName(cell, QStringLiteral("Photo %1 of %2").arg(path.row + 1).arg(std::max<qsizetype>(pictures.size(), 1)));
    return cell;
}

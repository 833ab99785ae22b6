#pragma once

#include "platform/ui/CollectionView.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {
class ImageView;
}

// The wrap-around of a detail header's photo strip, in one place for the listing and the building
// header. With n ≥ 2 photos the strip holds n + 2 pages: page 0 repeats the last photo, pages
// 1 … n are the photos, page n + 1 repeats the first; it starts on page 1 and, coming to rest on
// either copy, jumps without animation to the photo it repeats. With fewer photos there is no wrap.
namespace PhotoStripPaging {

// The pages for `photos`: last, all, first with two or more; otherwise the main picture alone, or the
// photos as they are (one or none).
QList<QUrl> pages(const QList<QUrl>& photos, const std::optional<QUrl>& mainPicture);
// Whether a strip of `photoCount` photos is wrapped.
inline bool isWrapped(int photoCount)
{
    return photoCount >= 2;
}
// The page the strip starts on: the first real photo.
inline int firstRealPage(int photoCount)
{
    return isWrapped(photoCount) ? 1 : 0;
}
// Where the strip jumps from `page`: page 0 to n, page n + 1 to 1; none for a real page.
std::optional<int> jumpTarget(int page, int photoCount);
// The page the content offset rests on, when it is a whole page: offsets within half a point count
// as equal (a tablet pane's width is fractional). None between pages or without a width.
std::optional<int> restingPage(double offset, double pageWidth);
// The photo a page shows: page 0 the last, page k the photo k − 1; none beyond the photos.
std::optional<int> photoForPage(int page, int photoCount);
// The page that shows photo `photo` when the gallery moves to it: the last photo on page 0, any
// other on its own page.
int pageForPhoto(int photo, int photoCount);
// The page the strip shows: the page it rests on, else (while it moves) the first of the visible
// pages; none when it shows none.
std::optional<int> shownPage(platform::CollectionView* strip);
// The strip laid at `frame` (`resize` first gives its pages their new size), still showing the page it rested on,
// else the first real photo: a strip laid out at another width than it was paged at kept its offset, and stood
// between two photos.
void placeKeepingPage(platform::CollectionView* strip, const QRectF& frame, int photoCount,
    const std::function<void()>& resize = {});

} // namespace PhotoStripPaging

// Serves one picture cell per address of a detail header's photo strip. The owning header keeps the
// strip, its layout and delegate, and sets `pictures`.
class InfoHeaderCollectionViewDataSource : public platform::CollectionViewDataSource
{
public:
    static inline const QString imageCellReuseIdentifier = QStringLiteral("imageReuseIdentifier");

    QList<QUrl> pictures;
    // The image view of the cell configured last (not necessarily the one on screen).
    QPointer<platform::ImageView> mainImageView;
    // The strip that last asked for its count.
    QPointer<platform::CollectionView> collView;

    int numberOfItems(platform::CollectionView* collectionView, int section) override;
    // A picture cell showing "image_placeholder" at once (never a reused cell's old picture), then the
    // picture at the row's address when it arrives.
    platform::CollectionViewCell* cellForItem(
        platform::CollectionView* collectionView, const platform::IndexPath& path) override;
};

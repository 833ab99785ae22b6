// The height a tag list needs, its height changes, and the same computation without a list, for
// owners that size rows before any list exists.
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUI/Extension/UICollectionViewExtension.h"

#include "VeltmoorUtils/Constants.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/AnimationClock.h"

#include <QPointer>

#include <algorithm>
#include <unordered_map>

namespace {

// The list's own height constraint, where its owner lays it out with constraints.
platform::AnchorConstraint* heightConstraint(TagListView* list)
{
    // Accepts only an active height constraint with no second item, meaning a fixed height. One
    // that ties the height to another view is passed over, since its constant would be an offset
    // and not the height.
    for (platform::AnchorConstraint* c : platform::AnchorLayout::constraintsOf(list)) {
        if (c->firstItem() == list && c->firstAttribute() == platform::AnchorConstraint::Attribute::height
            && !c->secondItem() && c->isActive())
            return c;
    }
    return nullptr;
}

// Writes to the constraint when there is one, because a frame set directly would be undone by the
// next constraint layout.
void applyHeight(TagListView* list, double height)
{
    if (platform::AnchorConstraint* c = heightConstraint(list)) {
        c->setConstant(height);
        return;
    }
    // An owner that places the list by its frame gets the new height there.
    QRectF frame = list->frame();
    frame.setHeight(height);
    list->setFrame(frame);
}

} // namespace

// ---- Heights without a list

QList<QSizeF> TagListView::estimateCellSizes(
    const QStringList& tags, const QList<TagViewMode>& modes, const QSizeF& maxTagSize, const QFont& font)
{
    QList<QSizeF> sizes;
    sizes.reserve(tags.size());
    for (qsizetype i = 0; i < tags.size(); ++i) {
        // Only the text is measured here; the mode then decides what its bubble adds around it.
        const double t = textWidth(tags[i], font, maxTagSize);
        // A modes list shorter than the tags measures the rest as plain text.
        const TagViewMode mode = i < modes.size() ? modes[i] : TagViewMode(TagViewMode::none);
        double width = t;
        switch (mode) {
        case TagViewMode::labelOnly:
            width = t + TagView::getLabelOnlyPadding();
            break;
        case TagViewMode::labelAndButton:
            width = t + TagView::getLabelAndButtonPadding();
            break;
        case TagViewMode::image: {
            // For an image bubble the tag's text is the image's name. An image that cannot be
            // found counts with width 0.
            const auto image = UIImage::named(tags[i]);
            width = image ? image->deviceIndependentSize().width() : 0;
            break;
        }
        default:
            break;
        }
        sizes << QSizeF(width, maxTagSize.height());
    }
    return sizes;
}

// Counts rows by filling them from left to right. With a width of 200 and cells of 90, 100 and 60,
// the first leaves 200 - 96 = 104, the second fits and leaves -2, and the third opens row 2.
double TagListView::numberOfRows(double collectionViewWidth, const QList<double>& cellWidths)
{
    double rows = 0;
    double left = collectionViewWidth;
    for (qsizetype i = 0; i < cellWidths.size(); ++i) {
        const double w = cellWidths[i];
        // The first cell opens row 1 even when it is wider than the view, as there is no earlier
        // row to wrap from. A first width of 0 opens none, so the result can be 0;
        // collectionViewHeightForWidth raises that to 1.
        if (i == 0) {
            if (w > 0)
                rows = 1;
        } else if (w > left) {
            rows += 1;
            left = collectionViewWidth;
        }
        // The gap is taken off after each cell, so the next one is compared with the room behind
        // the gap, and a row's last cell needs no gap of its own to fit.
        left -= w + minimumInteritemSpacing;
    }
    return rows;
}

double TagListView::collectionViewHeightForWidth(double width, const QStringList& tags, const QList<TagViewMode>& modes,
    const QSizeF& maxSize, TagListViewMode tagListViewMode, double maxNumOfRows, const QFont& font)
{
    if (tags.isEmpty())
        return 0;
    QList<double> widths;
    // The text was measured within maxSize, but the padding comes on top, so the sum is capped
    // again.
    for (const QSizeF& size : estimateCellSizes(tags, modes, maxSize, font))
        widths << std::min(size.width(), maxSize.width());
    // The item after the tags takes part in the wrapping: 181 points for the search field or 25
    // for the add bubble can open one more row.
    if (tagListViewMode == TagListViewMode::typeAddition)
        widths << textTagCellDefaultSize.width();
    else if (tagListViewMode == TagListViewMode::buttonAddition)
        widths << addTagCellSize.width();
    // The inner max keeps the upper bound from falling below 1, which std::clamp requires. Three
    // counted rows under a limit of 2 give 2 × 25 + 10 = 60 points for cells 25 high.
    const double rows = std::clamp(numberOfRows(width, widths), 1.0, std::max(1.0, maxNumOfRows));
    return maxSize.height() * rows + minimumLineSpacing * (rows - 1);
}

double TagListView::heightForWidth(double width, const QStringList& tags, const QList<TagViewMode>& modes,
    const QSizeF& maxSize, TagListViewMode tagListViewMode)
{
    // Two rows of 25 points come to 60 + 35 + 19 = 114; without tags the header and the bottom
    // padding remain, 54.
    return collectionViewHeightForWidth(width, tags, modes, maxSize, tagListViewMode, 2, UIFont::boldFont(11))
        + headerViewMaxY + bottomPadding;
}

double TagListView::textWidth(const QString& text, const QFont& font, const QSizeF& maxSize)
{
    return UICollectionViewExtension::sizeOfCell(text, font, maxSize).width();
}

QSizeF TagListView::maxCellSize(double width)
{
    return QSizeF(width, defaultCellHeight);
}

// ---- Height of a list

double TagListView::viewHeight()
{
    // The one case in which the result is below defaultHeight.
    if (!dataSource)
        return 0;
    QStringList tags;
    QList<TagViewMode> modes;
    const int count = dataSource->tagListViewNumberOfItems(this, 0);
    for (int row = 0; row < count; ++row) {
        const platform::IndexPath path(0, row);
        // A row without text is left out of both lists, so tags and modes keep matching by index.
        if (const auto text = dataSource->tagListViewTextAt(this, path)) {
            tags << *text;
            modes << dataSource->tagListViewTagViewModeAt(this, path);
        }
    }
    const platform::EdgeInsets inset = m_collectionView->contentInset();
    // Held at 0 for a collection view that is still narrower than its insets, for instance before
    // its first layout.
    const double c = std::max(0.0, m_collectionView->frame().width() - inset.left - inset.right);
    const double bubbles
        = collectionViewHeightForWidth(c, tags, modes, QSizeF(c, defaultCellHeight), m_mode, 2, UIFont::boldFont(11));
    // Header room is counted in every mode: two rows give 60 + 35 = 95. animateViewHeight takes it
    // off again where there is no header.
    return std::max(defaultHeight, bubbles + headerViewMaxY);
}

void TagListView::update(double height)
{
    if (frame().height() != height)
        applyHeight(this, height);
}

void TagListView::adjustHeightAfter(double delay, bool animated)
{
    // The list may be deleted before the delay has passed, so the callback checks a guarded
    // pointer. The delay is in seconds and the clock takes milliseconds.
    QPointer<TagListView> self(this);
    platform::AnimationClock::schedule(
        delay * 1000,
        [self, animated] {
            if (!self)
                return;
            if (animated) {
                // The expanded state is read when the callback runs, so a change made during the
                // delay counts.
                self->animateViewHeight(self->isCollectionViewExpanded);
            } else {
                self->update(self->viewHeight());
                self->layoutIfNeeded();
            }
        },
        this);
}

void TagListView::animateViewHeight(bool isExpanding)
{
    double height = viewHeight();
    // Without the header its height gives way to the plain inset.
    if (m_mode != TagListViewMode::buttonAddition)
        height = height - headerViewMaxY + topAndBottomInset;
    animateView(std::max(height, defaultHeight), isExpanding);
}

// With a height constraint the new constant is set up front and takes effect through the layout
// calls inside the animation. Without one the frame itself changes inside the animation.
void TagListView::animateView(double toHeight, bool isExpanding, platform::AnimationCompletion completion)
{
    platform::AnchorConstraint* constraint = heightConstraint(this);
    if (constraint && frame().height() != toHeight)
        constraint->setConstant(toHeight);
    // Told before the animation starts, so an owner can change its own constraints in the call and
    // have them laid out by the superview's pass in the same animation.
    if (delegate)
        delegate->tagListViewWillAnimateToHeight(this, toHeight, isExpanding);
    QPointer<TagListView> self(this);
    platform::animate(
        VeltmoorUtils::Constants::Animation::duration,
        [self, toHeight, constrained = constraint != nullptr, isExpanding] {
            if (!self)
                return;
            if (!constrained && self->frame().height() != toHeight)
                applyHeight(self, toHeight);
            // The superview goes first because its layout gives the list its new frame; the list
            // then lays out its own content within that.
            if (platform::View* superview = self->superview())
                superview->layoutIfNeeded();
            self->layoutIfNeeded();
            self->updateHeaderSubviews(isExpanding);
        },
        [self, isExpanding, completion = std::move(completion)](bool finished) {
            // The flag changes only at the end, so during the animation isCollectionViewExpanded
            // still holds the earlier state. It is set even if the animation did not finish.
            if (self)
                self->isCollectionViewExpanded = isExpanding;
            // Called even when the list is gone by then, so a caller waiting for the end is still
            // told.
            if (completion)
                completion(finished);
        });
}

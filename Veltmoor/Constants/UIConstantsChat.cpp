/*
 * Works out how tall a message row is by measuring its text at the width the bubble leaves, and
 * how many contact cells fit across the sharing view. Phones reserve no icon space, and the inset,
 * the bottom constraint and the row height each test for that themselves, so a change to the rule
 * must reach all three.
 */
#include "Veltmoor/Constants/UIConstantsChat.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"

#include "VeltmoorUtils/Extension/UIFont.h"

#include "platform/core/TextMeasure.h"

#include <limits>
#include <optional>

namespace UIConstants {

double Chat::Cell::Bubble::EdgeInset()
{
    if (DeviceManager::sharedInstance().iPhone())
        return 12;
    // The icon's column takes 6 + 30 + 6 = 42 points.
    return Icon::LeadingSpace + Icon::Width + Icon::TrailingSpace;
}

double Chat::Cell::BottomConstraintHeight(bool iconHidden)
{
    if (iconHidden || DeviceManager::sharedInstance().iPhone())
        return 4;
    return 4 + Bubble::Icon::Height / 2;
}

double Chat::Cell::Height(const QString& text, bool timeStampHidden, bool iconHidden, double viewWidth)
{
    const double timeStamp = timeStampHidden ? 0 : TimeStamp::Height;
    // An empty message has no bubble, so neither icon nor padding is added.
    if (text.isEmpty())
        return timeStamp;
    const double icon = (iconHidden || DeviceManager::sharedInstance().iPhone()) ? 0 : Bubble::Icon::Height / 2;
    const double top = timeStamp + icon + Bubble::VerticalPadding;
    // A view 400 wide leaves 300 - (12 + 16) = 272 on a phone and 300 - (42 + 16) = 242 on a
    // tablet.
    const double width = viewWidth * WidthProportion - (Bubble::EdgeInset() + Bubble::HorizontalPadding);
    // The face ships with the app; the system font stands in if it ever fails to load. The face is looked up
    // once it has loaded: a thread asks this for every one of its rows.
    static std::optional<QFont> face;
    // Only a found face is kept; after a failed lookup the next call tries again.
    if (!face)
        face = UIFont::named(Constants::Fonts::GloberAdjustedBook, 14);
    const QFont font = face.value_or(UIFont::systemFont(14, QFont::Normal));
    // The unbounded height lets the text wrap onto as many lines as it needs.
    const QRectF rect = platform::TextMeasure::boundingRect(
        text, font, QSizeF(width, std::numeric_limits<double>::max()), platform::UsesLineFragmentOrigin);
    return top + rect.height();
}

// The cast drops the fraction: 812 / 80 gives 10 cells.
const Stored<int> SharingView::CollectionView::MaxCellsPerWidth(
    [] { return static_cast<int>(DeviceManager::sharedInstance().screenHeight() / 80); });

const Stored<double> SharingView::CollectionView::Cell::Width([] {
    const int n = MaxCellsPerWidth;
    const double h = DeviceManager::sharedInstance().screenHeight();
    // Ten cells have nine gaps, so a height of 812 leaves (812 - 40 - 20 - 90) / 10 = 66.2 for
    // each.
    return (h - 2 * SharingView::HorizontalInset - 2 * CollectionView::HorizontalInset - (n - 1) * Interval) / n;
});

const Stored<double> SharingView::CollectionView::Cell::Height([] { return Width + 40; });

} // namespace UIConstants

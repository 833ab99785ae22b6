/*
 * Checks small helpers for views: fitting an image into a frame, building index paths, turning
 * booleans into text, removing views, estimating text size and naming cell classes. The tests
 * share no state and mostly compare results with worked values. Removing views is the exception in
 * needing an order: the views leave their parent at once but are destroyed later, when the
 * deferred deletions are delivered.
 */
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "VeltmoorUtils/Protocol/NibLoadableView.h"
#include "VeltmoorUtils/Protocol/ReusableView.h"

#include "platform/ui/View.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include <limits>

namespace app {
class PhotoCell : public platform::View, public ReusableView, public NibLoadableView
{
};
// Inherits the naming helpers through PhotoCell, yet must be named after itself.
class LargePhotoCell : public PhotoCell
{
};
} // namespace app

TEST(ViewHelpersTest, AspectFittedImageRect)
{
    struct Case
    {
        QSizeF image;
        QRectF frame, rect;
    } cases[] = {
        { { 200, 100 }, { 10, 20, 100, 100 }, { 10, 45, 100, 50 } },
        { { 100, 200 }, { 0, 0, 100, 100 }, { 25, 0, 50, 100 } },
        { { 50, 50 }, { 5, 5, 200, 100 }, { 55, 5, 100, 100 } },
        { { 0, 50 }, { 5, 5, 200, 100 }, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image.width());
        EXPECT_EQ(UIImageView::imageRect(c.image, c.frame), c.rect);
    }
    // The pixels are left unset because the size alone matters; it repeats the first case through
    // the image overload.
    EXPECT_EQ(UIImageView::imageRect(QImage(200, 100, QImage::Format_RGB32), QRectF(10, 20, 100, 100)),
        QRectF(10, 45, 100, 50));
    EXPECT_EQ(UIImageView::imageRect(QImage(), QRectF(10, 20, 100, 100)), QRectF());
}

TEST(ViewHelpersTest, WholeSectionsAndRunsOfPaths)
{
    // A path for a whole section carries notFound as its row.
    EXPECT_EQ(IndexPathExtension::section(4), platform::IndexPath(4, platform::IndexPath::notFound));
    using P = platform::IndexPath;
    // The first two arguments are rows in either order, both included, and the third is the
    // section. The result is ascending, so rows 5 and 2 give 2, 3, 4 and 5.
    EXPECT_EQ(IndexPathExtension::paths(5, 2, 1), (QList<P> { P(1, 2), P(1, 3), P(1, 4), P(1, 5) }));
    EXPECT_EQ(IndexPathExtension::paths(2, 5, 1), IndexPathExtension::paths(5, 2, 1));
    EXPECT_EQ(IndexPathExtension::paths(3, 3, 0), (QList<P> { P(0, 3) }));
    EXPECT_EQ(IndexPathExtension::paths(0, 6, 0).size(), 7);
    const int max = std::numeric_limits<int>::max();
    // A loop that runs while the row is at most max would step past the largest int, so the end of
    // the range needs care.
    EXPECT_EQ(IndexPathExtension::paths(max, max - 1, 0), (QList<P> { P(0, max - 1), P(0, max) })); // no overflow
}

TEST(ViewHelpersTest, BooleansAsTextsAndStates)
{
    EXPECT_TRUE(BoolExtension::fromInteger(-3));
    EXPECT_FALSE(BoolExtension::fromInteger(0));
    EXPECT_TRUE(BoolExtension::fromInteger(std::uint8_t(200)));
    EXPECT_EQ(BoolExtension::amenityState(false), BoolState::no);
    EXPECT_EQ(BoolExtension::amenityState(true), BoolState::yes);
    EXPECT_EQ(BoolExtension::toYesNoString(true), QStringLiteral("Yes"));
    EXPECT_EQ(BoolExtension::toYesNoString(false), QStringLiteral("No"));
    EXPECT_EQ(BoolExtension::toString(true), QStringLiteral("true"));
    EXPECT_EQ(BoolExtension::toString(false), QStringLiteral("false"));
}

TEST(ViewHelpersTest, RemovingAListOfViews)
{
    QList<platform::View*> none;
    UIViewArray::removeFromSuperview(none);
    EXPECT_TRUE(none.isEmpty());

    platform::View parent;
    auto* a = new platform::View(&parent);
    auto* b = new platform::View(&parent);
    QPointer<platform::View> watchA(a), watchB(b);
    QList<platform::View*> views { a, b };
    UIViewArray::removeFromSuperview(views);
    EXPECT_TRUE(views.isEmpty());
    // The list is passed by reference and gives up its storage too, not just its elements.
    EXPECT_EQ(views.capacity(), 0);
    // Checked before the deletions are delivered, which shows that leaving the parent does not
    // wait for them.
    EXPECT_TRUE(parent.findChildren<platform::View*>(Qt::FindDirectChildrenOnly).isEmpty());
    // No event loop runs in this test, so the pending deletions have to be delivered by hand
    // before the guarded pointers can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(watchA.isNull());
    EXPECT_TRUE(watchB.isNull());
}

TEST(ViewHelpersTest, EstimatedTextSizes)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(13.3);
    const QString text = QStringLiteral("A tag with a rather long title that wraps");
    // The last argument is the room available. Exact sizes depend on the installed font, so the
    // results are compared with each other and with the limit of 80.
    const QSizeF wide = CGSize::estimateSize(text, font, QSizeF(1000, 1000));
    const QSizeF narrow = CGSize::estimateSize(text, font, QSizeF(80, 1000));
    EXPECT_GT(wide.width(), narrow.width());
    EXPECT_GT(narrow.height(), wide.height());
    EXPECT_LE(narrow.width(), 80);
}

TEST(ViewHelpersTest, ClassNamesOfViewsAndCells)
{
    EXPECT_EQ(ReusableView::defaultReuseIdentifier<app::PhotoCell>(), QStringLiteral("PhotoCell"));
    // The name follows the template argument, so a derived cell gets its own reuse identifier and
    // not its parent's.
    EXPECT_EQ(ReusableView::defaultReuseIdentifier<app::LargePhotoCell>(), QStringLiteral("LargePhotoCell"));
    EXPECT_EQ(NibLoadableView::nibName<app::PhotoCell>(), QStringLiteral("PhotoCell"));
}

// The results map's marker pictures: the clustered marker pin, the pin annotation view and the
// annotation cluster view, and the sheet gallery/map-markers.png beside the test program with every
// look they have.
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/OrvAnnotationClustering/OrvAnnotationCluster.h"
#include "Veltmoor/Results/MapClusterIconGenerator.h"
#include "Veltmoor/Results/OrvAnnotation.h"
#include "Veltmoor/Results/OrvAnnotationClusterView.h"
#include "Veltmoor/Results/PropertyMapAnnotationView.h"
#include "Veltmoor/Results/PropertyMapClusteredAnnotationView.h"
#include "platform/map/AnnotationSurface.h"
#include "platform/map/MapModel.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "VeltmoorUI/KitTestSupport.h"
#include "support/TestSupport.h"
#include "support/Settle.h"

#include <QDir>
#include <QPainter>

using namespace platform;
using namespace platform::map;

namespace {

// A name the catalogue doesn't hold comes back as a null image, so callers can compare the result
// with a view's image directly.
QImage asset(const char* name)
{
    return UIImage::named(QLatin1String(name)).value_or(QImage());
}

// Adds nothing to the kit fixture; it gives these tests a common suite name.
class MapMarkers : public kittest::KitTest
{
};

// The tier changes between 99 and 100. Frame picture, size and stored count are all checked right
// after setTheCount, but the fill only after a selection call.
TEST_F(MapMarkers, ClusteredPinSizeNumberAndFrameFollowTheCount)
{
    struct Case
    {
        int count;
        bool shown;
        QString text;
        // Kept apart from the count passed in, because a hidden count is stored as 1 whatever was
        // passed.
        int storedCount;
        QSizeF size;
        const char* frame;
        const char* fill;
    };
    // Both heights are 1.69 times the width: 30 gives 50.7 and 50 gives 84.5.
    const Case cases[] = {
        { 99, true, "99", 99, { 30, 50.7 }, "pin_frame_small", "pin_fill_small_unselected" },
        { 100, true, "100", 100, { 50, 84.5 }, "pin_frame_large", "pin_fill_large_unselected" },
        { 1234, true, "1234", 1234, { 50, 84.5 }, "pin_frame_large", "pin_fill_large_unselected" },
        { 0, true, "0", 0, { 30, 50.7 }, "pin_frame_small", "pin_fill_small_unselected" },
        // Hidden: empty, counted as 1, small; the frame still follows the count passed.
        { 150, false, "", 1, { 30, 50.7 }, "pin_frame_large", "pin_fill_small_unselected" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        // The origin is not zero and the size is empty, so the checks below show that setting the
        // count resizes the pin without moving it.
        PropertyMapClusteredAnnotationView pin(QRectF(5, 6, 0, 0));
        pin.setTheCount(c.count, c.shown);
        EXPECT_EQ(pin.titleLabel()->text(), c.text);
        EXPECT_EQ(pin.count(), c.storedCount);
        // Widgets take whole points: 50.7 and 84.5 come out as 51 and 85.
        EXPECT_EQ(pin.frame().topLeft(), QPointF(5, 6));
        // The tolerance covers the rounding to whole points: 51 is 0.3 away from 50.7, and 85 is
        // exactly 0.5 away from 84.5, which EXPECT_NEAR still accepts.
        EXPECT_NEAR(pin.frame().width(), c.size.width(), 0.5);
        EXPECT_NEAR(pin.frame().height(), c.size.height(), 0.5);
        EXPECT_EQ(pin.backgroundImageView()->image(), asset(c.frame));
        EXPECT_TRUE(pin.fillImageView()->image().isNull()) << "no fill before the first selection call";
        pin.showAsNormal();
        // With 150 hidden, the fill is the small one although the frame is the large one, so the
        // two pictures can't be derived from the same number.
        EXPECT_EQ(pin.fillImageView()->image(), asset(c.fill));
    }
}

TEST_F(MapMarkers, ClusteredPinSelectionLookAndBrandFrame)
{
    PropertyMapClusteredAnnotationView pin;
    pin.setTheCount(7);
    // A template image contributes only its shape; the visible colour comes from the tint checked
    // next.
    EXPECT_EQ(pin.backgroundImageView()->renderingMode(), ImageRenderingMode::alwaysTemplate);
    EXPECT_EQ(pin.backgroundImageView()->tintColor(), Constants::Colors::brightGreen());
    EXPECT_EQ(pin.backgroundImageView()->contentMode(), ContentMode::center);
    EXPECT_EQ(pin.fillImageView()->contentMode(), ContentMode::center);

    // Selecting twice must leave the pin selected: the call sets the look and doesn't toggle it.
    pin.showAsSelected();
    pin.showAsSelected();
    EXPECT_TRUE(pin.appearsAsSelected());
    EXPECT_EQ(pin.fillImageView()->image(), asset("pin_fill_small_selected"));
    EXPECT_EQ(pin.titleLabel()->textColor(), QColor(Qt::white));
    pin.showAsNormal();
    EXPECT_EQ(pin.fillImageView()->image(), asset("pin_fill_small_unselected"));
    EXPECT_EQ(pin.titleLabel()->textColor(), QColor(Qt::black));

    // Across 99 the size and frame change at once; the fill waits for the next selection call.
    pin.setTheCount(250);
    // The width is a whole number and can be compared exactly; the height of 84.5 needs the
    // tolerance.
    EXPECT_EQ(pin.frame().width(), 50);
    EXPECT_NEAR(pin.frame().height(), 84.5, 0.5);
    EXPECT_EQ(pin.backgroundImageView()->image(), asset("pin_frame_large"));
    // The pin was last shown as normal with 7, so the small unselected fill stays under the large
    // frame until the next line picks the fill again.
    EXPECT_EQ(pin.fillImageView()->image(), asset("pin_fill_small_unselected"));
    pin.showAsSelected();
    EXPECT_EQ(pin.fillImageView()->image(), asset("pin_fill_large_selected"));

    // The anchors are fractions of the marker's size: on a 50 by 84.5 pin they mean 25 across and
    // about 71.8 down.
    EXPECT_EQ(PropertyMapClusteredAnnotationView::clusterGroundAnchor(), QPointF(0.5, 0.85));
    EXPECT_EQ(PropertyMapClusteredAnnotationView::clusterItemGroundAnchor(), QPointF(0.5, 0.85));

    // A missing fill leaves the fill empty.
    UIImage::setCatalogFolders({ QStringLiteral("/nonexistent") });
    // Created after the catalogue folders are replaced, so none of its pictures can have been
    // found earlier.
    PropertyMapClusteredAnnotationView bare;
    bare.setTheCount(3);
    bare.showAsSelected();
    // A null check is used because asset() would find nothing here either. For the same reason
    // this part comes after the picture comparisons.
    EXPECT_TRUE(bare.fillImageView()->image().isNull());
}

TEST_F(MapMarkers, PinAnnotationViewAndRecentering)
{
    // Of everything checked in this loop, the flag changes only how the two pictures are scaled;
    // texts, colours and sizes are the same for both values.
    for (bool forGMS : { false, true }) {
        PropertyMapAnnotationView pin(std::make_shared<OrvAnnotation>(), QStringLiteral("Pin"), forGMS);
        EXPECT_EQ(pin.frame().size(), QSizeF(30, 30));
        EXPECT_EQ(pin.titleLabel()->text(), QStringLiteral("0"));
        EXPECT_EQ(pin.backgroundImageView()->image(), asset("pin_frame_small"));
        EXPECT_EQ(pin.backgroundImageView()->tintColor(), Constants::Colors::brightGreen());
        // Unlike the clustered pin, this one has its unselected fill from construction, before any
        // selection call.
        EXPECT_EQ(pin.fillImageView()->image(), asset("pin_fill_small_unselected"));
        const ContentMode mode = forGMS ? ContentMode::scaleAspectFit : ContentMode::center;
        EXPECT_EQ(pin.backgroundImageView()->contentMode(), mode);
        EXPECT_EQ(pin.fillImageView()->contentMode(), mode);
        EXPECT_EQ(pin.backgroundImageView()->frame(), QRectF(0, 0, 30, 30));
        // Outline, fill, text from bottom to top.
        EXPECT_EQ(pin.children().indexOf(pin.titleLabel()), pin.children().size() - 1);
        // Qt paints siblings in child order, so a lower index lies underneath. With the title
        // last, a swap here would hide the outline's overlap behind the wrong picture.
        EXPECT_LT(pin.children().indexOf(pin.backgroundImageView()), pin.children().indexOf(pin.fillImageView()));

        // Passing false empties the label even though a text is given; the call after it shows
        // that the second argument defaults to showing the text.
        pin.setTheText(QStringLiteral("12"), false);
        EXPECT_TRUE(pin.titleLabel()->text().isEmpty());
        pin.setTheText(QStringLiteral("12"));
        EXPECT_EQ(pin.titleLabel()->text(), QStringLiteral("12"));
        pin.showAsSelected();
        EXPECT_EQ(pin.fillImageView()->image(), asset("pin_fill_small_selected"));
        EXPECT_EQ(pin.titleLabel()->textColor(), QColor(Qt::white));
        pin.showAsNormal();
        EXPECT_EQ(pin.fillImageView()->image(), asset("pin_fill_small_unselected"));
        EXPECT_EQ(pin.titleLabel()->textColor(), QColor(Qt::black));
    }

    MapModel map;
    // The zoom that fits a region depends on the size of the view, so the size is set before the
    // surface recentres. The width of 390 is the narrower side.
    map.setViewSize(QSizeF(390, 844));
    AnnotationSurface surface(&map);
    const Coordinate point { 40.7237558, -74.0026127 };
    recenterMapAroundPoint(surface, point);
    EXPECT_TRUE(map.isMoving()) << "animated";
    // Runs 50 ms past the animation's length, so that the camera is at rest before the visible
    // region is read.
    advance(MapModel::animationDurationMs + 50);
    EXPECT_FALSE(map.isMoving());
    const CoordinateBounds shown = map.projection().visibleRegion().bounds();
    // The square's middle on the map, a little north of its middle in degrees.
    EXPECT_LT(distanceBetween(map.camera().target, point), 100);
    // North, east, south and west in turn. 24.9 km lies just inside the 25 km that a 50 km wide
    // region reaches from its middle.
    for (double bearing : { 0.0, 90.0, 180.0, 270.0 })
        EXPECT_TRUE(shown.contains(coordinateAtDistance(point, 24900, bearing))) << bearing;
    // Not much more than that: the narrower side holds about 50 km.
    EXPECT_FALSE(shown.contains(coordinateAtDistance(point, 40000, 90)));
}

// The annotations are blank, since the view's tier and label follow from their number alone.
std::shared_ptr<OrvAnnotationCluster> clusterOf(int count)
{
    auto cluster = std::make_shared<OrvAnnotationCluster>();
    for (int i = 0; i < count; ++i)
        cluster->annotations.append(std::make_shared<OrvAnnotation>());
    return cluster;
}

// Font size, picture and border width change together: up to 5, from 6 to 15, and from 16 on.
TEST_F(MapMarkers, AnnotationClusterViewTiersCountAndBorder)
{
    struct Case
    {
        int count;
        double fontSize;
        const char* image;
        double border;
    };
    // The counts sit on both sides of each tier edge, 5 and 6, then 15 and 16; 1234 shows that a
    // large count is written out in full.
    const Case cases[] = { { 5, 12, "clusterSmall", 3 }, { 6, 13, "clusterMedium", 4 }, { 15, 13, "clusterMedium", 4 },
        { 16, 14, "clusterLarge", 5 }, { 1234, 14, "clusterLarge", 5 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        OrvAnnotationClusterView view(clusterOf(c.count), QStringLiteral("cluster"));
        // Layout is run by hand before the radius and label frame are read, as both are compared
        // with the view's own size.
        view.layoutIfNeeded();
        EXPECT_EQ(view.count(), c.count);
        EXPECT_EQ(view.fontSize(), c.fontSize);
        EXPECT_EQ(view.imageName(), QLatin1String(c.image));
        EXPECT_EQ(view.clusterBorderWidth(), c.border);
        // The line before reads the width chosen for the tier; this one reads the width the view
        // really draws.
        EXPECT_EQ(view.borderWidth(), c.border);
        EXPECT_EQ(view.countLabel()->text(), QString::number(c.count));
        EXPECT_EQ(view.image(), asset(c.image));
        // Half the width as radius turns a square view into a circle.
        EXPECT_EQ(view.cornerRadius(), view.frame().width() / 2);
        EXPECT_EQ(view.borderColor(), Constants::Colors::brightGreen());
        EXPECT_EQ(view.countLabel()->frame(), view.bounds());
        EXPECT_TRUE(view.countLabel()->adjustsFontSizeToFitWidth());
        // The number may shrink to half its size to fit, so the large tier's 14 can go down to 7.
        EXPECT_EQ(view.countLabel()->minimumScaleFactor(), 0.5);
    }

    // Not a cluster: 0 in the small tier. setTheText leaves the count.
    OrvAnnotationClusterView plain(std::make_shared<OrvAnnotation>(), {});
    EXPECT_EQ(plain.count(), 0);
    EXPECT_EQ(plain.imageName(), QStringLiteral("clusterSmall"));
    EXPECT_EQ(plain.countLabel()->text(), QStringLiteral("0"));
    plain.setTheText(QStringLiteral("many"));
    EXPECT_EQ(plain.count(), 0);
    EXPECT_EQ(plain.countLabel()->text(), QStringLiteral("many"));

    // Without its picture the view keeps its 40 × 40 and draws its round border.
    UIImage::setCatalogFolders({ QStringLiteral("/nonexistent") });
    OrvAnnotationClusterView bare(clusterOf(8), {});
    bare.setFrame(QRectF(0, 0, 40, 40));
    bare.layoutIfNeeded();
    EXPECT_TRUE(bare.image().isNull());
    // Half of 40. The border of 4 below comes from the middle tier, where 8 annotations fall.
    EXPECT_EQ(bare.cornerRadius(), 20);
    EXPECT_EQ(bare.borderWidth(), 4);
}

// --- Gallery

struct Entry
{
    QString caption;
    QImage picture;
};

// Polishes and lays out the widget before grabbing it, because nothing here shows it on screen.
// Only a View has layoutIfNeeded, so other widgets skip that step.
QImage pictureOf(QWidget& view)
{
    view.ensurePolished();
    if (auto* v = qobject_cast<View*>(&view))
        v->layoutIfNeeded();
    for (int i = 0; i < 2; ++i)
        testsupport::settle();
    return view.grab().toImage();
}

// Rows of pictures with their captions, on the map's land colour so the white fills show.
void saveSheet(const QString& name, const QList<QList<Entry>>& rows)
{
    // Measures are in points, not pixels.
    constexpr int gap = 16;
    constexpr int caption = 16;
    constexpr double width = 520;
    // Rows are measured in a first pass because the page's height must be known before the image
    // can be created and painted.
    QList<int> heights;
    int height = gap;
    for (const auto& row : rows) {
        int tallest = 0;
        for (const Entry& entry : row)
            tallest = std::max(tallest, int(std::ceil(entry.picture.deviceIndependentSize().height())));
        heights << tallest;
        // A row 85 tall takes 85 + 16 + 16 = 117; with the gap at the top, a sheet of that one row
        // is 133 high.
        height += tallest + caption + gap;
    }
    // Twice the pixels with a device pixel ratio of 2: the 520 point width is 1040 pixels, while
    // all drawing below stays in points.
    QImage page(QSize(int(width), height) * 2, QImage::Format_ARGB32_Premultiplied);
    page.setDevicePixelRatio(2);
    page.fill(QColor(0xeb, 0xe7, 0xdf));
    QPainter painter(&page);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    int y = gap;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        // Each row divides the width by its own number of entries: five entries get 104 each.
        const double column = width / double(rows[r].size());
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const Entry& entry = rows[r][c];
            const QSizeF size = entry.picture.deviceIndependentSize();
            // Centres the picture in its column: one 30 wide in a column of 104 starts 37 in.
            const double x = column * double(c) + (column - size.width()) / 2;
            // Pictures stand on a common bottom line: in a row 85 high, one 51 high starts 34
            // lower, and its caption stays level with the others.
            painter.drawImage(QRectF(QPointF(x, y + heights[r] - size.height()), size), entry.picture);
            painter.setPen(QColor(0x50, 0x50, 0x50));
            painter.drawText(
                QRectF(column * double(c), y + heights[r] + 2, column, caption), Qt::AlignCenter, entry.caption);
        }
        y += heights[r] + caption + gap;
    }
    // The painter must let go of the image before it is saved.
    painter.end();
    const QString folder = testsupport::galleryFolder();
    // ASSERT leaves only this function, which is why it returns void; the calling test is still
    // marked as failed.
    ASSERT_TRUE(page.save(folder + name)) << qPrintable(folder + name);
}

TEST_F(MapMarkers, Gallery)
{
    QList<Entry> normal;
    QList<Entry> selected;
    for (int count : { 1, 99, 100, 1234 }) {
        for (bool select : { false, true }) {
            PropertyMapClusteredAnnotationView pin;
            pin.setTheCount(count);
            // The normal look needs its call as well, since the fill stays empty until one of the
            // two is made.
            select ? pin.showAsSelected() : pin.showAsNormal();
            (select ? selected : normal) << Entry { QString::number(count) + (select ? u" selected"_qs : QString()),
                pictureOf(pin) };
        }
    }
    PropertyMapClusteredAnnotationView hidden;
    hidden.setTheCount(12, false);
    hidden.showAsNormal();
    normal << Entry { QStringLiteral("count hidden"), pictureOf(hidden) };

    QList<Entry> icons;
    MapClusterIconGenerator generator;
    // The generator returns finished images, so these need no widget and no grabbing.
    for (quint64 count : { 7, 250, 1234 })
        icons << Entry { QStringLiteral("cluster image %1").arg(count), generator.iconForSize(count) };

    QList<Entry> annotations;
    // One count from each of the three tiers.
    for (int count : { 3, 10, 20 }) {
        OrvAnnotationClusterView view(clusterOf(count), {});
        annotations << Entry { QStringLiteral("annotation cluster %1").arg(count), pictureOf(view) };
    }
    PropertyMapAnnotationView pin(std::make_shared<OrvAnnotation>(), QStringLiteral("Pin"));
    pin.setTheText({}, false);
    pin.showAsSelected();
    annotations << Entry { QStringLiteral("pin annotation"), pictureOf(pin) };

    saveSheet(QStringLiteral("map-markers.png"), { normal, selected, icons, annotations });
}

} // namespace

// Renders the list views on a phone screen to PNG files for a look by eye; they land in gallery/ beside the
// test program.
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"
#include "support/Gallery.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QLabel>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Cells lay out their content on the event loop after they are sized: shown first, then settled and saved.
void save(QWidget* widget, const QString& name)
{
    widget->show();
    testsupport::saveToGallery(widget, name);
}

// Switches the current device to the phone profile as a side effect, so the tests call it before
// they build a view.
QSizeF phoneSize()
{
    Device::configure(DeviceProfile::phone());
    return Device::current().profile().portraitSize;
}

// A cell with one centred label.
class LabelCell : public CollectionViewCell
{
public:
    LabelCell()
    {
        label = new QLabel(contentView());
        label->setAlignment(Qt::AlignCenter);
    }
    QLabel* label;

protected:
    // The base class lays out first; the label then fills the content view's rect as it stands
    // after that pass, and follows it each time the cell is laid out again.
    void layoutSubviews() override
    {
        CollectionViewCell::layoutSubviews();
        label->setGeometry(contentView()->rect());
    }
};

struct Rows : TableViewDataSource
{
    // The same count for whatever section is asked about. Cells are made on request, so the number
    // costs nothing by itself.
    int numberOfRows(TableView*, int) override { return 10000; }
    TableViewCell* cellForRow(TableView* t, const IndexPath& p) override
    {
        // The identifier must be the one the test registered. A dequeued cell may have shown
        // another row, so both texts and the accessory are set on each call.
        auto* cell = t->dequeueReusableCell("row", p);
        cell->textLabel()->setText(QStringLiteral("Listing %1").arg(p.row + 1));
        // Areas run from 40 to 99 and then repeat: row 59 gives 99, row 60 gives 40 again.
        cell->detailTextLabel()->setText(QStringLiteral("%1 m²").arg(40 + p.row % 60));
        cell->setAccessoryType(TableViewCell::AccessoryType::disclosureIndicator);
        return cell;
    }
};

// Labelled items with fixed colours; chips size themselves to their text.
struct Items : CollectionViewDataSource, CollectionViewDelegate
{
    QStringList titles;
    bool chips = false;
    QList<QColor> colours { QColor(0x4A, 0x90, 0xD9), QColor(0x50, 0xB3, 0x8E), QColor(0xE8, 0x9F, 0x3C),
        QColor(0xC8, 0x5A, 0x8C), QColor(0x7B, 0x6C, 0xD9) };
    QSizeF pageSize;

    int numberOfItems(CollectionView*, int) override { return int(titles.size()); }
    CollectionViewCell* cellForItem(CollectionView* cv, const IndexPath& p) override
    {
        // The cast is unchecked: "item" has to be registered with LabelCell, as collection() and
        // the strip test do.
        auto* cell = static_cast<LabelCell*>(cv->dequeueReusableCell("item", p));
        cell->label->setText(titles[p.row]);
        // The flag is set before the collection is built and each test has its own Items, so a
        // cell never goes from one look to the other. That is why the filled look sets no border.
        if (chips) {
            cell->setBackgroundColor(QColor(0xEE, 0xF3, 0xFA));
            cell->setBorderColor(QColor(0x4A, 0x90, 0xD9));
            cell->setBorderWidth(1);
            cell->setCornerRadius(16);
            cell->label->setStyleSheet(QStringLiteral("color: #2C5F99;"));
        } else {
            // The five colours repeat along the items: item 5 has the colour of item 0.
            cell->setBackgroundColor(colours[p.row % colours.size()]);
            cell->setCornerRadius(12);
            cell->label->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
        }
        return cell;
    }
    std::optional<QSizeF> sizeForItem(CollectionView*, CollectionViewLayout*, const IndexPath& p) override
    {
        // No size of its own for this item: the grid and the strip give theirs through setItemSize
        // on the layout.
        if (!chips)
            return std::nullopt;
        // The text's width is rounded up, so a fraction never cuts the last letter, and 28 is
        // added, 14 on each side of the centred label: a text 51.3 wide gives a chip of 80. The
        // height of 32 is twice the chip's corner radius of 16, which makes the ends half circles.
        return QSizeF(std::ceil(QFontMetricsF(QFont()).horizontalAdvance(titles[p.row])) + 28, 32);
    }
};

// The view is given the address of items as data source and delegate, so items must outlive it;
// the callers declare it before the view. The cell class is registered before reloadData, since
// loading asks for cells by that name.
std::unique_ptr<CollectionView> collection(
    const QSizeF& screen, std::unique_ptr<CollectionViewFlowLayout> layout, Items& items)
{
    auto cv = std::make_unique<CollectionView>(QRectF(QPointF(0, 0), screen), std::move(layout));
    cv->setBackgroundColor(QColor(0xF7, 0xF7, 0xF9));
    cv->registerCellClass<LabelCell>("item");
    cv->setDataSource(&items);
    cv->setDelegate(&items);
    cv->reloadData();
    return cv;
}

} // namespace

TEST(ListsGallery, TenThousandRowTable)
{
    const QSizeF screen = phoneSize();
    Rows rows;
    TableView table(QRectF(QPointF(0, 0), screen));
    table.registerCellClass<TableViewCell>("row");
    table.setDataSource(&rows);
    table.reloadData();
    // With rows 44 high this puts row 5000, "Listing 5001", at the top, far from the rows loaded
    // first.
    table.setContentOffset(QPointF(0, 44 * 5000));
    EXPECT_EQ(table.numberOfRows(0), 10000);
    // The bound is twice the rows that fit, with two to spare for partly shown ones. A screen 800
    // high would give int(20.18) = 20, so 40 widgets at most for 10000 rows.
    EXPECT_LE(table.cellWidgetCount(), 2 * int(screen.height() / 44 + 2));
    save(&table, "lists-table-phone.png");
}

TEST(ListsGallery, Grid)
{
    const QSizeF screen = phoneSize();
    Items items;
    for (int i = 0; i < 60; ++i)
        items.titles << QStringLiteral("Home %1").arg(i + 1);
    auto layout = std::make_unique<CollectionViewFlowLayout>();
    layout->setItemSize(QSizeF(112, 112));
    layout->setMinimumInteritemSpacing(8);
    layout->setMinimumLineSpacing(12);
    layout->setSectionInset({ 16, 16, 16, 16 });
    auto cv = collection(screen, std::move(layout), items);
    // Three items of 112 with two gaps of 8 and the insets need 384. The spacing is a minimum:
    // what the screen has beyond that goes into the gaps, so the third item ends at the right
    // inset.
    EXPECT_EQ(cv->layoutAttributesForItem(IndexPath(0, 2))->frame.right(), screen.width() - 16);
    save(cv.get(), "lists-grid-phone.png");
}

TEST(ListsGallery, HorizontalPagingStrip)
{
    const QSizeF screen = phoneSize();
    View root(QRectF(QPointF(0, 0), screen));
    root.setBackgroundColor(QColor(0xF7, 0xF7, 0xF9));
    Items items;
    for (int i = 0; i < 5; ++i)
        items.titles << QStringLiteral("Photo %1 of 5").arg(i + 1);
    auto layout = std::make_unique<CollectionViewFlowLayout>();
    layout->setScrollDirection(CollectionViewFlowLayout::ScrollDirection::horizontal);
    // When scrolling sideways, the line spacing is the gap between photos. The item is as high as
    // the strip, so a column holds one. For a screen of width W the content is 5 * (W - 32) + 4 *
    // 32 + 2 * 16 = 5 * W, and photo i starts at i * W + 16, centred on its page.
    layout->setItemSize(QSizeF(screen.width() - 32, 240));
    layout->setMinimumLineSpacing(32);
    layout->setMinimumInteritemSpacing(0);
    layout->setSectionInset({ 0, 16, 0, 16 });
    auto* strip = new CollectionView(QRectF(0, 100, screen.width(), 240), std::move(layout), &root);
    strip->setBackgroundColor(QColor(0xF7, 0xF7, 0xF9));
    strip->registerCellClass<LabelCell>("item");
    strip->setDataSource(&items);
    strip->setDelegate(&items);
    strip->setPagingEnabled(true);
    strip->setPagingWrapsAround(true);
    strip->reloadData();
    // Each page is one photo plus the gap: the screen width.
    EXPECT_EQ(strip->contentSize().width(), 5 * screen.width());
    strip->setContentOffset(QPointF(screen.width(), 0));
    // value(0) gives a default index path when nothing is visible, so an empty list fails the
    // comparison instead of reading out of range.
    EXPECT_EQ(strip->indexPathsForVisibleItems().value(0), IndexPath(0, 1));
    save(&root, "lists-strip-phone.png");
}

TEST(ListsGallery, LeftAlignedChips)
{
    const QSizeF screen = phoneSize();
    Items items;
    items.chips = true;
    items.titles = { "Balcony", "Parking", "Pet friendly", "Elevator", "Near station", "Furnished", "Garden",
        "Auto-lock", "Walk-in closet", "Floor heating", "Bath dryer", "Delivery box", "South facing", "Corner unit",
        "Storage", "New build", "Bicycle parking", "Fibre internet" };
    auto layout = std::make_unique<CollectionViewFlowLayout>();
    // Leading alignment packs a line from the left inset with the gaps as given, so what is left
    // over stays at the right end.
    layout->setLineAlignment(CollectionViewFlowLayout::LineAlignment::leading);
    layout->setMinimumInteritemSpacing(8);
    layout->setMinimumLineSpacing(10);
    layout->setSectionInset({ 16, 16, 16, 16 });
    auto cv = collection(screen, std::move(layout), items);
    EXPECT_EQ(cv->layoutAttributesForItem(IndexPath(0, 0))->frame.left(), 16);
    save(cv.get(), "lists-chips-phone.png");
}

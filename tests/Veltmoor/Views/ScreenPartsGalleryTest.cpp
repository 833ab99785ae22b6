// The screen parts as they look, on a phone's and a tablet's width: gallery/<name>-phone.png and
// gallery/<name>-tablet.png beside the test program.
#include "Veltmoor/Views/ButtonSelectionView.h"
#include "Veltmoor/Views/Cells/ImageLoaderCollectionViewCell.h"
#include "Veltmoor/Views/Cells/ShowMoreTableViewCell.h"
#include "Veltmoor/Views/Cells/TextCell.h"
#include "Veltmoor/Views/CollapsibleHeader.h"
#include "Veltmoor/Views/ColorPickerView.h"
#include "Veltmoor/Views/FlowLayout/LastRowCenteredLayout.h"
#include "Veltmoor/Views/FooterView.h"
#include "Veltmoor/Views/Label/DotLabelView.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"
#include "Veltmoor/Views/Misc/BorderedView.h"
#include "Veltmoor/Views/Misc/ButtonPanel.h"
#include "Veltmoor/Views/Misc/Dimmable.h"
#include "Veltmoor/Views/Misc/UIStackViewSeparator.h"
#include "Veltmoor/Views/ScreenPartsRegistry.h"
#include "Veltmoor/Views/TitleView.h"
#include "Veltmoor/Views/VeltmoorTextField.h"
#include "Veltmoor/Views/VeltmoorTextView.h"
#include "Veltmoor/Views/WenTagsControl.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/StackView.h"

#include "VeltmoorUI/KitTestSupport.h"

#include "support/Settle.h"

#include <QLinearGradient>

using namespace platform;

namespace {

// Draws the screen parts into captioned gallery pictures, one set for a phone profile and one for
// a tablet. Each test loops over devices(), configures the shared Device before building a view,
// collects pairs of caption and widget, shows and settles them, and then hands the list to
// kittest::saveGallery with the device name and width. The fixture owns the outermost views and
// the data sources until the test ends, while subviews belong to the view they were added to. The
// test bodies make no checks of their own; the saved pictures are their result.
struct DeviceCase
{
    QString name;
    DeviceProfile profile;
};

// The name goes on to saveGallery, where it tells the phone picture of a gallery from the tablet
// one, so names must stay distinct.
QList<DeviceCase> devices()
{
    return { { QStringLiteral("phone"), DeviceProfile::phone() }, { QStringLiteral("tablet"), DeviceProfile::tablet() } };
}

// A stand-in photo: a sky-to-street gradient with a block of windows.
QImage photo(int seed, QSize size = QSize(160, 120))
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    // The remainder keeps the hue in the 0 to 359 that fromHsv takes, whatever non-negative seed
    // comes in: seed 0 gives 200 and seed 5 gives 385, which wraps to 25. The same seed gives the
    // same picture, so galleries stay comparable between runs.
    sky.setColorAt(0, QColor::fromHsv((200 + seed * 37) % 360, 90, 235));
    sky.setColorAt(1, QColor::fromHsv((30 + seed * 53) % 360, 60, 120));
    p.fillRect(image.rect(), sky);
    // The product is taken before the remainder, so red steps through 70, 90, 110 and 130 and
    // starts again at every fourth seed.
    p.setBrush(QColor(70 + seed * 20 % 80, 70, 80));
    p.setPen(Qt::NoPen);
    const QRectF block(size.width() * 0.2, size.height() * 0.3, size.width() * 0.6, size.height() * 0.7);
    p.drawRect(block);
    p.setBrush(QColor(250, 230, 160));
    // Windows are placed by fractions of the block, so they scale with the image. At 160 × 120 the
    // block is 96 × 84 from (32, 36), the columns are 24 apart and a window is 12 wide; the last
    // column runs from 110 to 122, inside the block's right edge at 128.
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(block.x() + 6 + col * block.width() / 4, block.y() + 6 + row * block.height() / 5,
                block.width() / 8, block.height() / 10));
    return image;
}

// The fixture behind every gallery test. It sets up the kit, and keeps alive what the tests build
// until the pictures are saved.
class Gallery : public kittest::KitTest
{
protected:
    // The base set-up runs first. The instant clock and the view registration are in place before
    // a test body makes a view or asks NibRegistry for one by name.
    void SetUp() override
    {
        kittest::KitTest::SetUp();
        AnimationClock::setMode(AnimationClock::Mode::instant);
        ScreenPartsRegistry::registerViews();
    }
    // More than a getter: it also makes this device the configured one. The tests call it at the
    // top of each pass, so that views are built under the profile they are drawn for.
    double widthOf(const DeviceCase& device)
    {
        Device::configure(device.profile);
        return device.profile.portraitSize.width();
    }
    // Takes ownership and hands the same pointer back, so a view can be made and kept in one
    // expression. Only for views with no parent: a subview is deleted by its parent widget, and
    // owning it here as well could delete it twice.
    template<class T> T* own(T* view)
    {
        m_owned.emplace_back(view);
        return view;
    }
    // A plain background of a given size, already owned by the fixture. Callers add their parts to
    // it, and those parts then need no own() call.
    View* panel(double width, double height, const QColor& color = Qt::white)
    {
        auto* view = own(new View(QRectF(0, 0, width, height)));
        view->setBackgroundColor(color);
        return view;
    }
    // Declared before m_owned on purpose of order: members are destroyed in reverse, so the views
    // go first and a collection view never outlives the data source it points to. Swapping the two
    // lines would break that.
    std::vector<std::unique_ptr<CollectionViewDataSource>> m_sources;
    std::vector<std::unique_ptr<QWidget>> m_owned;
};

// A results screen: rows of a picture, an address and a price.
View* resultsScreen(const QSizeF& size)
{
    // Returned without an owner, so the caller must take it, as DimOverlays does with own(). The
    // rows and their contents hang below it and go with it.
    auto* screen = new View(QRectF(QPointF(0, 0), size));
    screen->setBackgroundColor(Qt::white);
    const double rowHeight = 96;
    // Rows are added while their top edge is still above the bottom of the screen, so the last one
    // may reach past it. At a height of 800 the ninth row starts at 768 and only 32 of its 96
    // points are in sight.
    for (int i = 0; i * rowHeight < size.height(); ++i) {
        auto* row = new View(QRectF(0, i * rowHeight, size.width(), rowHeight));
        screen->addSubview(row);
        auto* picture = new ImageView(photo(i));
        // The photo is 160 × 120 and the frame 120 × 80, so filling scales it to 120 × 90. The 10
        // points too many in height are cut off by the clipping set next; without it they would
        // spill over the row.
        picture->setContentMode(ContentMode::scaleAspectFill);
        picture->setClipsToBounds(true);
        picture->setFrame(QRectF(12, 8, 120, 80));
        row->addSubview(picture);
        auto* address = new Label(QStringLiteral("%1 West %2th Street").arg(100 + i * 17).arg(12 + i));
        address->setFont(UIFont::regularFont(15));
        // Text starts 12 points right of the picture, which ends at 132. Taking 156 off the width
        // leaves the same 12 points free at the right edge.
        address->setFrame(QRectF(144, 18, size.width() - 156, 22));
        row->addSubview(address);
        auto* price = new Label(QStringLiteral("$%1,250,000").arg(1 + i % 4));
        price->setFont(UIFont::semiBoldFont(15));
        price->setTextColor(UIColor::tradewindLight());
        price->setFrame(QRectF(144, 46, size.width() - 156, 22));
        row->addSubview(price);
        auto* line = new View(QRectF(12, rowHeight - 1, size.width() - 24, 1));
        line->setBackgroundColor(QColor(225, 225, 225));
        row->addSubview(line);
    }
    return screen;
}

// The least a Dimmable needs: a view to dim and a stored flag. It does not own root, and isDim()
// reports only what setIsDim() last stored, so the test has to keep the flag true to the picture.
struct Overlay : Dimmable
{
    View* root = nullptr;
    bool dimmed = false;
    double dimSpeed() const override { return 0.5; }
    double dimLevel() const override { return 0.5; }
    View* view() override { return root; }
    bool isDim() const override { return dimmed; }
    void setIsDim(bool d) override { dimmed = d; }
};

// Saves two pictures per device, one for each value of reduceTransparency, each over a newly built
// results screen so that no layer is left from the pass before.
TEST_F(Gallery, DimOverlays)
{
    for (const DeviceCase& device : devices()) {
        for (bool plain : { false, true }) {
            // A copy, because the loop's device is const and the setting differs between the two
            // passes. It must be configured before the overlay is made, as dim() gets no profile
            // of its own.
            DeviceProfile profile = device.profile;
            profile.reduceTransparency = plain;
            Device::configure(profile);
            View* screen = own(resultsScreen(profile.portraitSize));
            // The screen is shown and laid out before dimming, so the overlay goes onto a view
            // that already has its final size. The second settle below then takes in the layer
            // itself.
            screen->show();
            testsupport::settle({ .layout = screen });
            Overlay overlay;
            overlay.root = screen;
            overlay.dim(Direction::in, Qt::black, overlay.dimLevel(), overlay.dimSpeed());
            overlay.setIsDim(true);
            testsupport::settle({ .layout = screen });
            kittest::saveGallery(plain ? QStringLiteral("dim-overlay-plain") : QStringLiteral("dim-overlay-blur"),
                device.name, { { plain ? QStringLiteral("Reduce Transparency: a plain layer at 0.5")
                                       : QStringLiteral("A dark blur at 0.5 over the results"),
                                   screen } },
                profile.portraitSize.width());
        }
    }
    // The device configuration is shared beyond this test. The last pass leaves the tablet with
    // reduced transparency on, so the plain phone profile is put back here.
    Device::configure(DeviceProfile::phone());
}

struct NoSections : CollapsibleHeaderDelegate
{
    bool isAnimating() const override { return false; }
    void setIsAnimating(bool) override { }
    void collapse(int) override { }
    void unCollapse(int) override { }
};

TEST_F(Gallery, DetailParts)
{
    for (const DeviceCase& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> rows;

        auto* folded = own(new CollapsibleHeader(QRectF(0, 0, width, UIConstants::TableViewHeaderHeight)));
        folded->setTitle(QStringLiteral("About"));
        folded->setupViews(false);
        rows.append({ QStringLiteral("Collapsible header, folded"), folded });
        auto* open = own(new CollapsibleHeader(QRectF(0, 0, width, UIConstants::TableViewHeaderHeight)));
        open->setTitle(QStringLiteral("Features & Amenities"));
        open->setupViews(true);
        // rotateCaret() takes no argument, so the state is set before the call.
        open->buttonState = ButtonState::up;
        open->rotateCaret();
        rows.append({ QStringLiteral("Collapsible header, open"), open });

        // The strip has no captions here, so a label plays the segments beneath it. The strip is
        // added after the label and therefore lies above it.
        for (bool right : { false, true }) {
            View* holder = panel(width, 44);
            auto* segments = new Label(QStringLiteral("DETAILS                    TEASERS"));
            segments->setTextAlignment(TextAlignment::Center);
            segments->setFont(UIFont::regularFont(13));
            holder->addSubview(segments);
            segments->setFrame(QRectF(0, 0, width, 40));
            ButtonSelectionView* strip = ButtonSelectionView::instanceFromNib();
            holder->addSubview(strip);
            strip->setFrame(QRectF(0, 0, width, 44));
            // The strip gets its frame and layout before a side is chosen, so the selection is
            // made at the full device width.
            strip->layoutIfNeeded();
            right ? strip->showRightSelection(false) : strip->showLeftSelection(false);
            testsupport::settle();
            rows.append({ right ? QStringLiteral("Selection strip, right") : QStringLiteral("Selection strip, left"),
                holder });
        }

        // One cell class with two faces, so a fresh cell is made for each instead of switching one
        // over. Both widgets have to exist together when the gallery is saved.
        for (bool more : { true, false }) {
            auto* cell = own(NibRegistry::shared().make<ShowMoreTableViewCell>(QStringLiteral("ShowMoreTableViewCell")));
            cell->setFrame(QRectF(0, 0, width, 60));
            cell->setBackgroundColor(Qt::white);
            more ? cell->showMoreCell() : cell->showLabelCell(QStringLiteral("NO MATCH"));
            rows.append({ more ? QStringLiteral("Show-more cell, more row") : QStringLiteral("Show-more cell, message row"),
                cell });
        }

        auto* text = own(new TextCell);
        text->setFrame(QRectF(0, 0, width, 50));
        text->setBackgroundColor(Qt::white);
        text->titleLabel()->setText(QStringLiteral("Common charges"));
        text->infoLabel()->setText(QStringLiteral("$1,840 / month"));
        rows.append({ QStringLiteral("Text cell"), text });

        View* prices = panel(width, 70);
        auto* stack = new StackView;
        // Three equal columns with two 1-point gaps: at a width of 392 each column is (392 − 2) /
        // 3 = 130 wide.
        stack->setDistribution(StackView::Distribution::fillEqually);
        stack->setSpacing(1);
        prices->addSubview(stack);
        stack->setFrame(QRectF(0, 0, width, 70));
        // The first entry spells out std::pair because the list's element type is deduced from it;
        // bare braces alone would not compile. The other two entries are converted to that type.
        for (const auto& [value, caption] : { std::pair { "$2,450,000", "PRICE" }, { "$1,210", "PER FT²" },
                 { "$3,600", "TAXES" } }) {
            // Both texts go through fromUtf8 because a caption holds the non-ASCII ². The line
            // break between value and caption needs the two lines allowed below.
            auto* item = new Label(QStringLiteral("%1\n%2").arg(QString::fromUtf8(value), QString::fromUtf8(caption)));
            item->setNumberOfLines(2);
            item->setTextAlignment(TextAlignment::Center);
            item->setFont(UIFont::regularFont(14));
            stack->addArrangedSubview(item);
        }
        // The separators are configured once all three items are in the stack. Their thickness of
        // 0.5 fits in the 1-point spacing, and their length of 50 stays below the stack's height
        // of 70.
        StackViewSeparator::setSeparatorColor(stack, QColor(Qt::lightGray));
        StackViewSeparator::setSeparatorLength(stack, 50);
        StackViewSeparator::setSeparatorThickness(stack, 0.5);
        rows.append({ QStringLiteral("Stack view with separators"), prices });

        // Rows are kept as QWidget pointers for saveGallery, while settle lays out a View, hence
        // the cast. A row that is not a View would yield a null pointer here.
        for (auto& [title, view] : rows) {
            view->show();
            testsupport::settle({ .layout = qobject_cast<View*>(view) });
        }
        kittest::saveGallery(QStringLiteral("detail-parts"), device.name, rows, width);
    }
}

// Serves one section of coloured tiles from a list of titles. The titles must be filled in before
// the grid reloads, since the item count is read from them.
struct GridSource : CollectionViewDataSource
{
    QStringList titles;
    int numberOfItems(CollectionView*, int) override { return int(titles.size()); }
    CollectionViewCell* cellForItem(CollectionView* view, const IndexPath& path) override
    {
        auto* cell = view->dequeueReusableCell(QStringLiteral("tile"), path);
        // A dequeued cell may have been used before and still carry its label. Looking for it
        // first keeps one label per cell; adding one each time would stack old titles under new
        // ones.
        auto* label = cell->contentView()->findChild<Label*>();
        if (!label) {
            label = new Label;
            label->setTextAlignment(TextAlignment::Center);
            label->setFont(UIFont::semiBoldFont(11));
            label->setTextColor(Qt::white);
            cell->contentView()->addSubview(label);
        }
        label->setText(titles.at(path.row));
        // The same 96 × 36 as the layout's item size in the test below. Change the two together,
        // or the label no longer fills its tile.
        label->setFrame(QRectF(0, 0, 96, 36));
        // Colours repeat after six tiles, so row 6 has the colour of row 0. The palette must hold
        // at least six entries, as at() requires a valid index.
        cell->contentView()->setBackgroundColor(UIColor::colorPickerViewColors().at(path.row % 6));
        cell->contentView()->setCornerRadius(6);
        return cell;
    }
};

TEST_F(Gallery, ChartAndCollectionParts)
{
    for (const DeviceCase& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> rows;

        View* legend = panel(width, 56);
        const QList<std::pair<QColor, QString>> entries = { { UIColor::colorPickerViewColors().at(0), QStringLiteral("Condo") },
            { UIColor::colorPickerViewColors().at(1), QStringLiteral("Co-op") },
            { UIColor::colorPickerViewColors().at(2), QStringLiteral("Townhouse") } };
        // Dots stand 110 points apart and are 100 wide, at x 12, 122 and 232, so the row ends at
        // 332. The four captions below step by 80 and end at 328.
        for (int i = 0; i < entries.size(); ++i)
            legend->addSubview(new DotLabelView(QRectF(12 + i * 110, 8, 100, 12), entries.at(i).first, entries.at(i).second, 12, i));
        for (int i = 0; i < 4; ++i) {
            auto* item = new MultiLineLabelView(QRectF(12 + i * 80, 30, 76, 18), QStringLiteral("Q%1 2026").arg(i + 1), 11, i);
            legend->addSubview(item);
        }
        rows.append({ QStringLiteral("Legend items: dots and plain captions"), legend });

        auto* picker = own(new ColorPickerView(QRectF(0, 0, width, 40)));
        picker->setBackgroundColor(Qt::white);
        picker->setupSubview();
        rows.append({ QStringLiteral("Colour picker"), picker });

        // All settings are made before the layout is moved into the collection view; afterwards
        // this pointer is null.
        auto layout = std::make_unique<LastRowCenteredLayout>();
        layout->setItemSize(QSizeF(96, 36));
        layout->setMinimumInteritemSpacing(8);
        layout->setMinimumLineSpacing(8);
        layout->setSectionInset(EdgeInsets { 8, 12, 8, 12 });
        GridSource* source = new GridSource;
        // The source is handed to the fixture, so it outlives this pass just as the grid does.
        m_sources.emplace_back(source);
        // How many 96-point tiles fit with gaps of 8 between the 12-point insets. The last tile
        // needs no gap after it, hence the added 8: at a width of 390, 374 / 104 gives 3. Two
        // tiles more than that are made, so 5 fill one row and leave 2 for the centred one. The
        // cap of six keeps the count at eight or fewer.
        const int perRow = int((width - 24 + 8) / 104);
        for (int i = 0; i < std::min(perRow, 6) + 2; ++i)
            source->titles << QStringLiteral("CHART %1").arg(i + 1);
        // The height holds two rows: 8 + 36 + 8 + 36 + 8 = 96 of the 104 points.
        auto* grid = own(new CollectionView(QRectF(0, 0, width, 104), std::move(layout)));
        grid->setBackgroundColor(Qt::white);
        grid->registerCellClass<CollectionViewCell>(QStringLiteral("tile"));
        grid->setDataSource(source);
        grid->reloadData();
        rows.append({ QStringLiteral("Grid with a centred last row"), grid });

        // Four squares share the width, less 12 points at either side and three gaps of 8. At 390
        // that is 342 / 4 = 85.5; from a width of 448 on, the side stays at 100.
        const double side = std::min(100.0, (width - 24 - 3 * 8) / 4);
        View* loaders = panel(width, side + 16);
        for (int i = 0; i < 3; ++i) {
            auto* cell = NibRegistry::shared().make<ImageLoaderCollectionViewCell>(QStringLiteral("ImageLoaderCollectionViewCell"));
            loaders->addSubview(cell);
            cell->setFrame(QRectF(12 + i * (side + 8), 8, side, side));
            // The first two cells get photos of different seeds. The third gets no image, which is
            // how the placeholder comes into the picture.
            cell->configureForImage(i < 2 ? std::optional<QImage>(photo(i + 3)) : std::nullopt);
        }
        auto* tile = NibRegistry::shared().make<ImageLoaderNewImageView>(QStringLiteral("ImageLoaderNewImageView"));
        loaders->addSubview(tile);
        // Slot 3, the one after the three cells, by the same step of side + 8.
        tile->setFrame(QRectF(12 + 3 * (side + 8), 8, side, side));
        rows.append({ QStringLiteral("Image loader cells (two photos, a placeholder) and the add tile"), loaders });

        for (auto& [title, view] : rows) {
            view->show();
            testsupport::settle({ .layout = qobject_cast<View*>(view) });
        }
        kittest::saveGallery(QStringLiteral("chart-and-collection-parts"), device.name, rows, width);
    }
}

TEST_F(Gallery, LinesAndContainers)
{
    for (const DeviceCase& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> rows;

        View* hair = panel(width, 24);
        hair->addSubview(new Hairline(QRectF(12, 12, width - 24, 1), Qt::darkGray));
        rows.append({ QStringLiteral("Hairline"), hair });

        View* rule = panel(width, 24);
        auto* line = new HorizontalLine;
        rule->addSubview(line);
        line->setFrame(QRectF(12, 12, width - 24, 1));
        rows.append({ QStringLiteral("Horizontal line"), rule });

        View* boxes = panel(width, 80);
        auto* box = new BorderedView(QRectF(12, 10, 160, 60));
        box->setCornerRadiusValue(10);
        box->setBorderWidthValue(1.5);
        box->setBorderColorValue(UIColor::tradewindLight());
        auto* inside = new Label(QStringLiteral("Open house Sun 1–3"));
        inside->setFont(UIFont::regularFont(13));
        box->addSubview(inside);
        inside->setFrame(QRectF(12, 20, 140, 20));
        boxes->addSubview(box);
        rows.append({ QStringLiteral("Bordered view"), boxes });

        View* shell = panel(width, 90, QColor(0xe9, 0xec, 0xef));
        // Leaves 18 points free above and below in the 90-point panel, and 20 at each side, so
        // there is room around the capsule for its shadow.
        auto* bar = new RoundShadowView(QRectF(20, 18, width - 40, 54));
        shell->addSubview(bar);
        for (int i = 0; i < 4; ++i) {
            auto* tab = new Label(QStringList { QStringLiteral("Search"), QStringLiteral("Map"), QStringLiteral("Saved"),
                QStringLiteral("Account") }
                    .at(i));
            tab->setTextAlignment(TextAlignment::Center);
            tab->setFont(UIFont::regularFont(13));
            bar->addSubview(tab);
            // Frames are relative to the bar, so the first tab starts at 0. The width is a double,
            // so the division keeps its fraction: at 390 the tabs are 87.5 wide and together fill
            // the 350 points of the bar.
            tab->setFrame(QRectF(i * (width - 40) / 4, 16, (width - 40) / 4, 22));
        }
        rows.append({ QStringLiteral("Round-shadow capsule (tab bar background)"), shell });

        View* behind = panel(width, 80, QColor(0xdf, 0xe8, 0xe6));
        auto* note = new Label(QStringLiteral("The list behind stays usable"));
        note->setFont(UIFont::regularFont(12));
        note->setTextColor(Qt::darkGray);
        behind->addSubview(note);
        note->setFrame(QRectF(12, 4, width - 24, 18));
        auto* buttons = new ButtonPanel(QRectF(0, 24, width, 50));
        behind->addSubview(buttons);
        for (int i = 0; i < 2; ++i) {
            auto* button = new Button(i == 0 ? QStringLiteral("SORT") : QStringLiteral("MAP"), Button::Type::custom);
            // An alpha of 178 out of 255 is about 70 per cent black, so the panel's colour shows
            // through.
            button->setBackgroundColor(QColor(0, 0, 0, 178));
            button->setTitleColor(Qt::white);
            // Half the button's height of 36, which makes the ends full half circles.
            button->setCornerRadius(18);
            buttons->addSubview(button);
            // Two buttons of 100 with 20 between them, centred as a pair: at 390 they start at 85
            // and 205 and end at 305, leaving 85 on both sides.
            button->setFrame(QRectF(width / 2 - 110 + i * 120, 7, 100, 36));
        }
        rows.append({ QStringLiteral("Button panel over a list"), behind });

        for (auto& [title, view] : rows) {
            view->show();
            testsupport::settle({ .layout = qobject_cast<View*>(view) });
        }
        kittest::saveGallery(QStringLiteral("lines-and-containers"), device.name, rows, width);
    }
}

TEST_F(Gallery, TokenFields)
{
    for (const DeviceCase& device : devices()) {
        const double width = widthOf(device);
        for (WenTagsControlMode mode : { WenTagsControlModeEdit, WenTagsControlModeList }) {
            // The list starts afresh for each mode, since every mode is saved as a gallery of its
            // own.
            QList<std::pair<QString, QWidget*>> rows;
            // An empty control, one with a few tags, and one with six, which need the most room in
            // the same frame.
            const QList<QStringList> sets = { {}, { QStringLiteral("Doorman"), QStringLiteral("Gym") },
                { QStringLiteral("Doorman"), QStringLiteral("Elevator"), QStringLiteral("Roof deck"),
                    QStringLiteral("Pets"), QStringLiteral("Laundry"), QStringLiteral("Garage") } };
            for (const QStringList& set : sets) {
                View* holder = panel(width, 48);
                // The control starts with no tags. They are added one by one further down, after
                // the placeholders are set and the subviews reloaded.
                auto* control = new WenTagsControl(QRectF(8, 6, width - 16, 40), {}, mode);
                holder->addSubview(control);
                control->setPlaceholder(QStringLiteral("Add an amenity"));
                control->activeTagPlaceholder = QStringLiteral("More…");
                control->reloadTagSubviews();
                for (const QString& tag : set)
                    control->addTag(tag);
                // The captions read "0 tags", "2 tags" and "6 tags"; the ending is dropped only
                // for a set of exactly one.
                rows.append({ QStringLiteral("%1 tag%2").arg(set.size()).arg(set.size() == 1 ? "" : "s"), holder });
            }
            for (auto& [title, view] : rows) {
                view->show();
                testsupport::settle({ .layout = qobject_cast<View*>(view) });
            }
            kittest::saveGallery(mode == WenTagsControlModeEdit ? QStringLiteral("token-field-edit")
                                                                : QStringLiteral("token-field-list"),
                device.name, rows, width);
        }
    }
}

TEST_F(Gallery, FormParts)
{
    for (const DeviceCase& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> rows;

        View* empty = panel(width, 110);
        empty->addSubview(new VeltmoorTextView(QRectF(8, 5, width - 16, 100)));
        rows.append({ QStringLiteral("Text view, empty"), empty });
        View* filled = panel(width, 110);
        auto* typed = new VeltmoorTextView(QRectF(8, 5, width - 16, 100));
        filled->addSubview(typed);
        typed->layoutIfNeeded();
        typed->textView()->setText(QStringLiteral("Is the apartment still available for a viewing on Saturday?"));
        // Setting the text from code is not typing, so the change callback is called by hand,
        // after the text is in place, for the view to react as it would to a typed message.
        typed->textViewDidChange(typed->textView());
        rows.append({ QStringLiteral("Text view with a message"), filled });

        View* fields = panel(width, 70);
        // The field follows the device up to a width of 344 and then stays at 320, so it does not
        // stretch across a tablet.
        auto* field = new VeltmoorTextField(QRectF(12, 10, std::min(width - 24, 320.0), 36));
        fields->addSubview(field);
        field->setPlaceholder(QStringLiteral("Email"));
        field->setText(QStringLiteral("agent@brokerage.example"));
        field->setBottomBarColor(UIColor::tradewindLight());
        field->setBottomBarWeight(2);
        rows.append({ QStringLiteral("Text field with its bar"), fields });

        View* bar = panel(width, 44, QColor(0xf7, 0xf7, 0xf7));
        // Centred by hand: half the width less half of its own 200, which is x 95 at a width of
        // 390.
        auto* title = new TitleView(QRectF(width / 2 - 100, 0, 200, 44));
        title->titleLabel()->setText(QStringLiteral("Chelsea"));
        title->promptLabel()->setText(QStringLiteral("128 LISTINGS"));
        title->promptLabel()->setTextColor(Qt::darkGray);
        bar->addSubview(title);
        rows.append({ QStringLiteral("Title view"), bar });

        auto* footer = own(new FooterView(QRectF(0, 0, width, 50)));
        footer->setFooterViewConstraints();
        rows.append({ QStringLiteral("Apply and save footer"), footer });

        for (auto& [caption, view] : rows) {
            view->show();
            testsupport::settle({ .layout = qobject_cast<View*>(view) });
        }
        // The loop passes only the row views to settle, and the field sits inside one of them. It
        // is laid out once more here, just before the picture is taken.
        field->layoutIfNeeded();
        kittest::saveGallery(QStringLiteral("form-parts"), device.name, rows, width);
    }
}

} // namespace

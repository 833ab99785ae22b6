// Renders every control in its states, grouped as a settings-like phone screen, on a phone and a tablet. The PNGs
// land in gallery/ beside the test program.
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Appearance.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/VisualEffectView.h"
#include "support/Gallery.h"
#include "support/Settle.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPainter>

using namespace platform;

namespace {

// One object answers both picker roles and holds no state. Component 0 has six rows, from "Studio"
// to "5 Bedrooms", and component 1 has four, from "1 Bath" to "4 Baths". The row counts and the
// titles have to be changed together.
class Bedrooms : public PickerViewDataSource, public PickerViewDelegate
{
public:
    int numberOfComponents(PickerView*) override { return 2; }
    int numberOfRows(PickerView*, int c) override { return c == 0 ? 6 : 4; }
    QString titleForRow(PickerView*, int row, int c) override
    {
        // In this component the row number is the bedroom count, so row 0 needs its own word and
        // the plural starts at row 2: row 1 gives "1 Bedroom", row 2 gives "2 Bedrooms".
        if (c == 0)
            return row == 0 ? QStringLiteral("Studio")
                            : QStringLiteral("%1 Bedroom%2").arg(row).arg(row > 1 ? "s" : "");
        // Baths start at one, so the count is row + 1 and any row other than 0 is plural: row 0
        // gives "1 Bath", row 1 gives "2 Baths".
        return QStringLiteral("%1 Bath%2").arg(row + 1).arg(row ? "s" : "");
    }
};

// Draws a line icon on a transparent ground. Kinds 0 and 1 have their own shapes and any other
// value falls through to the last one, so a new kind needs a branch before the final else.
QImage icon(const QColor& color, int kind)
{
    QImage image(QSize(44, 44), QImage::Format_ARGB32_Premultiplied);
    // 44 pixels at ratio 2 make a 22 by 22 canvas, and all coordinates below are in those units.
    // The ratio has to be set before the painter opens on the image, because the painter takes its
    // scale from it then.
    image.setDevicePixelRatio(2);
    // A QImage created from a size has uninitialised pixels, so the background must be cleared
    // before drawing.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (kind == 0) { // heart
        // Starts at the bottom tip (11, 18), runs up the left side to the notch at (11, 7.5) and
        // returns down the right. The two halves mirror each other about x = 11. No brush is set,
        // so only the outline appears.
        QPainterPath path;
        path.moveTo(11, 18);
        path.cubicTo(2, 12, 2, 5, 7, 4.5);
        path.cubicTo(9.5, 4.3, 11, 6.5, 11, 7.5);
        path.cubicTo(11, 6.5, 12.5, 4.3, 15, 4.5);
        path.cubicTo(20, 5, 20, 12, 11, 18);
        p.drawPath(path);
    } else if (kind == 1) { // share
        p.drawLine(QPointF(11, 3), QPointF(11, 14));
        p.drawLine(QPointF(7, 7), QPointF(11, 3));
        p.drawLine(QPointF(15, 7), QPointF(11, 3));
        p.drawPolyline(QPolygonF(
            { QPointF(7, 10), QPointF(4, 10), QPointF(4, 19), QPointF(18, 19), QPointF(18, 10), QPointF(15, 10) }));
    } else { // house
        p.drawPolyline(QPolygonF({ QPointF(3, 11), QPointF(11, 4), QPointF(19, 11) }));
        p.drawPolyline(QPolygonF({ QPointF(6, 9), QPointF(6, 18), QPointF(16, 18), QPointF(16, 9) }));
    }
    return image;
}

// Paints a skyline under a sky gradient. All sizes come from the loop index rather than random
// numbers, so the same size gives the same picture on each run. The height must be at least 2,
// since half of it is used as a divisor.
QImage photo(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(116, 170, 226));
    sky.setColorAt(1, QColor(222, 236, 248));
    // Covers the whole image, which also replaces the uninitialised pixels.
    p.fillRect(image.rect(), sky);
    p.setPen(Qt::NoPen);
    const QList<QColor> colours { QColor(196, 112, 86), QColor(88, 104, 128), QColor(222, 196, 150),
        QColor(150, 84, 70) };
    int x = 0;
    // The index varies the buildings while x decides when to stop; the last one may run past the
    // right edge and is clipped. For a height of 180, the first is 40 wide and 60 high, the second
    // 77 wide and 113 high, starting at x = 42.
    for (int i = 0; x < size.width(); ++i) {
        const int w = 40 + (i * 37) % 50;
        const int h = size.height() / 3 + (i * 53) % (size.height() / 2);
        p.setBrush(colours.at(i % colours.size()));
        p.drawRect(x, size.height() - h, w, h);
        p.setBrush(QColor(255, 244, 200, 200));
        // Windows of 5 by 7 sit on a 12 by 14 grid, inset from the walls. The first building of a
        // 180 high photo gets rows at y = 128, 142, 156 and 170 and columns at x = 6, 18 and 30.
        for (int wy = size.height() - h + 8; wy < size.height() - 8; wy += 14)
            for (int wx = x + 6; wx < x + w - 8; wx += 12)
                p.drawRect(wx, wy, 5, 7);
        x += w + 2;
    }
    return image;
}

// A white rounded group of rows with a grey heading, like a settings screen.
class Section : public View
{
public:
    Section(const QString& title, QWidget* parent)
        : View(parent)
    {
        m_heading = new Label(title.toUpper(), this);
        m_heading->setFont(Appearance::systemFont(13));
        m_heading->setTextColor(Appearance::secondaryLabel());
        m_card = new View(this);
        m_card->setBackgroundColor(Qt::white);
        m_card->setCornerRadius(10);
        // Titles, controls and separators are children of the card, so clipping keeps the end rows
        // inside its rounded corners.
        m_card->setClipsToBounds(true);
    }
    // A row: a title on the left and a control on the right (or a control across the whole row).
    void addRow(const QString& title, QWidget* control, double height = 44, bool wide = false)
    {
        // The title pointer stays null for an empty title; layoutSubviews tests it to decide
        // whether the row has a title column.
        Row r { nullptr, control, height, wide };
        if (!title.isEmpty()) {
            r.title = new Label(title, m_card);
            r.title->setFont(Appearance::systemFont(17));
        }
        // The card becomes the control's parent and so its owner. Reparenting a QWidget hides it,
        // so the show() that follows is required.
        control->setParent(m_card);
        control->show();
        m_rows.append(r);
    }
    // Total height of heading and rows: three rows of 44 give 26 + 132 = 158. The 26 must match
    // the card offset in layoutSubviews. Callers that size the section from this have to add all
    // rows first.
    double heightFor() const
    {
        double h = 26;
        for (const Row& r : m_rows)
            h += r.height;
        return h;
    }

protected:
    void layoutSubviews() override
    {
        m_heading->setFrame(QRectF(16, 0, width() - 32, 20));
        m_card->setFrame(QRectF(0, 26, width(), heightFor() - 26));
        double y = 0;
        for (int i = 0; i < m_rows.size(); ++i) {
            const Row& r = m_rows.at(i);
            const double w = m_card->width();
            if (r.title)
                r.title->setFrame(QRectF(16, y, w * 0.45, r.height));
            // A row starts from the size the control already has. In a wide row only its height
            // survives, since the width is computed from the card; a field resized to 200 by 36
            // keeps just the 36.
            QSizeF s = r.control->size();
            // In a narrow row, a View that reports a natural size positive in both directions uses
            // it instead of its current size. Otherwise the size set through resize() stands.
            if (auto* v = qobject_cast<View*>(r.control); v && !r.wide) {
                const QSizeF natural = v->intrinsicContentSize();
                if (natural.width() > 0 && natural.height() > 0)
                    s = natural;
            }
            QRectF frame;
            // A titled wide control starts at 42% of the card and stops 16 short of its right
            // edge: on a card 400 wide it runs from 168 to 384. Without a title it spans the card
            // less 16 on each side. Both are centred vertically in the row.
            if (r.wide)
                frame = QRectF(r.title ? w * 0.42 : 16, y + (r.height - s.height()) / 2,
                    r.title ? w * 0.58 - 16 : w - 32, s.height());
            else
                frame = QRectF(w - 16 - s.width(), y + (r.height - s.height()) / 2, s.width(), s.height());
            // A View takes the fractional frame as it is; any other widget only accepts whole
            // pixels, so its frame is rounded.
            if (auto* v = qobject_cast<View*>(r.control))
                v->setFrame(frame);
            else
                r.control->setGeometry(frame.toRect());
            y += r.height;
            // Separators go between rows, so the last row gets none and a section of one row has
            // no line.
            if (i + 1 < m_rows.size()) {
                // Layout can run many times. Line i is created on the first pass that needs it and
                // then only moved; without this check each pass would add another set.
                if (m_lines.size() <= i) {
                    auto* line = new View(m_card);
                    line->setBackgroundColor(Appearance::separator());
                    line->show();
                    m_lines.append(line);
                }
                // y has already moved on to the next row, so the line lies along the bottom edge
                // of row i. It starts level with the titles and reaches the card's right edge.
                m_lines.at(i)->setFrame(QRectF(16, y - 0.5, w - 16, 0.5));
            }
        }
    }

private:
    struct Row
    {
        Label* title;
        // Not owned through this struct: the card is the parent of both the title and the control.
        QWidget* control;
        double height;
        bool wide;
    };
    Label* m_heading;
    View* m_card;
    QList<Row> m_rows;
    // Entry i is the line below row i. The list is filled during layout, not by addRow.
    QList<View*> m_lines;
};

// Returns a button without a parent, so the caller must put it into a view that takes it over.
Button* filledButton(const QString& title, const QColor& colour)
{
    auto* b = new Button(title, Button::Type::custom);
    b->setTitleFont(Appearance::systemFont(17, QFont::DemiBold));
    b->setTitleColor(Qt::white);
    b->setBackgroundColor(colour);
    b->setCornerRadius(12);
    b->setContentEdgeInsets({ 0, 12, 0, 12 });
    b->resize(160, 50);
    return b;
}

// Every control in the states that matter, in columns of sections.
std::unique_ptr<View> buildGallery(const QSizeF& screen, Bedrooms& model)
{
    // Widgets are freed through their parents when the returned root is destroyed. The model is
    // only borrowed by the picker, so it has to outlive the root.
    auto root = std::make_unique<View>();
    root->resize(screen.toSize());
    root->setBackgroundColor(Appearance::groupedBackground());

    // Header photo with a blurred title band.
    auto* header = new ImageView(photo(QSize(int(screen.width()), 180)), root.get());
    header->setContentMode(ContentMode::scaleAspectFill);
    header->setClipsToBounds(true);
    header->setFrame(QRectF(0, 0, screen.width(), 180));
    // Created after the photo, so it stacks above it and covers the bottom 60 of its 180.
    auto* band = new VisualEffectView(VisualEffectView::Effect::regular, root.get());
    band->setFrame(QRectF(0, 120, screen.width(), 60));
    auto* title = new Label("Controls", band->contentView());
    title->setFont(Appearance::systemFont(28, QFont::Bold));
    // Ends at screen width - 104, leaving a gap of 8 before the page dots, which start at screen
    // width - 96.
    title->setFrame(QRectF(16, 8, screen.width() - 120, 44));
    auto* pages = new PageControl(band->contentView());
    pages->setNumberOfPages(4);
    pages->setCurrentPage(1);
    pages->setFrame(QRectF(screen.width() - 96, 17, 80, 26));

    auto* search = new SearchBar(root.get());
    search->setFrame(QRectF(0, 184, screen.width(), SearchBar::barHeight));
    search->setPlaceholder("Address, neighborhood, or ZIP");
    search->setShowsSearchResultsButton(true);
    search->setShowsCancelButton(true);
    search->setCancelButtonTitle("Apply");

    const bool wide = screen.width() > 700;
    // Two columns share what is left after three gaps of 16. A screen 820 wide gives columns of
    // 386 at x = 16 and x = 418; one 390 wide gives a single column of 358.
    const double columnWidth = wide ? (screen.width() - 48) / 2 : screen.width() - 32;
    // Next free y in each column, starting below the search bar. With one column only the first
    // entry moves.
    double y[2] = { 252, 252 };
    int column = 0;
    // Puts a section into the shorter column, or the left one on a tie, and moves that column
    // down. With two columns, Labels is 158 high and takes the left to 252 + 158 + 22 = 432, so
    // Buttons goes right. The height is read here, so a section must have all its rows before it
    // is placed.
    auto place = [&](Section* s) {
        if (wide)
            column = y[0] <= y[1] ? 0 : 1;
        s->setFrame(QRectF(16 + column * (columnWidth + 16), y[column], columnWidth, s->heightFor()));
        y[column] += s->heightFor() + 22;
    };

    auto* labels = new Section("Labels", root.get());
    auto* truncated = new Label("Spacious corner two-bedroom with river views and a private terrace");
    truncated->setFont(Appearance::systemFont(15));
    truncated->resize(200, 20);
    labels->addRow("Truncated", truncated, 44, true);
    auto* shrunk = new Label("$12,450,000");
    shrunk->setFont(Appearance::systemFont(22, QFont::DemiBold));
    shrunk->setAdjustsFontSizeToFitWidth(true);
    shrunk->setMinimumScaleFactor(0.5);
    shrunk->setTextAlignment(TextAlignment::Right);
    shrunk->resize(100, 28);
    labels->addRow("Shrunk to fit", shrunk, 44);
    AttributedString rich("3rd floor · ");
    TextAttributes sup;
    sup.font = Appearance::systemFont(10);
    sup.baselineOffset = 6;
    // The range starts at index 1 and covers the "rd" of "3rd", which the smaller font and raised
    // baseline turn into a superscript.
    rich.addAttributes(sup, { 1, 2 });
    rich.append("ACTIVE",
        TextAttributes {
            .font = Appearance::systemFont(13, QFont::DemiBold), .foregroundColor = QColor(52, 199, 89), .kern = 1.2 });
    auto* attributed = new Label;
    attributed->setAttributedText(rich);
    attributed->setTextColor(Appearance::secondaryLabel());
    attributed->resize(150, 22);
    labels->addRow("Attributed", attributed, 44);
    place(labels);

    auto* buttons = new Section("Buttons", root.get());
    auto* row = new StackView;
    row->setSpacing(12);
    row->setAlignment(StackView::Alignment::center);
    row->addArrangedSubview(new Button("Edit"));
    auto* disabled = new Button("Delete");
    disabled->setEnabled(false);
    row->addArrangedSubview(disabled);
    auto* highlighted = new Button("Share");
    highlighted->setImage(icon(Qt::black, 1));
    highlighted->setTitleEdgeInsets({ 0, 6, 0, 0 });
    highlighted->setContentEdgeInsets({ 0, 0, 0, 6 });
    row->addArrangedSubview(highlighted);
    auto* heart = new Button(Button::Type::custom);
    heart->setImage(icon(QColor(255, 59, 48), 0));
    heart->resize(30, 30);
    row->addArrangedSubview(heart);
    row->resize(int(columnWidth - 32), 44);
    buttons->addRow("", row, 52, true);
    auto* actions = new StackView;
    actions->setSpacing(12);
    actions->setDistribution(StackView::Distribution::fillEqually);
    actions->addArrangedSubview(filledButton("Schedule Tour", Appearance::systemBlue()));
    auto* pressed = filledButton("Contact Agent", QColor(52, 199, 89));
    // Nothing touches the button in a still image, so the pressed look is set by hand, along with
    // a darker fill.
    pressed->setHighlighted(true);
    pressed->setBackgroundColor(QColor(40, 160, 72));
    actions->addArrangedSubview(pressed);
    actions->resize(int(columnWidth - 32), 50);
    buttons->addRow("", actions, 70, true);
    place(buttons);

    auto* fields = new Section("Text input", root.get());
    auto* name = new TextField;
    name->setBorderStyle(TextField::BorderStyle::roundedRect);
    name->setPlaceholder("Full name");
    name->resize(200, 36);
    fields->addRow("Name", name, 52, true);
    auto* price = new TextField;
    price->setBorderStyle(TextField::BorderStyle::roundedRect);
    price->setKeyboardType(KeyboardType::decimalPad);
    price->setText("1250000");
    auto* dollar = new Label("$");
    dollar->setFont(Appearance::systemFont(17));
    dollar->setTextColor(Appearance::secondaryLabel());
    dollar->resize(14, 20);
    price->setLeftView(dollar);
    price->setLeftViewMode(TextFieldViewMode::always);
    // This mode and the left view's do not depend on editing, so both extras can show although no
    // field is given focus here.
    price->setClearButtonMode(TextFieldViewMode::always);
    price->resize(200, 36);
    fields->addRow("Price", price, 52, true);
    auto* password = new TextField;
    password->setBorderStyle(TextField::BorderStyle::roundedRect);
    password->setSecureTextEntry(true);
    password->setText("hunter22");
    password->resize(200, 36);
    fields->addRow("Password", password, 52, true);
    auto* locked = new TextField;
    locked->setBorderStyle(TextField::BorderStyle::roundedRect);
    locked->setText("agent@example.com");
    locked->setEnabled(false);
    locked->resize(200, 36);
    fields->addRow("Disabled", locked, 52, true);
    auto* note = new TextView;
    note->setPlaceholder("Add a note for your agent…");
    note->setBackgroundColor(QColor(118, 118, 128, 20));
    note->setCornerRadius(8);
    note->resize(200, 72);
    fields->addRow("", note, 88, true);
    place(fields);

    auto* toggles = new Section("Choices", root.get());
    auto* on = new Switch;
    on->setOn(true);
    toggles->addRow("Price alerts", on);
    toggles->addRow("Open houses only", new Switch);
    auto* offDisabled = new Switch;
    offDisabled->setEnabled(false);
    toggles->addRow("Disabled", offDisabled);
    auto* segments = new SegmentedControl({ "For Sale", "For Rent", "Sold" });
    segments->setSelectedSegmentIndex(0);
    segments->resize(240, 32);
    toggles->addRow("", segments, 52, true);
    // No index is set, unlike the control above: this row shows the state a segmented control
    // starts in.
    auto* none = new SegmentedControl({ "Map", "List" });
    none->resize(160, 32);
    toggles->addRow("No selection", none, 52);
    auto* slider = new Slider;
    slider->setValue(0.62f);
    slider->resize(200, 34);
    toggles->addRow("Radius", slider, 52, true);
    place(toggles);

    auto* progress = new Section("Progress", root.get());
    auto* spinners = new StackView;
    spinners->setSpacing(20);
    spinners->setAlignment(StackView::Alignment::center);
    auto* small = new ActivityIndicator;
    small->startAnimating();
    auto* large = new ActivityIndicator(ActivityIndicator::Style::large);
    large->setColor(Appearance::systemBlue());
    large->startAnimating();
    spinners->addArrangedSubview(small);
    spinners->addArrangedSubview(large);
    spinners->resize(80, 40);
    progress->addRow("Loading", spinners, 56);
    auto* icons = new StackView;
    icons->setSpacing(14);
    icons->setShowsSeparators(true);
    // The three values of k match the three drawings of icon(). They are all drawn in black, so
    // the red and blue in the picture must come from the tint.
    for (int k = 0; k < 3; ++k) {
        auto* iv = new ImageView(icon(Qt::black, k));
        iv->setRenderingMode(ImageRenderingMode::alwaysTemplate);
        iv->setTintColor(k == 0 ? QColor(255, 59, 48) : Appearance::systemBlue());
        iv->resize(22, 22);
        icons->addArrangedSubview(iv);
    }
    icons->resize(100, 22);
    progress->addRow("Template images", icons, 44);
    place(progress);

    auto* wheels = new Section("Pickers", root.get());
    auto* picker = new PickerView;
    // The data source and delegate are set before any row is selected, so the selections below
    // refer to rows that exist. They pick "2 Bedrooms" and "2 Baths". Wrapping is turned on for
    // component 0 only.
    picker->setDataSource(&model);
    picker->setDelegate(&model);
    picker->setWraps(true, 0);
    picker->selectRow(2, 0);
    picker->selectRow(1, 1);
    picker->resize(int(columnWidth), 180);
    wheels->addRow("", picker, 190, true);
    auto* date = new DatePicker;
    // A fixed locale and a fixed date keep the rendered wheels independent of the machine's
    // settings and of the day the test runs.
    date->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    date->setMode(DatePicker::Mode::date);
    date->setDate(QDateTime(QDate(2024, 6, 14), QTime(10, 30)));
    date->resize(int(columnWidth), 180);
    wheels->addRow("", date, 190, true);
    place(wheels);

    auto* toolbar = new Toolbar(root.get());
    auto* counter = new Label("12 homes");
    counter->setFont(Appearance::systemFont(13));
    counter->setTextColor(Appearance::secondaryLabel());
    counter->resize(70, 20);
    // Flexible spaces on both sides of the counter take up the spare width, keeping the text
    // buttons at the ends.
    toolbar->setItems({ new BarButtonItem("Sort", BarButtonItem::Style::plain, {}), Toolbar::flexibleSpace(),
        new BarButtonItem(counter), Toolbar::flexibleSpace(),
        new BarButtonItem("Done", BarButtonItem::Style::done, {}) });
    const double contentBottom = std::max(y[0], y[1]);
    // The root grows past the screen when the sections need it, so one image holds everything. In
    // one column they end at y = 1858, which makes the root at least 1922 high: 44 for the toolbar
    // and 20 for the strip beneath it.
    root->resize(int(screen.width()), int(std::max(screen.height(), contentBottom + 44 + 20)));
    // Placed from the root's final height, so this has to come after the resize above.
    toolbar->setFrame(QRectF(0, root->height() - 44 - 20, screen.width(), 44));
    auto* homeIndicator = new View(root.get());
    homeIndicator->setBackgroundColor(QColor(249, 249, 249, 240));
    homeIndicator->setFrame(QRectF(0, root->height() - 20, screen.width(), 20));
    return root;
}

} // namespace

TEST(ControlsGallery, RendersEveryControlOnPhoneAndTablet)
{
    Appearance::applyApplicationStyle(*qApp);
    // Animations finish at once, so the images do not catch a control halfway through a change.
    // The mode is global and is switched back at the end of the test.
    AnimationClock::setMode(AnimationClock::Mode::instant);
    struct Case
    {
        const char* suffix;
        DeviceProfile profile;
    };
    for (const Case& c : { Case { "phone", DeviceProfile::phone() }, Case { "tablet", DeviceProfile::tablet() } }) {
        SCOPED_TRACE(c.suffix);
        // Set before the controls are built, so that whatever reads the device during construction
        // or layout sees the right profile.
        Device::configure(c.profile);
        // Declared before the root and therefore destroyed after it, which keeps the picker's
        // pointers to it valid for the root's whole life.
        Bedrooms model;
        auto root = buildGallery(c.profile.portraitSize, model);
        root->show();
        // Layout has to be finished before the visibility checks and the saved image, since
        // sections position their rows and create separators only in layoutSubviews.
        testsupport::settle({ .layout = root.get() });
        // Every kind of control is there and visible.
        for (const char* type : { "platform::Label", "platform::Button", "platform::TextField", "platform::TextView",
                 "platform::Switch", "platform::SegmentedControl", "platform::Slider", "platform::ImageView",
                 "platform::ActivityIndicator", "platform::PickerView", "platform::DatePicker", "platform::PageControl",
                 "platform::StackView", "platform::Toolbar", "platform::SearchBar", "platform::VisualEffectView" }) {
            bool found = false;
            // Searches all descendants. inherits() compares the namespaced class name and also
            // accepts subclasses, and isVisible() needs every ancestor to be shown as well. One
            // visible match per type is enough.
            for (QWidget* w : root->findChildren<QWidget*>())
                if (w->inherits(type) && w->isVisible())
                    found = true;
            // A missing type is reported without ending the test, so the remaining types are still
            // checked and the image is still saved.
            EXPECT_TRUE(found) << type;
        }
        testsupport::saveToGallery(root.get(), QStringLiteral("controls-%1.png").arg(c.suffix));
    }
    // The device profile and clock mode are shared by the whole process, so they are set to phone
    // and real time for tests that run afterwards.
    Device::configure(DeviceProfile::phone());
    AnimationClock::setMode(AnimationClock::Mode::realTime);
}

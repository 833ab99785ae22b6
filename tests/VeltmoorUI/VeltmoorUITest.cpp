// The kit's gallery: each family of views on a phone's and a tablet's width, written to
// gallery/kit-*-phone.png and gallery/kit-*-tablet.png beside the test program.
#include "VeltmoorUI/Extension/UIImageExtension.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/TagListView/TagCollectionContainer/TagCollectionContainer.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "VeltmoorUI/TextInputView.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "KitTestSupport.h"

#include "support/Settle.h"

namespace {

using kittest::Device;
using kittest::devices;

// Fixture for the gallery tests. A test makes its top-level views through strip() or own() and
// puts further views inside a strip by passing the strip as their parent; saveGallery then gets
// the raw pointers, which stay valid as long as the fixture does.
class Gallery : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the instant animation mode is the last one set before the
        // test body starts.
        kittest::KitTest::SetUp();
        platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
    }
    // Not a plain getter: it makes `device` the configured one and then returns its portrait
    // width. The tests call it first in the device loop, before the views for that device are
    // built.
    double widthOf(const Device& device)
    {
        platform::Device::configure(device.profile);
        return device.profile.portraitSize.width();
    }
    // A white strip `height` points high holding the views laid out left to right.
    platform::View* strip(double width, double height)
    {
        // Made without a parent, so m_owned is what deletes it. The caller gets a borrowed
        // pointer.
        auto* view = new platform::View(QRectF(0, 0, width, height));
        view->setBackgroundColor(Qt::white);
        m_owned.emplace_back(view);
        return view;
    }
    // Hands a view to the fixture and returns it unchanged, so creation and ownership fit in one
    // expression. Meant for views without a parent, since a Qt parent deletes its children itself.
    template<class T> T* own(T* view)
    {
        m_owned.emplace_back(view);
        return view;
    }
    // Grows over the whole test: the phone's views are still alive while the tablet's are built,
    // and they go when the fixture is destroyed.
    std::vector<std::unique_ptr<QWidget>> m_owned;
};

// Builds a filled tag list inside `parent`, then fits both to the content. The height of `frame`
// is just a starting value; its top left corner and width are kept.
TagListView* listIn(
    platform::View* parent, kittest::TagOwner& owner, TagListViewMode mode, const QRectF& frame, const QString& title)
{
    auto* list = new TagListView(frame, parent);
    list->setBackgroundColor(Qt::white);
    // One object answers for both the data and the callbacks. It has to be in place before
    // reloadData below, which fills the list from it.
    list->dataSource = &owner;
    list->delegate = &owner;
    list->set(mode);
    list->setTitle(title);
    list->setTextFieldPlaceholder(QStringLiteral("Type a neighborhood"));
    // The separator shows in buttonAddition mode and is hidden in the other modes.
    list->setSeparatorHidden(mode != TagListViewMode::buttonAddition);
    // Layout comes before the reload so that the bubbles are wrapped at the list's real width, and
    // again after it so that contentSize, read next, belongs to the new content.
    list->layoutIfNeeded();
    list->collectionView()->reloadData();
    list->layoutIfNeeded();
    // The strip takes the height the bubbles need.
    const double height = list->collectionView()->contentSize().height();
    // The default cell height is the floor, so a list with little or no content still gets a
    // visible row.
    list->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), std::max(height, TagListView::defaultCellHeight))));
    // The strip ends 8 points below the list. A list starting at y 8 that comes out 60 high ends
    // at 68, which makes the strip 76 high whatever height it was created with.
    parent->setFrame(QRectF(0, 0, parent->frame().width(), list->frame().bottom() + 8));
    // The frame has just changed, so the earlier layout no longer fits it.
    list->layoutIfNeeded();
    return list;
}

} // namespace

// Draws one bubble per mode, then a tag button view and a collection cell used outside a
// collection view. The body has no expectations of its own; its result is the picture.
TEST_F(Gallery, TagBubbles)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        // Room for two rows of bubbles, at 10 to 35 and 45 to 70. A third row would start at 80,
        // just past the edge, so more bubbles need a taller strip.
        platform::View* modes = strip(width, 80);
        // The text is empty for the modes whose width below does not depend on a label.
        const QList<std::pair<TagViewMode, QString>> bubbles { { TagViewMode::labelOnly, "Doorman" },
            { TagViewMode::labelAndButton, "Chelsea" }, { TagViewMode::buttonOnly, "" }, { TagViewMode::textOnly, "" },
            { TagViewMode::image, "" }, { TagViewMode::none, "" } };
        double x = 12;
        double y = 10;
        for (const auto& [mode, text] : bubbles) {
            const double t
                = text.isEmpty() ? 0 : CGSize::estimateSize(text, TagView::labelFont(), QSizeF(300, 25)).width();
            // The label modes add a fixed allowance to the measured text: 50 points of text give a
            // bubble of 75, or 88 with the button. The other modes start as a 25 by 25 square, and
            // the next two conditions widen the field and the empty bubble.
            double w = mode == TagViewMode::labelOnly ? t + 25 : mode == TagViewMode::labelAndButton ? t + 38 : 25;
            if (mode == TagViewMode::textOnly)
                w = 110;
            if (mode == TagViewMode::none)
                w = 40;
            // Wraps before the bubble is made, so none crosses the 12 point right margin. At a
            // width of 375 the limit is 363: a 110 wide field at x 300 would end at 410, so it
            // moves to x 12, one row down.
            if (x + w > width - 12) {
                x = 12;
                y += 35;
            }
            auto* bubble = new TagView(QRectF(x, y, w, 25), modes);
            // The overloads of set() are told apart by argument type: the mode, the text, and
            // further down the image.
            bubble->set(mode);
            bubble->set(text);
            bubble->setBackgroundColor(mode == TagViewMode::textOnly ? QColor(Qt::white) : UIColor::tradewindLight());
            // Half the height of 25, which rounds the ends fully and turns the square bubbles into
            // circles.
            bubble->setCornerRadius(12.5);
            bubble->setClipsToBounds(true);
            if (mode == TagViewMode::labelAndButton)
                bubble->set(TagListView::removeBubbleImage());
            if (mode == TagViewMode::buttonOnly)
                bubble->set(TagListView::addTagImage());
            if (mode == TagViewMode::image)
                bubble->set(UIImage::named(QStringLiteral("pencil")));
            // The field is white on a white strip, so its border is what makes its outline
            // visible.
            if (mode == TagViewMode::textOnly) {
                bubble->textField()->setPlaceholder(QStringLiteral("Add a tag"));
                bubble->setBorderWidth(1);
                bubble->setBorderColor(UIColor::lightGray205());
            }
            x += w + 8;
        }
        platform::View* buttons = strip(width, 45);
        auto* button = new TagButtonView(QRectF(12, 10, 140, 25), buttons);
        // The view is built in code and not loaded from a nib, so the wake-up call is made by
        // hand, before the view is given its mode and text.
        button->awakeFromNib();
        button->set(TagViewMode(TagViewMode::labelOnly));
        button->set(QStringLiteral("Saved searches"));
        button->setBackgroundColor(UIColor::gray96());
        button->setCornerRadius(12.5);
        button->setClipsToBounds(true);
        platform::View* cells = strip(width, 56);
        auto* cell = new TagCollectionViewCell(cells);
        cell->setFrame(QRectF(0, 0, width, 56));
        cell->setTag(QStringLiteral("Upper West Side"), Qt::white, QColor(0x2a, 0x9d, 0x8f),
            TagViewMode::labelAndButton, TagListView::removeBubbleImage());
        // The cell spans the whole strip, so the bubble's size is given separately. It is measured
        // as for the labelAndButton bubble above, text width plus 38, and the two must change
        // together.
        cell->setTagSize(
            QSizeF(
                CGSize::estimateSize(QStringLiteral("Upper West Side"), TagView::labelFont(), QSizeF(300, 25)).width()
                    + 38,
                25),
            true, true);
        // The casts give the braced list a single element type. The strips are laid out here,
        // before saveGallery receives them.
        for (QWidget* w :
            { static_cast<QWidget*>(modes), static_cast<QWidget*>(buttons), static_cast<QWidget*>(cells) })
            testsupport::settle({ .layout = w, .events = false });
        kittest::saveGallery(QStringLiteral("kit-tag-bubbles"), device.name,
            { { "Modes: label, label and button, add, field, image, none", modes }, { "Tag button view", buttons },
                { "Bubble cell with its edit button", cells } },
            width);
    }
}

// Shows the same four tags in four list modes, followed by a list whose owner has no tags.
TEST_F(Gallery, TagLists)
{
    kittest::TagOwner owner;
    owner.tags = { "Chelsea", "SoHo", "Upper West Side", "Tribeca" };
    kittest::TagOwner empty;
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> rows;
        for (const auto& [mode, name] : QList<std::pair<TagListViewMode, QString>> { { TagListViewMode::none, "none" },
                 { TagListViewMode::buttonAddition, "buttonAddition" },
                 { TagListViewMode::typeAddition, "typeAddition" }, { TagListViewMode::button, "button" } }) {
            // These heights set the frame listIn starts from; it refits the strip afterwards. With
            // the insets, 60 leaves 48 for the list and 79 leaves 67.
            platform::View* row = strip(width, mode == TagListViewMode::buttonAddition ? 79 : 60);
            listIn(row, owner, mode, row->bounds().adjusted(16, 8, -16, -4), QStringLiteral("Neighborhoods"));
            testsupport::settle({ .layout = row, .events = false });
            rows << std::make_pair(QStringLiteral("Mode ") + name, static_cast<QWidget*>(row));
        }
        platform::View* none = strip(width, 60);
        listIn(none, empty, TagListViewMode::typeAddition, none->bounds().adjusted(16, 8, -16, -4), {});
        testsupport::settle({ .layout = none, .events = false });
        rows << std::make_pair(QStringLiteral("Mode typeAddition without tags"), static_cast<QWidget*>(none));
        kittest::saveGallery(QStringLiteral("kit-tag-lists"), device.name, rows, width);
    }
}

// Gives the list more tags than its two rows can show, so that the cell standing for the rest has
// to appear in both button modes.
TEST_F(Gallery, TagListMore)
{
    kittest::TagOwner owner;
    // Repeats six names four times: index 6 gives "Chelsea" again.
    for (int i = 0; i < 24; ++i)
        owner.tags << QStringList { "Chelsea", "SoHo", "Upper West Side", "Tribeca", "Harlem", "Midtown East" }[i % 6];
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        platform::View* adding = strip(width, 110);
        TagListView* a = listIn(adding, owner, TagListViewMode::buttonAddition,
            adding->bounds().adjusted(16, 8, -16, -4), QStringLiteral("Buildings"));
        platform::View* buttons = strip(width, 75);
        TagListView* b
            = listIn(buttons, owner, TagListViewMode::button, buttons->bounds().adjusted(16, 8, -16, -4), {});
        testsupport::settle({ .layout = adding, .events = false });
        testsupport::settle({ .layout = buttons, .events = false });
        // Checked after settling, when the layout has decided what fits. EXPECT rather than ASSERT
        // lets the picture be written even when the cell is absent, which helps to see why.
        EXPECT_TRUE(a->moreCellIndexPath());
        EXPECT_TRUE(b->moreCellIndexPath());
        kittest::saveGallery(QStringLiteral("kit-tag-list-more"), device.name,
            { { "24 tags in two rows, mode buttonAddition", adding }, { "24 tags in two rows, mode button", buttons } },
            width);
    }
}

namespace {

// Holds the recipients for the "To" input and answers its questions from `list`, so a removal
// shows in the next answers.
struct RecipientOwner : TextInputViewDelegate
{
    QStringList list { "ann@example.com", "bo@example.com", "cy.agent@example.com" };
    QStringList tags(TextInputView*) override { return list; }
    QList<TagViewMode> tagViewModes(TextInputView*) override
    {
        // One mode per tag, sized from the list at the time of the call, so the two answers keep
        // the same length after a removal.
        return QList<TagViewMode>(list.size(), TagViewMode::labelAndButton);
    }
    // There is no range check here: `row` must be a valid index into `list`.
    void textInputViewRemoveTagAtRow(TextInputView*, int row) override { list.removeAt(row); }
    bool textInputViewShouldBeginEditing(TextInputView*, QWidget*) override { return true; }
};

} // namespace

// Stacks four inputs in one picture: a single-line field, a text view with a counter, a tag list
// and a required input left empty. They have no strip, so own() keeps them.
TEST_F(Gallery, TextInput)
{
    RecipientOwner recipients;
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        auto* field = own(new TextInputView);
        field->setFrame(QRectF(0, 0, width, TextInputView::defaultHeight));
        field->setViewTitle(QStringLiteral("Subject"));
        field->setSubviewType(TextInputView::subviewType::textField);
        field->setText(QStringLiteral("Two bedrooms near the park"), QStringLiteral("Subject"));

        auto* text = own(new TextInputView);
        text->setFrame(QRectF(0, 0, width, 110));
        text->layoutIfNeeded();
        text->setViewTitle(QStringLiteral("Message"));
        text->setMaxTextViewHeight(70);
        text->showCharacterCount(true);
        text->setText(QStringLiteral("Hello, I would like to see the apartment on Saturday morning if it is still "
                                     "available. Thank you!"),
            QStringLiteral("Message"));
        text->setSubviewType(TextInputView::subviewType::textView);
        text->showCharacterCount(true);

        auto* to = own(new TextInputView);
        to->setFrame(QRectF(0, 0, width, 100));
        // Set before the mode, the type and the reload, so that the tags can be asked for by the
        // time the list is filled.
        to->delegate = &recipients;
        to->setViewTitle(QStringLiteral("To"));
        to->setTagMode(TagViewMode::labelAndButton, TagListViewMode::typeAddition);
        to->setSubviewType(TextInputView::subviewType::tagListView);
        to->reloadTagContainerView();

        auto* required = own(new TextInputView);
        required->setFrame(QRectF(0, 0, width, TextInputView::defaultHeight));
        required->setViewTitle(QStringLiteral("Tag Name"), QStringLiteral("A tag needs a name"));
        required->setSubviewType(TextInputView::subviewType::textField);
        required->setRequiredInput(true);
        // No text is passed, just the second string, which leaves the input in the empty required
        // state that the caption names.
        required->setText(std::nullopt, QStringLiteral("Name your tag"));
        for (QWidget* w : { static_cast<QWidget*>(field), static_cast<QWidget*>(text), static_cast<QWidget*>(to),
                 static_cast<QWidget*>(required) })
            testsupport::settle({ .layout = w, .events = false });
        kittest::saveGallery(QStringLiteral("kit-text-input"), device.name,
            { { "Field", field }, { "Text view with its counter", text }, { "Recipients", to },
                { "Empty required input", required } },
            width);
    }
}

namespace {

// Supplies the panel's rows from a fixed list of names. The callbacks below do nothing because the
// test just draws the panel and sets its frame itself.
struct Boundaries : TagCollectionContainerDelegate
{
    QStringList names { "Riverside loop", "Downtown core", "North harbor", "Park district" };
    int numberOfItems(TagCollectionContainer*) override { return int(names.size()); }
    std::pair<QString, QColor> tagAndColor(TagCollectionContainer*, int row) override
    {
        static const QList<QColor> colors { QColor(0x2a, 0x9d, 0x8f), QColor(0xe7, 0x6f, 0x51),
            QColor(0x26, 0x46, 0x53), QColor(0xe9, 0xc4, 0x6a) };
        // Colors repeat when there are more names than colors: with four colors, row 4 would take
        // the first again. The name has no such wrap, so `row` must be below numberOfItems.
        return { names.at(row), colors.at(row % colors.size()) };
    }
    void tagCollectionContainerTouched(TagCollectionContainer*, platform::Button*) override { }
    void tagCollectionContainerEditTagAt(TagCollectionContainer*, int) override { }
    void tagCollectionContainerRemoveTagAt(TagCollectionContainer*, int) override { }
    void tagCollectionContainerUpdate(TagCollectionContainer*, double, std::optional<bool>, bool) override { }
};

} // namespace

// Draws the panel collapsed and expanded, each over its own backdrop and into its own picture.
TEST_F(Gallery, TagPanel)
{
    Boundaries owner;
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        for (bool expanded : { false, true }) {
            platform::View* map = strip(width, 260);
            // A plain tint in place of the strip's white, so the panel's edges stand out.
            map->setBackgroundColor(QColor(0xdf, 0xe8, 0xe4));
            auto* panel = new TagCollectionContainer(map);
            panel->awakeFromNib();
            // Comes before heightForShow and reload, so the panel has its rows to ask for in both.
            panel->delegate = &owner;
            const double height = panel->heightForShow(expanded);
            // Rests the panel on the bottom edge of the 260 point strip: a height of 60 puts its
            // top at 200. The 260 here must match the strip's height.
            panel->setFrame(QRectF(0, 260 - height, width, height));
            panel->reload();
            testsupport::settle({ .layout = map, .events = false });
            kittest::saveGallery(
                expanded ? QStringLiteral("kit-tag-panel-expanded") : QStringLiteral("kit-tag-panel-collapsed"),
                device.name,
                { { expanded ? QStringLiteral("Expanded: every row up to the limit")
                             : QStringLiteral("Collapsed: one row"),
                    map } },
                width);
        }
    }
}

// Applies the view extension helpers to plain views, grouped in four strips: separators and
// borders, shapes, a gradient and line images.
TEST_F(Gallery, ViewHelpers)
{
    using namespace UIViewExtension;
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        platform::View* separators = strip(width, 70);
        auto* top = new platform::View(QRectF(16, 8, width - 32, 24), separators);
        top->setBackgroundColor(QColor(0xf7, 0xf7, 0xf7));
        showSeparatorLine(top, true, UIColor::gray96(), 0, true);
        auto* bottom = new platform::View(QRectF(16, 40, width - 32, 24), separators);
        bottom->setBackgroundColor(QColor(0xf7, 0xf7, 0xf7));
        showSeparatorLine(bottom, true, UIColor::gray96(), 16, false);
        addBottomBorderWithColor(bottom, UIColor::tradewindLight(), 2);
        addLeftBorderWithColor(top, UIColor::red218(), 3);

        platform::View* shapes = strip(width, 90);
        // The frame is square because a circle needs equal sides. The shapes in this strip sit at
        // fixed positions; the last ends at x 370, so a narrower strip would cut it off.
        auto* circle = new platform::View(QRectF(16, 10, 60, 60), shapes);
        circle->setBackgroundColor(UIColor::tradewindLight());
        makeCircular(circle);
        // Gets no background color, so the picture shows the outline by itself.
        auto* pill = new platform::View(QRectF(90, 25, 110, 30), shapes);
        setRoundBorder(pill, 1.5, UIColor::tradewindLight());
        auto* corners = new platform::View(QRectF(215, 10, 70, 60), shapes);
        corners->setBackgroundColor(UIColor::gray96());
        roundCorners(corners, platform::Corner::topLeft | platform::Corner::bottomRight, 16);
        auto* shadow = new platform::View(QRectF(300, 15, 70, 50), shapes);
        // White on white: the shadow is what sets this view off from the strip.
        shadow->setBackgroundColor(Qt::white);
        setShadowSetting(shadow, QSizeF(0, 2), QColor(0, 0, 0, 90));

        platform::View* gradient = strip(width, 60);
        auto* fill = new platform::View(QRectF(16, 5, width - 32, 50), gradient);
        setTopDownGradient(fill, UIColor::tradewindLight(), Qt::white);

        platform::View* lines = strip(width, 80);
        // dotLine returns an optional. If it has no value, the empty image leaves a gap in the
        // picture instead of stopping the test. The requested size equals the frame set below, so
        // the line is shown unscaled.
        auto* solid = new platform::ImageView(
            UIImageExtension::dotLine(UIColor::gray96(), 1, QSizeF(10, 70), LineStyle::line).value_or(QImage()), lines);
        solid->setFrame(QRectF(30, 5, 10, 70));
        auto* dotted = new platform::ImageView(
            UIImageExtension::dotLine(UIColor::tradewindLight(), 2, QSizeF(10, 70), LineStyle::dotted)
                .value_or(QImage()),
            lines);
        dotted->setFrame(QRectF(60, 5, 10, 70));
        for (QWidget* w : { static_cast<QWidget*>(separators), static_cast<QWidget*>(shapes),
                 static_cast<QWidget*>(gradient), static_cast<QWidget*>(lines) })
            testsupport::settle({ .layout = w, .events = false });
        kittest::saveGallery(QStringLiteral("kit-view-helpers"), device.name,
            { { "Separators top and bottom, borders", separators },
                { "Circle, pill with border, two round corners, shadow", shapes }, { "Top-down gradient", gradient },
                { "Solid and dotted line images", lines } },
            width);
    }
}

// Puts the label helpers on one strip, in rows at y 5, 40, 75, 110 and 150.
TEST_F(Gallery, Labels)
{
    using namespace UILabelExtension;
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        platform::View* box = strip(width, 200);
        // Makes a label with the shared font, color and full-width frame at a given y. Callers
        // that need another width replace the frame afterwards.
        const auto label = [&](double y) {
            auto* l = new platform::Label(box);
            l->setFrame(QRectF(16, y, width - 32, 30));
            l->setFont(UIFont::semiBoldFont(20));
            l->setTextColor(UIColor::gray96());
            return l;
        };
        // This helper and the next set the text themselves. highlightText and addImage take no
        // label text, so those labels get theirs first.
        setSuperscriptedText(label(5), QStringLiteral("21st and 42nd Streets"));
        setSqftSuperscriptedText(label(40), QStringLiteral("1,200 ft2 · 3 beds"));
        platform::Label* highlighted = label(75);
        highlighted->setText(QStringLiteral("Doorman building with a roof deck"));
        highlightText(highlighted, QStringLiteral("roof deck"));
        platform::Label* before = label(110);
        before->setText(QStringLiteral("New tag"));
        addImage(before, QStringLiteral("addTag"), false);
        platform::Label* after = label(110);
        // Shares the row at 110 with the label before it, so it is moved to the right half. At a
        // width of 375 it starts at 187.5 and is 171.5 wide, ending at the usual 16 point margin.
        after->setFrame(QRectF(width / 2, 110, width / 2 - 16, 30));
        after->setText(QStringLiteral("Saved"));
        addImage(after, QStringLiteral("checkmark"), true);
        platform::Label* shrunk = label(150);
        // Fixed at 180 points on both devices, to be too narrow for the address at the label's
        // normal size. It is set before setScaledText, which needs the final width to fit the text
        // to.
        shrunk->setFrame(QRectF(16, 150, 180, 30));
        setScaledText(shrunk, QStringLiteral("1 West 72nd Street, Apartment 14B"));
        testsupport::settle({ .layout = box, .events = false });
        kittest::saveGallery(QStringLiteral("kit-labels"), device.name,
            { { "Ordinal, ft², highlight, images, shrink to fit", box } }, width);
    }
}

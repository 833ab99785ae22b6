// The gallery of the report form's cells, the long-text editor, the progress row, the listing
// cards, the photo views, buttons, headers and the tag block, on a phone's and a tablet's width, in
// the order the report form shows them.
#include "VeltmoorUI/Button/RoundButton.h"
#include "VeltmoorUI/Button/SubmitButton.h"
#include "VeltmoorUI/Cell/CollectionView/HeaderCollectionReusableView.h"
#include "VeltmoorUI/Cell/CollectionView/ReportListingCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/TagsContainerCollectionViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/MultiSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/PhotoPreviewTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SlideWithSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextInputTableViewCell.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/InputTextView.h"
#include "VeltmoorUI/PhotoPreviewView.h"
#include "VeltmoorUI/PhotosEditView.h"
#include "VeltmoorUI/ReportProgressView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Toolbar.h"

#include "KitTestSupport.h"
#include "ReportFormTestSupport.h"

#include "support/Settle.h"

using kittest::Device;
using kittest::devices;

namespace {

// Builds views with sample content and saves them as captioned pictures, one gallery for each
// device in a test. A test loops over the devices, makes its views through the fixture's helpers,
// fills them, collects caption and view pairs, and hands the list to `save`, which settles the
// layout before drawing. The fixture owns the top-level views until the test ends, so raw pointers
// to them stay valid throughout. Content, closures and sizes have to be in place before a view is
// reloaded or saved, because the picture shows whatever state it has then.
class ReportGallery : public kittest::GalleryTest
{
protected:
    // Moves the ownership into the fixture's list and hands back the pointer with its own type, so
    // the caller can go on configuring the view without a cast.
    template<class T> T* own(std::unique_ptr<T> view)
    {
        T* raw = view.release();
        m_owned.emplace_back(raw);
        return raw;
    }
    // For a view made with plain `new`. It must have no parent, since a Qt parent deletes its
    // children and the view would then have two owners.
    template<class T> T* own(T* view)
    {
        m_owned.emplace_back(view);
        return view;
    }
    // A plain backdrop for views that are pictured together. Children created with the strip as
    // parent are deleted with it and must not be passed to `own` as well.
    platform::View* strip(double width, double height, const QColor& color = Qt::white)
    {
        auto* view = own(new platform::View(QRectF(0, 0, width, height)));
        view->setBackgroundColor(color);
        return view;
    }
    // Makes a cell of the given size, owned by the fixture. The height is fixed here, so a caller
    // whose content decides the height has to measure it first, as the choice cells do with
    // `viewHeight`.
    template<class T> T* row(double width, double height)
    {
        T* made = own(kittest::awake<T>(QRectF(0, 0, width, height)));
        made->setBackgroundColor(Qt::white);
        return made;
    }
    // Every view is laid out before the first one is drawn. The pictures follow the order of the
    // list, and the device name keeps the phone's gallery apart from the tablet's.
    void save(const QString& name, const Device& device, const QList<std::pair<QString, QWidget*>>& views, double width)
    {
        for (const auto& entry : views)
            testsupport::settle({ .layout = entry.second, .events = false });
        kittest::saveGallery(name, device.name, views, width);
    }
    // Holds the views as plain widgets; the virtual destructor of QWidget lets each be deleted as
    // its real type. Views from an earlier device stay here while the next one is pictured.
    std::vector<std::unique_ptr<QWidget>> m_owned;
};

// Twice: grid items configured before their first placement are configured again where they stand.
template<class Row> void reloadTwice(Row* cell)
{
    // The first round creates and places the items, so the second finds them already standing at
    // their final size.
    for (int i = 0; i < 2; ++i) {
        cell->reloadData();
        testsupport::layOutAll(cell);
    }
}

} // namespace

TEST_F(ReportGallery, TextCells)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> views;

        auto* empty = row<TextFieldTableViewCell>(width, 52);
        empty->setTitle(QStringLiteral("Asking price"));
        // The mark for a required field is shown on this cell and left off the filled one below,
        // so the gallery has both.
        empty->showRequiredView(true);
        empty->textField()->setKeyboardType(platform::KeyboardType::decimalPad);
        empty->textField()->setPlaceholder(QStringLiteral("Enter amount"));
        // The field has no text, so this shows how the prefix and the placeholder stand side by
        // side. The next cell has the same prefix before real text.
        empty->setTextFieldPrefix(QStringLiteral("$"));
        UIViewExtension::showSeparatorLine(empty, true);
        views << std::make_pair(QStringLiteral("Text field, empty (placeholder)"), empty);

        auto* filled = row<TextFieldTableViewCell>(width, 52);
        filled->setTitle(QStringLiteral("Asking price"));
        filled->textField()->setText(QStringLiteral("1,250,000"));
        filled->setTextFieldPrefix(QStringLiteral("$"));
        UIViewExtension::showSeparatorLine(filled, true);
        views << std::make_pair(QStringLiteral("Text field with the prefix before the text"), filled);

        auto* recipients = row<TextInputTableViewCell>(width, 150);
        // Tags and modes come from two separate closures and are matched by position, so both
        // lists need the same length: two addresses, two modes.
        recipients->tagsClosure = [] {
            return QStringList { QStringLiteral("ana.reyes@example.com"), QStringLiteral("buyers@example.com") };
        };
        recipients->tagViewModesClosure = [] {
            return QList<TagViewMode> { TagViewMode::labelAndButton, TagViewMode::labelAndButton };
        };
        TextInputView* input = recipients->textInputView;
        input->setTag(TextInputViewType::ccEmail);
        input->setViewTitle(QStringLiteral("Send a copy to"));
        input->setRequiredInput(true);
        input->setTagMode(TagViewMode::labelAndButton, TagListViewMode::typeAddition);
        input->setSubviewType(TextInputView::subviewType::tagListView);
        // Comes last, once the closures, the modes and the tag list as the chosen subview are all
        // set, so that the tags are built from the finished setup.
        input->reloadTagContainerView();
        views << std::make_pair(QStringLiteral("Text input: recipients"), recipients);

        auto* line = row<TextInputTableViewCell>(width, 104);
        line->textInputView->setTag(TextInputViewType::subject);
        line->textInputView->setViewTitle(QStringLiteral("Subject"));
        line->textInputView->setSubviewType(TextInputView::subviewType::textField);
        // The second text is the placeholder, handed over together with the content. Here the
        // content is present, so the content is what shows.
        line->textInputView->setText(QStringLiteral("Comparables for 245 West 21st Street"), QStringLiteral("Subject"));
        views << std::make_pair(QStringLiteral("Text input: full line"), line);

        const QString message = QStringLiteral(
            "The three comparables closed within the last six months, all within four blocks, and all with "
            "outdoor space. The subject's renovated kitchen puts it at the top of the range.");
        // The message is measured at the width left for the text, the cell's width less its side
        // insets. Measured at the full width, it could wrap into fewer lines than it does in the
        // cell, and the cell would come out too low.
        const QSizeF size = TextInputTableViewCell::cellHeight(message, width - TextInputTableViewCell::textViewSideInsets);
        auto* multi = row<TextInputTableViewCell>(width, size.height());
        multi->textInputView->setTag(TextInputViewType::message);
        multi->textInputView->setViewTitle(QStringLiteral("Message"));
        multi->textInputView->setMaxTextViewHeight(TextInputTableViewCell::maxHeight);
        multi->textInputView->setSubviewType(TextInputView::subviewType::textView);
        multi->textInputView->setText(message, QStringLiteral("Add a message"));
        // One point more than the height the cell was made with, so this counts as a change of
        // size now that the text is in; setting the same frame again would not.
        multi->setFrame(QRectF(0, 0, width, size.height() + 1));
        views << std::make_pair(QStringLiteral("Text input: multi-line"), multi);
        save(QStringLiteral("kit-report-text-cells"), device, views, width);
    }
}

TEST_F(ReportGallery, Editor)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        auto* editor = own(new InputTextView(QRectF(0, 0, width, 300)));
        editor->textView->setText(QStringLiteral(
            "North-facing living room with two windows over the garden, a wood-burning fireplace and built-in "
            "shelves. The kitchen was redone last year with stone counters."));
        // The count is written by hand and does not depend on the sample text above. Both have to
        // be edited to keep them in step.
        editor->countLabel()->setText(QStringLiteral("152/500"));
        editor->setCountLabelTextColor(UIColor::gray96());
        platform::Toolbar* bar = editor->toolbar();
        bar->setFrame(QRectF(0, 0, width, 50));
        // The bar needs its size and a finished layout before it is grabbed below, since a grab
        // draws the layout as it is at that moment.
        bar->layoutIfNeeded();
        auto* above = strip(width, 50);
        auto* picture = new platform::ImageView(above);
        picture->setFrame(QRectF(0, 0, width, 50));
        // The bar remains the editor's own; the strip shows only an image of it. Anything changed
        // on the bar after this line would be missing from the picture.
        picture->setImage(bar->grab().toImage());
        save(QStringLiteral("kit-report-editor"), device,
            { { QStringLiteral("Editor"), editor }, { QStringLiteral("Above the keyboard: count and Done"), above } },
            width);
    }
}

TEST_F(ReportGallery, ChoiceCells)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> views;
        const QStringList types { QStringLiteral("Condominium"), QStringLiteral("Co-op"), QStringLiteral("Townhouse"),
            QStringLiteral("Multi-family"), QStringLiteral("Rental") };
        // Makes the same cell in two heights: closed it has the fixed cell height, open it has the
        // height computed for these five types at this width.
        const auto single = [&](bool open) {
            auto* cell = row<MultiSelectionTableViewCell>(
                width, open ? MultiSelectionGrid::viewHeight(width, types) : MultiSelectionTableViewCell::cellHeight);
            // Keeps whatever extends below the closed cell's frame out of the picture.
            cell->setClipsToBounds(true);
            cell->setTitle(QStringLiteral("Property type"));
            cell->showRequiredView(true);
            cell->textField()->setPlaceholder(QStringLiteral("Choose one"));
            // Index 0 is "Condominium", the same entry `showSelection` gets as `types.first()`.
            // The two are set separately and have to agree, or the badge and the marked choice
            // would differ.
            cell->isSelectClosure = [](int index) { return index == 0; };
            cell->showSelection(types.first(), open);
            cell->selections = types;
            cell->setSelectType(SelectType::single);
            // Only now are the choices, the select type and the closure complete, so the grid is
            // filled after them.
            reloadTwice(cell);
            return cell;
        };
        views << std::make_pair(QStringLiteral("Single choice, closed with its badge"), single(false));
        views << std::make_pair(QStringLiteral("Single choice, open"), single(true));

        const QStringList features { QStringLiteral("Doorman"), QStringLiteral("Elevator"), QStringLiteral("Gym"),
            QStringLiteral("Roof deck"), QStringLiteral("Laundry"), QStringLiteral("Storage"), QStringLiteral("Pets") };
        auto* multiple = row<MultiSelectionTableViewCell>(width, MultiSelectionGrid::viewHeight(width, features));
        multiple->setTitle(QStringLiteral("Building features"));
        // Marks Elevator, Roof deck and Pets, by their positions 1, 3 and 6 in the list.
        // Reordering the features moves the marks to other names.
        multiple->isSelectClosure = [](int index) { return index == 1 || index == 3 || index == 6; };
        multiple->selections = features;
        multiple->setSelectType(SelectType::multiple);
        reloadTwice(multiple);
        views << std::make_pair(QStringLiteral("Multiple choice"), multiple);

        const QStringList floors { QStringLiteral("Oak"), QStringLiteral("Maple"), QStringLiteral("Walnut"),
            QStringLiteral("Parquet") };
        auto* sub = row<SlideWithSelectionTableViewCell>(width, SlideWithSelectionParts::viewHeight(width, floors));
        // The list is captured by value because the cell outlives it: `floors` ends with this
        // round of the loop, whereas the cell stays in the fixture until the test is over.
        sub->fieldClosure = [floors] { return floors; };
        // Positions 0 and 3, Oak and Parquet. That makes the two of four named in the count text
        // below, which is a fixed string and is not worked out from this closure.
        sub->isSelectClosure = [](int index) { return index == 0 || index == 3; };
        sub->setCellTitle(
            QStringLiteral("Floors"), { QStringLiteral("Wood"), QStringLiteral("Stone"), QStringLiteral("Carpet") }, 0);
        sub->showRequiredView(true);
        sub->setSelectionCountLabel(QStringLiteral("2 of 4 selected"));
        testsupport::layOutAll(sub);
        reloadTwice(sub);
        views << std::make_pair(QStringLiteral("Choice with sub-selection"), sub);
        save(QStringLiteral("kit-report-choice-cells"), device, views, width);
    }
}

TEST_F(ReportGallery, Progress)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> views;
        const QStringList steps { QStringLiteral("Type"), QStringLiteral("Subject"), QStringLiteral("Comparables"),
            QStringLiteral("Details"), QStringLiteral("Send") };
        // The steps are numbered 0 to 4, so 2 is "Comparables" and 5 lies one past "Send", the
        // position once every step is behind the user.
        for (const auto& [index, caption] : QList<std::pair<int, QString>> { { 0, QStringLiteral("At the first step") },
                 { 2, QStringLiteral("At a middle step") }, { 5, QStringLiteral("Past the last step") } }) {
            // A new view for each position, since all three are drawn at the end; one view used
            // again would appear three times in its last state.
            auto* progress = own(new ReportProgressView(steps));
            progress->setFrame(QRectF(0, 0, width, 44));
            progress->setBackgroundColor(Qt::white);
            progress->showEditingProgress(index, false);
            views << std::make_pair(caption, progress);
        }
        save(QStringLiteral("kit-report-progress"), device, views, width);
    }
}

TEST_F(ReportGallery, Cards)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        // On a tablet the wizard's list stands in a panel 31% of the screen wide.
        const double cardWidth = device.profile.idiom == platform::UserInterfaceIdiom::phone ? width : width * 0.31;
        QList<std::pair<QString, QWidget*>> views;
        // One recipe for the card's variants. A number of 0 stands for the subject property, which
        // gets no order label and has its left view hidden; `edit` chooses the buttons behind the
        // card and `open` slides the front away to show them.
        const auto card = [&](int number, bool edit, bool open) {
            auto* made = row<ReportListingCollectionViewCell>(cardWidth, ReportListingCollectionViewCell::height);
            made->setAddress(QStringLiteral("245 West 21st Street, Unit 4B"));
            made->setLine2Text({ QStringLiteral("$1,250,000"), QStringLiteral("Open Sun 1-3 PM") });
            made->setLine3Text({ QStringLiteral("Condo"), QStringLiteral("2 bd"), QStringLiteral("2 ba"),
                QStringLiteral("1,100 ft2") });
            made->setupSlidableViewButtons(edit);
            // Passes no value at all for 0, rather than the text "0".
            made->setOrderLabel(number > 0 ? std::optional<QString>(QString::number(number)) : std::nullopt);
            made->setUpGestureRecognition();
            made->hideLeftView(number == 0);
            // The slide below starts from the front view's current frame, so the card must have
            // been laid out before it.
            testsupport::layOutAll(made);
            if (open)
                made->animateOpen(made->slideableView()->frame());
            // The line belongs to the front view, not to the cell, so it travels with the front
            // when the card is open and does not cross the buttons.
            UIViewExtension::showSeparatorLine(made->slideableView(), true, UIColor::lightGray230());
            return made;
        };
        views << std::make_pair(QStringLiteral("Closed"), card(1, true, false));
        views << std::make_pair(QStringLiteral("Open with edit and delete"), card(2, true, true));
        views << std::make_pair(QStringLiteral("Open with delete only"), card(3, false, true));
        views << std::make_pair(QStringLiteral("The subject, without its number"), card(0, true, false));
        auto* dragged = card(4, true, false);
        dragged->animateTranparentBackground(true, false);
        // Grey rather than white, so that it can be told apart from the card's own white where the
        // card is see-through.
        auto* under = strip(cardWidth, ReportListingCollectionViewCell::height, UIColor::lightGray230());
        under->addSubview(dragged);
        // The strip under it holds it now.
        const auto held
            = std::find_if(m_owned.begin(), m_owned.end(), [dragged](const auto& p) { return p.get() == dragged; });
        // The card came from `row`, so the search is certain to find it in the list. The order
        // matters: `release` gives it up without deleting it, then the empty entry goes. Erasing
        // alone would delete the card at once, and leaving the entry would give the card two
        // owners.
        held->release();
        m_owned.erase(held);
        views << std::make_pair(QStringLiteral("See-through while dragged (over the list)"), under);
        save(QStringLiteral("kit-report-cards"), device, views, width);
    }
}

TEST_F(ReportGallery, PhotoEditGrid)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        QList<QImage> images;
        // Photos 2 and 5 are upright, 1200 by 1600, and the other six lie flat, so the grid has to
        // fit both shapes into equal cells.
        for (int i = 0; i < 8; ++i)
            images << kittest::photo(i % 3 == 2 ? QSize(1200, 1600) : QSize(1600, 1200), i);
        // Selected are 0, 2, 3 and 6: four of eight, matching the "4/8" set by hand below.
        const QList<bool> selections { true, false, true, true, false, false, true, false };
        auto* view = own(new PhotosEditView(QRectF(0, 0, width, 620)));
        view->imagesClosure = [images] { return images; };
        view->selectionsClosure = [selections] { return selections; };
        // A photo's number is the count of selected ones up to and including itself: photo 3 gives
        // 3, because 0, 2 and 3 are selected, and photo 6 gives 4. An unselected photo gets the
        // count so far, so photo 1 answers 1, the same as photo 0; a label is returned in either
        // case.
        view->indexLabelClosure = [selections](int n) -> std::optional<QString> {
            int number = 0;
            for (int i = 0; i <= n; ++i)
                number += selections.value(i) ? 1 : 0;
            return QString::number(number);
        };
        view->setTitle(QStringLiteral("Photos"), QStringLiteral("Tap to choose, drag a badge to reorder"));
        view->setCountLabel(QStringLiteral("4/8"));
        // The tablet uses larger cells for the same eight photos. The size is set before the
        // reload, which is when the grid is filled.
        view->setCellSize(device.profile.idiom == platform::UserInterfaceIdiom::phone ? PhotosEditView::smallCellSize
                                                                                      : QSizeF(230, 172));
        view->reloadData();
        testsupport::layOutAll(view);
        save(QStringLiteral("kit-photo-edit-grid"), device,
            { { QStringLiteral("Some photos selected and numbered"), view } }, width);
    }
}

TEST_F(ReportGallery, PhotoPreview)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        QList<QImage> images;
        // The numbers passed on are 3 to 7.
        for (int i = 0; i < 5; ++i)
            images << kittest::photo(QSize(1600, 1200), i + 3);
        // Both cells get the same calls in the same order; what differs is the list of images and
        // the height of the frame, the whole view here and only its top part for the title alone.
        auto* withPhotos = row<PhotoPreviewTableViewCell>(width, PhotoPreviewView::viewHeight);
        withPhotos->showRequiredView(true);
        withPhotos->photosPreviewView->imagesClosure = [images] { return images; };
        withPhotos->photosPreviewView->setTitle(QStringLiteral("Photo"));
        withPhotos->photosPreviewView->adjustHeight(true);
        auto* titleOnly = row<PhotoPreviewTableViewCell>(width, PhotoPreviewView::topHeight);
        // An empty list rather than no closure, so the view still has something to ask and learns
        // that there are no photos.
        titleOnly->photosPreviewView->imagesClosure = [] { return QList<QImage>(); };
        titleOnly->photosPreviewView->setTitle(QStringLiteral("Photo"));
        titleOnly->photosPreviewView->adjustHeight(true);
        save(QStringLiteral("kit-photo-preview"), device,
            { { QStringLiteral("With photos"), withPhotos }, { QStringLiteral("Title only"), titleOnly } }, width);
    }
}

TEST_F(ReportGallery, ButtonsHeadersAndTags)
{
    for (const Device& device : devices()) {
        const double width = widthOf(device);
        QList<std::pair<QString, QWidget*>> views;

        auto* pills = strip(width, 58);
        // The buttons span 20 to 170 and 182 to 332, leaving 12 between them. Being children of
        // the strip, they are deleted with it and not handed to the fixture.
        auto* chosen = new RoundButton(QRectF(20, 8, 150, 42), pills);
        chosen->setTitle(QStringLiteral("Comparables"));
        chosen->setButtonSelected(true);
        auto* other = new RoundButton(QRectF(182, 8, 150, 42), pills);
        other->setTitle(QStringLiteral("Market report"));
        other->setButtonSelected(false);
        views << std::make_pair(QStringLiteral("Round buttons: selected, not selected"), pills);

        auto* submits = strip(width, 64);
        // The 52 is two margins of 20 and a gap of 12. At a width of 390 each button is 169 wide;
        // the second starts at 32 + 169 = 201 and ends at 370, again 20 from the edge.
        auto* disabled = new SubmitButton(QRectF(20, 10, (width - 52) / 2, 44), submits);
        // This button is left in the state it is created in, which is the disabled one; the other
        // has to be enabled by a call.
        disabled->setTitle(QStringLiteral("Apply"));
        auto* enabled = new SubmitButton(QRectF(32 + (width - 52) / 2, 10, (width - 52) / 2, 44), submits);
        enabled->setTitle(QStringLiteral("Apply"));
        enabled->enableButton(true);
        views << std::make_pair(QStringLiteral("Submit: disabled, enabled"), submits);

        // The flag decides the title, the button and the caption together, so each header is shown
        // in a matching combination.
        for (const bool add : { true, false }) {
            auto* header = own(new HeaderCollectionReusableView);
            header->setFrame(QRectF(0, 0, width, 44));
            header->setBackgroundColor(Qt::white);
            header->label()->setText(add ? QStringLiteral("Comparables") : QStringLiteral("Subject property"));
            header->showButton(add);
            views << std::make_pair(
                add ? QStringLiteral("Header with its add button") : QStringLiteral("Header"), header);
        }

        auto* tags = row<TagsContainerCollectionViewCell>(width, 96);
        tags->setPlaceholder(QStringLiteral("You have no tags yet"));
        // The three lists are matched by position and have five entries each: tag 3, "Open house",
        // takes the fourth mode and the fourth colour. A tag added here needs a colour too, and
        // the 5 in the list of modes has to grow with it.
        tags->setTags({ QStringLiteral("Chelsea"), QStringLiteral("Doorman"), QStringLiteral("Pets OK"),
                          QStringLiteral("Open house"), QStringLiteral("Price cut") },
            QList<TagViewMode>(5, TagViewMode::labelOnly),
            { UIColor::tradewindLight(), UIColor::red218(), UIColor::grayImage(), UIColor::tradewindLight(),
                UIColor::redAmenityCross() });
        views << std::make_pair(QStringLiteral("Tag block with tags"), tags);
        auto* none = row<TagsContainerCollectionViewCell>(width, 60);
        none->setPlaceholder(QStringLiteral("You have no tags yet"));
        // With no tags the placeholder takes their place. The block above has the same placeholder
        // text set, but its tags are what show.
        none->setTags({}, {}, {});
        views << std::make_pair(QStringLiteral("Tag block with its placeholder"), none);
        save(QStringLiteral("kit-report-buttons-headers"), device, views, width);
    }
}

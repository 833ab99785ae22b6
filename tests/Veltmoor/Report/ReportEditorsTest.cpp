// The report form's recipient, one-line and long text rows with the drawer text editor, and the
// photo rows with the drawer photo grid.
#include "ReportFormTestSupport.h"

#include "VeltmoorUI/Cell/TableView/Report/PhotoPreviewTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextInputTableViewCell.h"
#include "VeltmoorUI/InputTextView.h"
#include "VeltmoorUI/PhotoPreviewView.h"
#include "VeltmoorUI/PhotosEditView.h"
#include "VeltmoorUI/TagListView/TagListView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include "support/Settle.h"

using namespace reportform;

namespace {

class ReportEditorsTest : public FormScreenTest
{
protected:
    TextInputTableViewCell* input(int row) { return cell<TextInputTableViewCell>(row); }
    InputTextView* editor()
    {
        const QList<QWidget*> views = screen->drawerView()->subviews();
        return views.isEmpty() ? nullptr : dynamic_cast<InputTextView*>(views.first());
    }
    // Types an address into the recipient row's typing field and presses Return.
    void enterAddress(int row, const QString& address)
    {
        TagListView* tags = input(row)->textInputView->tagContainerView();
        platform::TextField* field = tags->searchTextField();
        ASSERT_TRUE(field);
        uitest::click(field);
        uitest::type(field, address);
        uitest::key(field, Qt::Key_Return);
        testsupport::settle();
    }
};

TEST_F(ReportEditorsTest, TheThreeTextPresentations)
{
    Element message = element(R"({"element_class": "text", "ui_type": "multi-line", "title": "Message", "max": 10})");
    message.text = QStringLiteral("0123456789x");
    show({ element(R"({"element_class": "text", "ui_type": "tag-bubble", "title": "Send To", "max": 2, "required": true})"),
        element(R"({"element_class": "text", "ui_type": "full-line", "title": "Subject", "max": 12, "placeholder": "About"})"),
        message });
    struct Case
    {
        int row;
        TextInputViewType tag;
        TextInputView::subviewType kind;
        int limit;
        QColor title;
    };
    const Case cases[] = {
        { 0, TextInputViewType::ccEmail, TextInputView::subviewType::tagListView, 2, UIColor::gray96() },
        { 1, TextInputViewType::subject, TextInputView::subviewType::textField, 12, UIColor::gray96() },
        // Over its limit: the title turns red and the form is not valid.
        { 2, TextInputViewType::message, TextInputView::subviewType::textView, 10, UIColor::red234() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        TextInputTableViewCell* row = input(c.row);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->textInputView->tag(), c.tag.rawValue());
        EXPECT_EQ(row->textInputView->type(), c.kind);
        EXPECT_EQ(row->textInputView->maxCharacterCount, c.limit);
        EXPECT_EQ(row->textInputView->titleLabel->textColor(), c.title);
        EXPECT_TRUE(row->textInputView->shrinkButton->isHiddenView());
    }
    EXPECT_FALSE(at(2).isValid());
    EXPECT_FALSE(screen->areElementsValid());

    // The one-line field edits in the row, refuses typing past its limit and writes on leaving.
    TextInputTableViewCell* subject = input(1);
    uitest::click(subject->textInputView->textField);
    uitest::type(subject->textInputView->textField, QStringLiteral("Open house Sunday"));
    EXPECT_EQ(subject->textInputView->textField->text(), "Open house S");
    uitest::key(subject->textInputView->textField, Qt::Key_Return);
    testsupport::settle();
    EXPECT_EQ(at(1).text, "Open house S");
}

TEST_F(ReportEditorsTest, AddressesBecomeBubblesUpToTheLimitAndABadOneStaysToBeCorrected)
{
    show({ element(R"({"element_class": "text", "ui_type": "tag-bubble", "title": "Send To", "max": 2})") });
    enterAddress(0, QStringLiteral("ann@example.com"));
    EXPECT_EQ(at(0).tags, QStringList { "ann@example.com" });

    // Not an address: kept in the typing field, marked, and nothing added.
    enterAddress(0, QStringLiteral("bob@"));
    TextInputView* view = input(0)->textInputView;
    EXPECT_EQ(at(0).tags, QStringList { "ann@example.com" });
    EXPECT_EQ(view->tagContainerView()->searchText(), "bob@");
    EXPECT_FALSE(view->invalidMessageLabel->isHiddenView());
    EXPECT_EQ(view->invalidMessageLabel->text(), "Please enter a valid e-mail address.");
    EXPECT_EQ(view->backgroundColor(), TextInputView::requiredBgColor());

    // Correcting it takes the mark away; the address then joins, and the limit removes the field.
    platform::TextField* field = view->tagContainerView()->searchTextField();
    ASSERT_TRUE(field);
    uitest::click(field);
    uitest::key(field, Qt::Key_End);
    uitest::type(field, QStringLiteral("example.com"));
    EXPECT_TRUE(view->invalidMessageLabel->isHiddenView());
    EXPECT_EQ(view->backgroundColor(), QColor(Qt::white));
    uitest::key(field, Qt::Key_Return);
    testsupport::settle();
    EXPECT_EQ(at(0).tags, (QStringList { "ann@example.com", "bob@example.com" }));
    EXPECT_EQ(view->tagContainerView()->mode(), TagListViewMode::none);
    EXPECT_TRUE(at(0).isValid());

    // Removing one brings the field back.
    input(0)->removeTagClosure(0);
    testsupport::settle();
    EXPECT_EQ(at(0).tags, QStringList { "bob@example.com" });
    EXPECT_EQ(input(0)->textInputView->tagContainerView()->mode(), TagListViewMode::typeAddition);
}

TEST_F(ReportEditorsTest, LongTextsAreWrittenInTheDrawerAndCountedAsTheUserSeesThem)
{
    show({ element(R"({"element_class": "text", "ui_type": "multi-line", "title": "Message", "max": 12, "placeholder": "Write"})") });
    TextInputTableViewCell* row = input(0);
    ASSERT_TRUE(row);
    // A tap on the text opens the drawer editor instead of a keyboard in the row.
    uitest::click(row->textInputView->textView);
    testsupport::settle();
    EXPECT_FALSE(row->textInputView->textView->isFirstResponder());
    ASSERT_TRUE(editor());
    EXPECT_EQ(screen->drawerView()->position(), platform::DrawerPosition::open);
    EXPECT_EQ(editor()->countLabel()->text(), "0 / 12 Characters");
    EXPECT_TRUE(editor()->textView->isFirstResponder());

    // Twelve characters, one of them an emoji of several code points.
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467");
    uitest::type(editor()->textView, QStringLiteral("Hello world"));
    editor()->textView->insertText(family);
    EXPECT_EQ(at(0).text, QStringLiteral("Hello world") + family);
    EXPECT_EQ(editor()->countLabel()->text(), "12 / 12 Characters");
    EXPECT_EQ(editor()->countLabel()->textColor(), UIColor::gray96());
    EXPECT_TRUE(at(0).isValid());

    // One more is kept whole, in red, and the form is invalid until it is shortened.
    uitest::type(editor()->textView, QStringLiteral("!"));
    EXPECT_EQ(at(0).text, QStringLiteral("Hello world") + family + u'!');
    EXPECT_EQ(editor()->countLabel()->text(), "13 / 12 Characters");
    EXPECT_EQ(editor()->countLabel()->textColor(), UIColor::red234());
    EXPECT_FALSE(screen->areElementsValid());

    editor()->doneToolbarButtonTouched();
    testsupport::settle();
    EXPECT_EQ(screen->drawerView()->position(), platform::DrawerPosition::closed);
    EXPECT_EQ(input(0)->textInputView->titleLabel->textColor(), UIColor::red234());
    EXPECT_EQ(input(0)->textInputView->textView->text(), at(0).text.value_or(QString()));

    uitest::click(input(0)->textInputView->textView);
    testsupport::settle();
    ASSERT_TRUE(editor());
    EXPECT_EQ(editor()->textView->text(), at(0).text.value_or(QString()));
    uitest::key(editor()->textView, Qt::Key_End);
    uitest::key(editor()->textView, Qt::Key_Backspace);
    EXPECT_TRUE(screen->areElementsValid());
    editor()->doneToolbarButtonTouched();
    testsupport::settle();
    EXPECT_EQ(input(0)->textInputView->titleLabel->textColor(), UIColor::gray96());
}

TEST_F(ReportEditorsTest, PhotoRowsShowTheirChosenPhotos)
{
    Element required = element(R"({"element_class": "photo-selector", "ui_type": "half-width", "title": "Photo", "max": 3, "required": true})");
    required.photos = photos(4, {}, QStringLiteral("row"));
    required.photos[2]->isSelected = true;
    Element empty = element(R"({"element_class": "photo-selector", "ui_type": "half-width", "title": "Photo", "max": 3})");
    Element unchosen = element(R"({"element_class": "photo-selector", "ui_type": "full-width", "title": "Floorplan", "max": 3})");
    unchosen.photos = photos(2, {}, QStringLiteral("plan"));
    show({ required, empty, unchosen });

    auto* row = cell<PhotoPreviewTableViewCell>(0);
    ASSERT_TRUE(row);
    // Required, and a photo chosen: the strip that marks a choice still to make is gone.
    EXPECT_TRUE(row->requiredView()->isHiddenView());
    EXPECT_EQ(row->photosPreviewView->titleLabel->text(), "Photo");
    EXPECT_EQ(row->photosPreviewView->imagesClosure().size(), 1);
    EXPECT_DOUBLE_EQ(table()->rectForRow(platform::IndexPath(0, 1)).height(), 0);
    auto* plans = cell<PhotoPreviewTableViewCell>(2);
    ASSERT_TRUE(plans);
    EXPECT_DOUBLE_EQ(table()->rectForRow(platform::IndexPath(0, 2)).height(), PhotoPreviewView::topHeight);
    EXPECT_EQ(plans->photosPreviewView->titleLabel->text(), "Floorplans");
}

TEST_F(ReportEditorsTest, TheGridChoosesUpToTheMaximumNumbersAndMovesEveryPhotoDrawnThere)
{
    Element photo = element(R"({"element_class": "photo-selector", "ui_type": "half-width", "title": "Photo", "max": 2, "placeholder": "Choose two"})");
    // The third photo's image is not in memory: it keeps its place with the placeholder.
    photo.photos = photos(4, { 2 });
    show({ photo });
    auto* row = cell<PhotoPreviewTableViewCell>(0);
    ASSERT_TRUE(row);
    row->photosPreviewView->buttonClosure(nullptr);
    testsupport::settle();
    PhotosEditView* grid = screen->photosEditView;
    ASSERT_TRUE(grid);
    EXPECT_EQ(screen->drawerView()->position(), platform::DrawerPosition::open);
    EXPECT_EQ(grid->countLabel->text(), "0/2");
    EXPECT_EQ(grid->subtitleLabel->text(), "Choose two");
    const QList<QImage> images = grid->imagesClosure();
    ASSERT_EQ(images.size(), 4);
    EXPECT_EQ(images[2], UIImage::named(QStringLiteral("image_placeholder")).value_or(QImage()));
    EXPECT_NE(images[1], images[2]);

    // Tap the placeholder item, then the first: numbered in grid order.
    grid->selectClosure(2);
    grid->selectClosure(0);
    EXPECT_TRUE(at(0).photos[2]->isSelected);
    EXPECT_EQ(grid->countLabel->text(), "2/2");
    EXPECT_EQ(grid->indexLabelClosure(0), "1");
    EXPECT_EQ(grid->indexLabelClosure(2), "2");
    EXPECT_EQ(grid->indexLabelClosure(1), std::nullopt);
    EXPECT_EQ(grid->selectionsClosure(), (QList<bool> { true, false, true, false }));
    // At the maximum another tap changes nothing; un-choosing is always allowed.
    grid->selectClosure(3);
    EXPECT_FALSE(at(0).photos[3]->isSelected);
    EXPECT_EQ(grid->countLabel->text(), "2/2");
    grid->selectClosure(0);
    EXPECT_EQ(grid->countLabel->text(), "1/2");
    EXPECT_EQ(grid->indexLabelClosure(2), "1");
    grid->selectClosure(0);

    // Moving the first photo to index 2 puts it after the two that followed it.
    const DMPhotoList before = at(0).photos;
    grid->moveImageClosure(0, 2);
    const DMPhotoList after = at(0).photos;
    EXPECT_EQ(after, (DMPhotoList { before[1], before[2], before[0], before[3] }));
    // The chosen photos are renumbered along the new order.
    EXPECT_EQ(grid->indexLabelClosure(1), "1");
    EXPECT_EQ(grid->indexLabelClosure(2), "2");

    // Closing takes the drawer down and the row shows the choice.
    grid->closeButtonClosure(nullptr);
    testsupport::settle();
    EXPECT_EQ(screen->drawerView()->position(), platform::DrawerPosition::closed);
    EXPECT_DOUBLE_EQ(table()->rectForRow(platform::IndexPath(0, 0)).height(), PhotoPreviewView::viewHeight);
}

TEST_F(ReportEditorsTest, GridItemSizesAndAMaximumOfNone)
{
    Element half = element(R"({"element_class": "photo-selector", "ui_type": "half-width", "max": 0})");
    half.photos = photos(2);
    Element full = element(R"({"element_class": "photo-selector", "ui_type": "full-width", "max": 3})");
    full.photos = photos(2, {}, QStringLiteral("f"));
    show({ half, full });
    screen->presentPhotosEditDrawerView(platform::IndexPath(0, 0));
    testsupport::settle();
    ASSERT_TRUE(screen->photosEditView);
    EXPECT_EQ(screen->photosEditView->flowLayout->itemSize(), PhotosEditView::smallCellSize);
    screen->photosEditView->selectClosure(0);
    EXPECT_FALSE(at(0).photos[0]->isSelected) << "a maximum of none chooses nothing";
    // The same button closes the open drawer; opening the other row builds a new grid.
    screen->presentPhotosEditDrawerView(platform::IndexPath(0, 0));
    testsupport::settle();
    EXPECT_EQ(screen->drawerView()->position(), platform::DrawerPosition::closed);
    screen->presentPhotosEditDrawerView(platform::IndexPath(0, 1));
    testsupport::settle();
    EXPECT_EQ(screen->photosEditView->flowLayout->itemSize(), PhotosEditView::largeCellSize);
    EXPECT_EQ(screen->drawerView()->subviews().size(), 1);
}

} // namespace

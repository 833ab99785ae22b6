// The tag rows and cells: the swipeable tag row's point of no return and accessibility identifiers,
// the search cells' create offer and tag looks, the detail tag cells' answers with and without their
// data source, and the gallery pictures of the search cells and the detail cells.
#include "Veltmoor/Tags/EditTagsSearchTableViewCell.h"
#include "Veltmoor/Tags/TagContainerTableViewCell.h"
#include "Veltmoor/Tags/TagSearchTableViewCell.h"
#include "Veltmoor/Tags/TagTableViewCell.h"
#include "Veltmoor/Tags/TagsContainerTableViewCell.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "support/Settle.h"
#include "support/TestSupport.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace {

using platform::AnimationClock;

// The clock mode is set through a static call, so it outlives a single test: SetUp switches to
// manual stepping, and TearDown puts real time back for whatever runs next in the same process. In
// manual mode the tests advance animations themselves through settle.
class TagCells : public ::testing::Test
{
protected:
    void SetUp() override { AnimationClock::setMode(AnimationClock::Mode::manual); }
    void TearDown() override { AnimationClock::setMode(AnimationClock::Mode::realTime); }
};

// The threshold that decides whether a swipe commits depends on the row's state, so it is read
// once closed and once open on the same row.
TEST_F(TagCells, ThePointOfNoReturn)
{
    TagTableViewCell row;
    row.setFrame(QRectF(0, 0, 320, 54));
    row.layoutIfNeeded();
    // An assertion rather than an expectation, because the closed threshold is derived from this
    // width: 320 - 35 = 285. With another width the next figures would mean nothing.
    ASSERT_EQ(row.slideableView()->frame().width(), 320);
    // Closed: 35 points in from the front layer's width.
    EXPECT_EQ(row.pointOfNoReturn(), 285);
    row.setState(State::open);
    // Open, the threshold is measured from the left limit of the slide instead of from the width:
    // 320 - 2 * buttonWidth + 35, again 35 points away from the resting position.
    EXPECT_EQ(row.pointOfNoReturn(), row.minX() + 35);
    EXPECT_EQ(row.minX(), 320 - 2 * TagTableViewCell::buttonWidth);
}

TEST_F(TagCells, AccessibilityIdentifiersOfARow)
{
    struct Case
    {
        QString title;
        bool selected;
        bool alert;
        QString image;
        QString bell;
        QString label;
        QString notify;
    };
    // The first title shows that outer spaces are dropped and inner runs shrink to one, so "  Open
    // House " is named "Open House". The empty title leaves nothing between the separators, which
    // is why "label:  17" has two spaces. The button's identifier carries the same active or
    // inactive word as the bell image, not the opposite one.
    const QList<Case> cases {
        { QStringLiteral("  Open   House "), false, true, "image: tag deselected 17", "image: notification active 17",
            "label: Open House 17", "button: set notification active 17" },
        { QString(), true, false, "image: tag selected 17", "image: notification inactive 17", "label:  17",
            "button: set notification inactive 17" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label.toStdString());
        TagTableViewCell row;
        row.setupSlidableView();
        // The title has to be in place before setAccIDs, which receives only the identifier and
        // the two flags and yet produces a label name that contains the title.
        row.titleLabel->setText(c.title);
        row.setAccIDs(QStringLiteral("17"), c.selected, c.alert);
        EXPECT_EQ(row.activeImageView->accessibilityIdentifier(), c.image);
        EXPECT_EQ(row.notificationImageView->accessibilityIdentifier(), c.bell);
        EXPECT_EQ(row.titleLabel->accessibilityIdentifier(), c.label);
        // Closed rows hide their buttons; open ones name them.
        row.hideSlideableViewAccIDs(true);
        EXPECT_TRUE(row.editButton->accessibilityIdentifier().isEmpty());
        EXPECT_TRUE(row.notificationButton->accessibilityIdentifier().isEmpty());
        // No identifier is passed here, so the row must still know "17" and its alert state from
        // setAccIDs. Hiding clears the names on the buttons but must not lose what is needed to
        // rebuild them.
        row.hideSlideableViewAccIDs(false);
        EXPECT_EQ(row.editButton->accessibilityIdentifier(), QStringLiteral("button: edit tag 17"));
        EXPECT_EQ(row.notificationButton->accessibilityIdentifier(), c.notify);
    }
    // Two set-ups leave one pan; a tap without a closure does nothing.
    TagTableViewCell row;
    row.setUpGestureRecognition();
    row.setUpGestureRecognition();
    EXPECT_EQ(row.gestureRecognizers().size(), 1);
    row.setupSlidableView();
    // There is nothing to compare afterwards: the step passes if sending the action with no
    // closure set simply returns.
    row.editButton->sendActions(platform::ControlEvent::touchUpInside);
}

TEST_F(TagCells, SearchCellLooks)
{
    // One cell goes through every look in turn, as a recycled table cell would, so each set-up
    // must also undo what the one before it left visible or hidden.
    EditTagsSearchTableViewCell cell;
    // With an empty name the offer falls back to its general wording, and the accessibility
    // identifier is the bare prefix with nothing after it.
    cell.setUpAppearance(QString(), true);
    EXPECT_EQ(cell.addTagLabel->text(), QStringLiteral("CREATE NEW TAG"));
    EXPECT_EQ(cell.contentView()->accessibilityIdentifier(), QStringLiteral("TagSearchTableViewCellForTag"));
    EXPECT_FALSE(cell.plus->isHiddenView());
    EXPECT_TRUE(cell.checkboxBorder->isHiddenView());
    cell.setUpAppearance(QStringLiteral("Open House"), false);
    EXPECT_EQ(cell.addTagLabel->text(), QStringLiteral("CREATE TAG CALLED \"Open House\""));
    EXPECT_EQ(cell.newTagName, QStringLiteral("Open House"));
    EXPECT_EQ(cell.contentView()->accessibilityIdentifier(), QStringLiteral("TagSearchTableViewCellForTagOpen House"));

    struct Case
    {
        qint64 count;
        bool selected;
        // No value means the count label must be hidden, in which case its text is not checked.
        std::optional<QString> countText;
    };
    // Only a positive count is shown: 12 gives "(12)", while 0 and -1 hide the label. The order
    // matters, since the last case follows a selected tag with a visible count and so proves that
    // both the count and the checkmark are taken away again.
    for (const Case& c : QList<Case> { { 0, false, std::nullopt }, { 12, true, QStringLiteral("(12)") }, { -1, false, std::nullopt } }) {
        SCOPED_TRACE(c.count);
        Tag tag(QStringLiteral("Loft"), c.count);
        cell.setUpAppearance(tag, c.selected);
        EXPECT_TRUE(cell.plus->isHiddenView());
        EXPECT_TRUE(cell.addTagLabel->isHiddenView());
        EXPECT_EQ(cell.tagNameLabel->text(), QStringLiteral("Loft"));
        EXPECT_EQ(cell.numberOfEntitiesTaggedLabel->isHiddenView(), !c.countText);
        if (c.countText) {
            EXPECT_EQ(cell.numberOfEntitiesTaggedLabel->text(), *c.countText);
        }
        EXPECT_EQ(cell.checkmark->isHiddenView(), !c.selected);
        EXPECT_FALSE(cell.checkboxBorder->isHiddenView());
        EXPECT_EQ(cell.contentView()->accessibilityIdentifier(), QStringLiteral("TagSearchTableViewCellForTagLoft"));
    }
    // The flash is an animation, so the colour is read only after the manual clock has been run on
    // by 4000 ms; it must end on plain white and leave no tint on the cell.
    cell.flashColor();
    testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
    EXPECT_EQ(cell.contentView()->backgroundColor(), QColor(Qt::white));

    TagSearchTableViewCell none;
    none.setUpAppearance();
    EXPECT_EQ(none.noResultsLabel->text(), QStringLiteral("NO RESULTS"));
    EXPECT_FALSE(none.noResultsLabel->isHiddenView());
    // Giving the same cell a tag must take the message down again, or a reused cell would show
    // both.
    none.setUpAppearance(Tag(QStringLiteral("x")), true);
    EXPECT_TRUE(none.noResultsLabel->isHiddenView());
}

// Answers from a plain list that the test can change between two questions. The section is
// ignored, so every section has the same items.
struct TagsSource : TagsContainerTableViewCellDataSource
{
    QStringList names;
    int tagsContainerTableViewCellNumberOfItems(TagsContainerTableViewCell*, int) override { return int(names.size()); }
    std::optional<QString> tagsContainerTableViewCellTextAt(TagsContainerTableViewCell*, const platform::IndexPath& p) override
    {
        // A row outside the list yields an empty string inside a filled optional, not a missing
        // value, because QList::value returns a default-constructed element.
        return names.value(p.row);
    }
    TagViewMode tagsContainerTableViewCellTagViewModeAt(TagsContainerTableViewCell*, const platform::IndexPath&) override
    {
        return TagViewMode::labelAndButton;
    }
    std::optional<QColor> tagsContainerTableViewCellColorAt(TagsContainerTableViewCell*, int) override
    {
        return UIColor::tradewindLight();
    }
};

struct AmenityNames : TagContainerTableViewCellDelegate
{
    QStringList names;
    int touches = 0;
    QStringList tags(TagContainerTableViewCell*) override { return names; }
    void tagContainerTableViewCellTouched(TagContainerTableViewCell*, platform::Button*) override { ++touches; }
};

TEST_F(TagCells, DetailCellsWithAndWithoutTheirSource)
{
    TagsContainerTableViewCell tags;
    TagListView* list = tags.tagListView;
    // The message stands where the bubbles would, in semi-bold 12 over a clear list.
    EXPECT_EQ(tags.messageLabel->font(), UIFont::semiBoldFont(12));
    EXPECT_EQ(list->backgroundColor(), QColor(Qt::transparent));
    // The cell answers its list's questions.
    TagListViewDataSource* asked = list->dataSource;
    // The test calls this interface directly, in the list's place, so the answers can be checked
    // without laying out bubbles.
    ASSERT_TRUE(asked);
    // No source: no bubbles, the message instead, neutral answers.
    EXPECT_EQ(asked->tagListViewNumberOfItems(list, 0), 0);
    EXPECT_TRUE(list->isHiddenView());
    EXPECT_FALSE(tags.messageLabel->isHiddenView());
    EXPECT_EQ(asked->tagListViewTagViewModeAt(list, platform::IndexPath(0, 0)), TagViewMode::none);
    EXPECT_FALSE(asked->tagListViewTextAt(list, platform::IndexPath(0, 0)));
    EXPECT_FALSE(asked->tagListViewColorAt(list, 0));
    EXPECT_FALSE(asked->tagListViewLabelFontAt(list, 0));
    TagsSource source;
    source.names = { "Loft", "Garden", "Views" };
    tags.dataSource = &source;
    EXPECT_EQ(asked->tagListViewNumberOfItems(list, 0), 3);
    EXPECT_FALSE(list->isHiddenView());
    EXPECT_TRUE(tags.messageLabel->isHiddenView());
    // Only the source's names change here and the cell is not told. The visibility checks below
    // therefore show that asking for the number of items is itself what swaps the list and the
    // message: 3 shows the bubbles, 0 brings the message back.
    source.names.clear();
    EXPECT_EQ(asked->tagListViewNumberOfItems(list, 0), 0);
    EXPECT_TRUE(list->isHiddenView());
    EXPECT_FALSE(tags.messageLabel->isHiddenView());

    TagContainerTableViewCell amenities;
    TagListView* bubbles = amenities.tagListView;
    TagListViewDataSource* answers = bubbles->dataSource;
    ASSERT_TRUE(answers);
    amenities.reloadData();
    EXPECT_EQ(answers->tagListViewNumberOfItems(bubbles, 0), 0);
    // With no delegate the tap must pass without effect. It is not kept for later either, as the
    // touch count at the end is 1 and not 2.
    amenities.button->sendActions(platform::ControlEvent::touchUpInside);
    AmenityNames names;
    names.names = { "Doorman", "Gym" };
    amenities.delegate = &names;
    amenities.reloadData();
    EXPECT_EQ(answers->tagListViewNumberOfItems(bubbles, 0), 2);
    // The path is section first, then row, so (0, 1) is the second name.
    EXPECT_EQ(answers->tagListViewTextAt(bubbles, platform::IndexPath(0, 1)), QStringLiteral("Gym"));
    EXPECT_EQ(answers->tagListViewTagViewModeAt(bubbles, platform::IndexPath(0, 0)), TagViewMode::labelOnly);
    EXPECT_EQ(answers->tagListViewColorAt(bubbles, 0), QColor(Qt::white));
    EXPECT_EQ(answers->tagListViewBorderColorAt(bubbles, 0), UIColor::lightGray205());
    EXPECT_EQ(answers->tagListViewLabelTextColorAt(bubbles, 0), UIColor::gray96());
    amenities.button->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(names.touches, 1);
}

// ---- Gallery: tag-search-cells-<device>.png and detail-tag-cells-<device>.png

QString galleryFolder()
{
    const QString folder = testsupport::galleryFolder();
    return folder;
}

TEST_F(TagCells, Gallery)
{
    // The two passes differ only in the sheet's width and the name of the picture.
    for (const bool phone : { true, false }) {
        const double width = phone ? 390 : 420;
        const QString device = phone ? QStringLiteral("phone") : QStringLiteral("tablet");
        {
            platform::View sheet;
            sheet.setBackgroundColor(Qt::white);
            double y = 0;
            auto place = [&](platform::TableViewCell* cell) {
                // The sheet takes ownership, so the cells created with new are deleted with it at
                // the end of the block. Changing a QWidget's parent also hides it, hence the show
                // below.
                cell->setParent(&sheet);
                cell->setFrame(QRectF(0, y, width, 54));
                cell->show();
                // Each cell is 54 high and the step is 55, which leaves a one-point line of the
                // white sheet between cells. Six cells make the sheet 330 high.
                y += 55;
            };
            auto* offer = new EditTagsSearchTableViewCell;
            offer->setUpAppearance(QString(), true);
            place(offer);
            auto* typed = new EditTagsSearchTableViewCell;
            typed->setUpAppearance(QStringLiteral("Penthouse"), true);
            place(typed);
            auto* counted = new EditTagsSearchTableViewCell;
            counted->setUpAppearance(Tag(QStringLiteral("Waterfront"), 12), false);
            place(counted);
            auto* bare = new EditTagsSearchTableViewCell;
            bare->setUpAppearance(Tag(QStringLiteral("Garden"), 0), false);
            place(bare);
            auto* chosen = new EditTagsSearchTableViewCell;
            chosen->setUpAppearance(Tag(QStringLiteral("Favourites"), 3), true);
            place(chosen);
            auto* none = new TagSearchTableViewCell;
            none->setUpAppearance();
            place(none);
            sheet.setFrame(QRectF(0, 0, width, y));
            testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
            // The file name is joined directly to the folder, so the folder string must bring its
            // own trailing separator. The sheet is never shown; grab renders it all the same.
            EXPECT_TRUE(sheet.grab().save(galleryFolder() + QStringLiteral("tag-search-cells-%1.png").arg(device)));
        }
        {
            platform::View sheet;
            sheet.setBackgroundColor(Qt::white);
            TagsSource source;
            source.names = { "Favourites", "Open house", "Waterfront" };
            AmenityNames names;
            names.names = { "Doorman", "Gym", "Roof deck", "Bike room" };
            double y = 0;
            auto* withTags = new TagsContainerTableViewCell;
            withTags->setParent(&sheet);
            withTags->dataSource = &source;
            withTags->setFrame(QRectF(0, y, width, 90));
            withTags->reloadData(false);
            y += 91;
            // A source with no names, as opposed to no source at all, which makes this cell draw
            // its message in place of bubbles.
            TagsSource empty;
            auto* without = new TagsContainerTableViewCell;
            without->setParent(&sheet);
            without->dataSource = &empty;
            without->setFrame(QRectF(0, y, width, 70));
            without->reloadData(false);
            y += 71;
            // The same names twice: first with the button shown and a minus title, then with the
            // button hidden and a plus title.
            for (const bool shown : { true, false }) {
                auto* amenities = new TagContainerTableViewCell;
                amenities->setParent(&sheet);
                amenities->delegate = &names;
                amenities->showButton(shown);
                amenities->setButtonTitle(shown ? QStringLiteral("- Additional amenities") : QStringLiteral("+ Additional amenities"));
                amenities->setFrame(QRectF(0, y, width, 140));
                amenities->reloadData();
                y += 141;
            }
            // The height is known only now: 91 + 71 + 2 * 141 = 444.
            sheet.setFrame(QRectF(0, 0, width, y));
            // These cells were parented without being shown, so they are shown here together. The
            // search stays on direct children because a recursive one would also call show on
            // views inside the cells, including those a cell has hidden on purpose, such as the
            // message or the button.
            for (QWidget* child : sheet.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                child->show();
            testsupport::settle({ .advanceMs = 4000, .frameMs = 1000 });
            EXPECT_TRUE(sheet.grab().save(galleryFolder() + QStringLiteral("detail-tag-cells-%1.png").arg(device)));
        }
    }
}

} // namespace

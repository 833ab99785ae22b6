// One bubble (TagView, TagButtonView) and the cell that carries it.
#include "VeltmoorUI/TagListView/cell/TagCollectionViewCell.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagView.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

#include "KitTestSupport.h"

#include <QLineEdit>
#include <QTest>

namespace {

class TagBubble : public kittest::KitTest
{
};

// One log serves both the bubble and the cell, so a test can check the order of events as well as
// their content.
struct BubbleListener : TagViewDelegate, TagCollectionViewCellDelegate
{
    QStringList heard;
    void tagViewCloseButtonTouched(TagView*, platform::Button*) override { heard << "close"; }
    void tagViewAddButtonTouched(TagView*, platform::Button*) override { heard << "add"; }
    void tagViewSearch(TagView*, const QString& text) override { heard << "search:" + text; }
    void tagViewEntered(TagView*, const std::optional<QString>& text) override
    {
        // A missing text is logged as "-", which keeps it apart from an empty text, logged as
        // "entered:" with nothing after it.
        heard << "entered:" + text.value_or("-");
    }

    void tagCollectionViewCellCloseButtonTouched(TagCollectionViewCell* cell, platform::Button*) override
    {
        // The cell's tag goes into the entry, which shows that the event arrived with the right
        // cell as sender.
        heard << QStringLiteral("cell close %1").arg(cell->tag());
    }
    void tagCollectionViewCellEditButtonTouched(TagCollectionViewCell* cell, platform::Button*) override
    {
        heard << QStringLiteral("cell edit %1").arg(cell->tag());
    }
    void tagCollectionViewCellAddButtonTouched(TagCollectionViewCell*, platform::Button*) override
    {
        heard << "cell add";
    }
};

} // namespace

TEST_F(TagBubble, ModesArrangeLabelButtonAndField)
{
    // One row of expectations per mode. The four flags mean visible or enabled, and the two
    // numbers are constraint constants.
    struct Case
    {
        TagViewMode mode;
        bool label, button, buttonEnabled, field;
        double leading, width;
    };
    // Visibility and enabling are separate: none hides the button but leaves it enabled, while
    // image shows it disabled. The button takes 25 points of width exactly in the modes that show
    // it.
    const QList<Case> cases {
        { TagViewMode::none, false, false, true, false, 0, 0 },
        { TagViewMode::labelOnly, true, false, true, false, 12.5, 0 },
        { TagViewMode::labelAndButton, true, true, true, false, 12.5, 25 },
        { TagViewMode::buttonOnly, false, true, true, false, 0, 25 },
        { TagViewMode::textOnly, false, false, true, true, 0, 0 },
        { TagViewMode::image, false, true, false, false, 0, 25 },
    };
    // The same view goes through all the modes, so a setting left behind by the previous mode
    // would fail the next row.
    TagView view(QRectF(0, 0, 120, 25));
    for (const Case& c : cases) {
        view.set(c.mode);
        // The mode number is added to the failure message, because the loop would otherwise not
        // tell which row failed.
        EXPECT_EQ(!view.label->isHiddenView(), c.label) << int(c.mode);
        EXPECT_EQ(!view.button->isHiddenView(), c.button) << int(c.mode);
        EXPECT_EQ(view.button->isEnabled(), c.buttonEnabled) << int(c.mode);
        EXPECT_EQ(!view.textField()->isHiddenView(), c.field) << int(c.mode);
        EXPECT_EQ(view.labelLeadingConstraint->constant(), c.leading) << int(c.mode);
        EXPECT_EQ(view.buttonWidthConstraint->constant(), c.width) << int(c.mode);
    }
    view.set(TagViewMode(TagViewMode::labelAndButton));
    view.layoutIfNeeded();
    // Lays out the first child view as well, so that the frames read below are settled at both
    // levels.
    view.findChild<platform::View*>()->layoutIfNeeded();
    // The button is a 25-point square at the right end: 120 - 25 = 95.
    EXPECT_EQ(view.button->frame(), QRectF(95, 0, 25, 25));
    EXPECT_NEAR(view.label->frame().left(), 12.5, 0.5);
}

TEST_F(TagBubble, ButtonSpeaksOnlyInItsModes)
{
    TagView view(QRectF(0, 0, 120, 25));
    BubbleListener listener;
    view.delegate = &listener;
    for (TagViewMode mode : { TagViewMode::none, TagViewMode::labelOnly, TagViewMode::labelAndButton,
             TagViewMode::buttonOnly, TagViewMode::textOnly, TagViewMode::image }) {
        view.set(mode);
        // Called directly, so the handler runs even in modes where the button is hidden or
        // disabled. Of the six calls, labelAndButton yields "close" and buttonOnly yields "add";
        // the other four stay silent.
        view.buttonTouched(view.button);
    }
    EXPECT_EQ(listener.heard, (QStringList { "close", "add" }));
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    view.set(std::optional<QImage>(image));
    // An empty image leaves the earlier one in place, so the button still holds the 4 by 4
    // picture.
    view.set(std::optional<QImage>());
    EXPECT_EQ(view.button->image(platform::ControlState::normal).size(), QSize(4, 4));
}

TEST_F(TagBubble, FieldReportsTheTextItWillHold)
{
    TagView view(QRectF(0, 0, 160, 25));
    BubbleListener listener;
    view.delegate = &listener;
    view.set(TagViewMode(TagViewMode::textOnly));
    view.show();
    // The field has to be editing first, since giving up that role is what triggers the "entered"
    // report below.
    view.textField()->becomeFirstResponder();
    view.textField()->insertText(QStringLiteral("Ch"));
    view.textField()->clear();
    view.textField()->resignFirstResponder();
    // Inserting two letters at once makes one search report with the whole text, and clearing
    // reports an empty search. Leaving the field passes an empty text, not a missing one, or the
    // last entry would end in "-".
    EXPECT_EQ(listener.heard, (QStringList { "search:Ch", "search:", "entered:" }));
}

TEST_F(TagBubble, AccessibilityCarriesTheTagNumber)
{
    TagView view;
    // The number is set before the accessibility text, which includes it for both the bubble and
    // its button.
    view.setTag(3);
    view.setAccessibility(QStringLiteral("Luxury"));
    EXPECT_EQ(view.accessibilityIdentifier(), QStringLiteral("Tag view 3: Luxury"));
    EXPECT_EQ(view.button->accessibilityIdentifier(), QStringLiteral("Remove Button 3: Luxury"));
}

TEST_F(TagBubble, ButtonViewTakesTapsAnywhereOnceAwake)
{
    TagButtonView view(QRectF(0, 0, 10, 10));
    int touches = 0;
    view.buttonTouched = [&](platform::Button*) { ++touches; };
    view.awakeFromNib();
    // The inner button gives up its own input once the view is awake, and the covering tagButton()
    // takes the taps for the whole area.
    EXPECT_FALSE(view.button->isUserInteractionEnabled());
    // Laid out bigger after it woke: the cover follows.
    view.setFrame(QRectF(0, 0, 140, 25));
    view.layoutIfNeeded();
    EXPECT_EQ(view.tagButton()->frame(), QRectF(0, 0, 140, 25));
    view.show();
    // The point (130, 12) lies inside the new size but far outside the original 10 by 10, so the
    // tap only counts if the cover has grown with the view.
    QTest::mouseClick(view.tagButton(), Qt::LeftButton, {}, QPoint(130, 12));
    EXPECT_EQ(touches, 1);
}

TEST_F(TagBubble, CellRoundsSizesAndPassesEventsOn)
{
    TagCollectionViewCell cell;
    cell.setFrame(QRectF(0, 0, 300, 56));
    BubbleListener listener;
    cell.delegate = &listener;
    // This overload sets the cell's number. The next call, with a text, sets the bubble's label,
    // colours and mode. The number shows up later in the identifier and in the logged events.
    cell.setTag(3);
    cell.setTag(QStringLiteral("Luxury"), Qt::white, Qt::blue, TagViewMode::labelAndButton, std::nullopt);
    cell.setTagAccessibility(QStringLiteral("Luxury"));
    EXPECT_EQ(cell.editButton()->accessibilityIdentifier(), QStringLiteral("Tag Edit Button 3: Luxury"));
    EXPECT_EQ(cell.tagView()->label->text(), QStringLiteral("Luxury"));
    EXPECT_EQ(cell.tagView()->backgroundColor(), QColor(Qt::blue));

    // The second argument asks for rounding and the third for the edit button. The radius is half
    // the height, 25 / 2 = 12.5, and clipping goes on and off together with it.
    cell.setTagSize(QSizeF(80, 25), true, false);
    EXPECT_EQ(cell.tagView()->cornerRadius(), 12.5);
    EXPECT_TRUE(cell.tagView()->clipsToBounds());
    EXPECT_TRUE(cell.editButton()->isHiddenView());
    cell.setTagSize(QSizeF(80, 25), false, false);
    EXPECT_EQ(cell.tagView()->cornerRadius(), 0);
    EXPECT_FALSE(cell.tagView()->clipsToBounds());

    // With the edit button a wide bubble gives way to it.
    cell.setTagSize(QSizeF(400, 25), true, true);
    cell.layoutIfNeeded();
    cell.contentView()->layoutIfNeeded();
    EXPECT_FALSE(cell.editButton()->isHiddenView());
    // The button is 44 points square, centred in the height with (56 - 44) / 2 = 6 above it, and
    // ends 14 points before the right edge of the cell.
    EXPECT_EQ(cell.editButton()->frame(), QRectF(242, 6, 44, 44));
    EXPECT_EQ(cell.tagView()->frame().left(), 20);
    // The requested 400 points do not fit. The bubble runs from 20 to the button's left edge at
    // 242, so it gets 222 points and keeps its height.
    EXPECT_EQ(cell.tagView()->frame().right(), 242);
    EXPECT_EQ(cell.tagView()->frame().height(), 25);

    // Runs the handler that the cell installed on its bubble, which passes the event on to the
    // cell's delegate with the cell as sender.
    cell.tagView()->buttonTouched(cell.tagView()->button);
    cell.editButton()->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(listener.heard, (QStringList { "cell close 3", "cell edit 3" }));

    cell.prepareForReuse();
    // Reuse makes the bubble transparent, so the previous tag's blue cannot show through before
    // the next setup.
    EXPECT_EQ(cell.tagView()->backgroundColor().alpha(), 0);
}

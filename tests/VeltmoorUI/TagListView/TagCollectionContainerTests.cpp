// The pull-up tag panel: heights for its states, dragging the handle, and its rows' buttons.
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/TagListView/TagCollectionContainer/TagCollectionContainer.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"

#include "KitTestSupport.h"

namespace {

// Exercises a pull-up panel of tag rows from outside, through a delegate that both feeds it and
// records what it reports. PanelOwner answers the panel's questions from names and writes its
// callbacks into updates and heard. A test therefore changes names, acts on the handle or on a
// row's button, and compares the records afterwards. Heights are asked for straight after names
// changes, while the tests that drag or reach into rows first call reload() and layoutIfNeeded().
// TagPanel joins panel and owner, and its drag helper plays a whole touch sequence.
struct PanelOwner : TagCollectionContainerDelegate
{
    QStringList names;
    // An empty state marks a height sent while the drag is still going on; a filled one says which
    // state the panel settled in.
    QList<std::tuple<double, std::optional<bool>, bool>> updates;
    QStringList heard;
    int numberOfItems(TagCollectionContainer*) override { return int(names.size()); }
    std::pair<QString, QColor> tagAndColor(TagCollectionContainer*, int row) override
    {
        return { names.at(row), QColor(0x2a, 0x9d, 0x8f) };
    }
    void tagCollectionContainerTouched(TagCollectionContainer*, platform::Button*) override { heard << "handle"; }
    void tagCollectionContainerEditTagAt(TagCollectionContainer*, int row) override
    {
        heard << QStringLiteral("edit %1").arg(row);
    }
    void tagCollectionContainerRemoveTagAt(TagCollectionContainer*, int row) override
    {
        heard << QStringLiteral("remove %1").arg(row);
    }
    void tagCollectionContainerUpdate(
        TagCollectionContainer*, double height, std::optional<bool> state, bool animated) override
    {
        updates.append({ height, state, animated });
    }
};

class TagPanel : public kittest::KitTest
{
protected:
    void SetUp() override
    {
        kittest::KitTest::SetUp();
        panel.setFrame(QRectF(0, 0, 390, 100));
        panel.awakeFromNib();
        panel.delegate = &owner;
        panel.show();
    }
    // Drags the handle by `dy` (up is negative) in steps, then lets go.
    void drag(const QList<double>& steps)
    {
        platform::GestureRecognizer* pan = panel.topDragButton()->gestureRecognizers().first();
        // Converted to global coordinates once, before the first touch, so the steps add up in
        // screen space even if the handle moves meanwhile.
        QPointF at = panel.topDragButton()->mapToGlobal(QPointF(20, 10));
        double t = 0;
        pan->touchesBegan({ at, t });
        for (double dy : steps) {
            at.ry() += dy;
            t += 16;
            pan->touchesMoved({ at, t });
        }
        pan->touchesEnded({ at, t + 16 });
    }
    TagCollectionContainer panel;
    PanelOwner owner;
};

} // namespace

TEST_F(TagPanel, HeightsForItsStates)
{
    EXPECT_EQ(panel.heightForShow(true), 0);
    EXPECT_EQ(panel.heightForShow(false), 0);
    owner.names = { "Midtown", "Harbor", "North Park" };
    // Both heights are 56-point rows plus 15.5: three rows give 3 * 56 + 15.5 = 183.5, and a
    // single row gives 71.5.
    EXPECT_EQ(panel.heightForShow(true), 183.5);
    EXPECT_EQ(panel.heightForShow(false), 71.5);
    owner.names << "Bay"
                << "Hill";
    // Five rows would need 5 * 56 + 15.5 = 295.5, so the height stops at 218.
    EXPECT_EQ(panel.heightForShow(true), 218);
}

TEST_F(TagPanel, DraggingStaysBetweenOneRowAndTheLimitAndSettlesOnRelease)
{
    drag({ -30, -30 });
    EXPECT_TRUE(owner.updates.isEmpty()); // no rows, nothing to drag
    owner.names = { "Midtown", "Harbor", "North Park" };
    panel.reload();
    panel.layoutIfNeeded();
    // The running offset goes to -20, -420 and then +180, so the second step overshoots the upper
    // bound and the third the lower one before the finger lifts.
    drag({ -20, -400, 600 });
    ASSERT_GE(owner.updates.size(), 2);
    const double limit = std::min(panel.topDragButton()->frame().height() * 0.5 + 3 * 56, 218.0);
    for (qsizetype i = 0; i + 1 < owner.updates.size(); ++i) {
        const auto& [height, state, animated] = owner.updates[i];
        EXPECT_GE(height, 56);
        EXPECT_LE(height, limit);
        // This asks whether the optional is empty, so a state that holds false would fail here.
        EXPECT_FALSE(state);
        EXPECT_FALSE(animated);
    }
    const auto& [height, state, animated] = owner.updates.last();
    ASSERT_TRUE(state);
    EXPECT_TRUE(animated);
    EXPECT_EQ(height, panel.heightForShow(*state));
    // Either settled state is accepted; what matters is that the panel does not rest at a height
    // in between.
    EXPECT_TRUE(height == 183.5 || height == 71.5);
}

TEST_F(TagPanel, RowsCarryEditAndRemoveButtons)
{
    owner.names = { "Midtown", "Harbor" };
    panel.reload();
    panel.layoutIfNeeded();
    auto* cell = dynamic_cast<TagCollectionViewCell*>(panel.collectionView()->cellForItem({ 0, 1 }));
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->editButton()->isHiddenView());
    EXPECT_EQ(cell->frame().height(), 56);
    cell->editButton()->sendActions(platform::ControlEvent::touchUpInside);
    cell->tagView()->button->sendActions(platform::ControlEvent::touchUpInside);
    panel.topDragButton()->sendActions(platform::ControlEvent::touchUpInside);
    EXPECT_EQ(owner.heard, (QStringList { "edit 1", "remove 1", "handle" }));
    // The separator shows under every row but the last.
    auto* first = dynamic_cast<TagCollectionViewCell*>(panel.collectionView()->cellForItem({ 0, 0 }));
    ASSERT_TRUE(first);
    EXPECT_FALSE(UIViewExtension::separatorView(first->contentView())->isHiddenView());
    EXPECT_TRUE(UIViewExtension::separatorView(cell->contentView())->isHiddenView());
    // Laid out at no height, the handle hides.
    panel.setFrame(QRectF(0, 0, 390, 0));
    panel.layoutIfNeeded();
    EXPECT_TRUE(panel.topDragButton()->isHiddenView());
}

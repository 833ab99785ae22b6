// Buttons and the small value controls, driven by simulated presses.
#include "platform/ui/Button.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace platform;

namespace {
// Gives the point in the widget's own coordinates, which is what the QTest mouse functions take.
// An 80 by 44 button yields (40, 22), wherever it sits in its parent.
QPoint centre(const QWidget* w)
{
    return QPoint(w->width() / 2, w->height() / 2);
}
} // namespace

TEST(Control, TouchUpInsideOnlyWhenReleasedInsideAndEnabled)
{
    View root;
    root.resize(400, 400);
    // The button gets root as its parent, and root on the stack deletes it in the usual Qt way, so
    // there is no delete here.
    auto* button = new Button("Save", Button::Type::system, &root);
    button->setFrame(QRectF(100, 100, 80, 44));
    root.show();
    QStringList events;
    button->addTarget(ControlEvent::touchDown, [&](Control*) { events << "down"; });
    button->addTarget(ControlEvent::touchUpInside, [&](Control*) { events << "up-inside"; });
    button->addTarget(ControlEvent::touchUpOutside, [&](Control*) { events << "up-outside"; });

    QTest::mousePress(button, Qt::LeftButton, {}, centre(button));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->state(), ControlState::highlighted);
    QTest::mouseRelease(button, Qt::LeftButton, {}, centre(button));
    EXPECT_FALSE(button->isHighlighted());

    // Dragged far away before release: outside.
    QTest::mousePress(button, Qt::LeftButton, {}, centre(button));
    // The point is relative to the button, which is 80 by 44, so the pointer ends 220 to the right
    // of it and 156 below. The highlight has to go during the drag, not only at the release.
    QTest::mouseMove(button, QPoint(300, 200));
    EXPECT_FALSE(button->isHighlighted());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(300, 200));
    EXPECT_EQ(events, (QStringList { "down", "up-inside", "down", "up-outside" }));

    button->setEnabled(false);
    EXPECT_EQ(button->state(), ControlState::disabled);
    QTest::mouseClick(button, Qt::LeftButton, {}, centre(button));
    // Still the four events from the two presses above: a disabled button reports neither the
    // press nor the release.
    EXPECT_EQ(events.size(), 4);

    // A target with a context goes with it; removed targets are not called.
    button->setEnabled(true);
    int count = 0;
    {
        // The inner block ends the context's life before sendActions runs. If its target survived,
        // count would become 1.
        QObject context;
        button->addTarget(
            ControlEvent::touchUpInside, [&](Control*) { ++count; }, &context);
    }
    const auto id = button->addTarget(ControlEvent::valueChanged, [&](Control*) { ++count; });
    button->removeTarget(id);
    // The two events are combined into one mask so that a single call would reach both the
    // context's target and the removed one.
    button->sendActions(ControlEvent::touchUpInside | ControlEvent::valueChanged);
    EXPECT_EQ(count, 0);
    // The last entry was "up-outside" until now, so finding "up-inside" proves that the first
    // target ran again.
    EXPECT_EQ(events.last(), "up-inside") << "sendActions reaches the other targets";
}

TEST(Button, StateValuesFallBackToNormal)
{
    Button button(Button::Type::custom);
    button.setTitle("Follow");
    button.setTitle("Following", ControlState::selected);
    button.setTitleColor(Qt::black);
    QImage red(10, 10, QImage::Format_ARGB32);
    red.fill(Qt::red);
    button.setImage(red);
    EXPECT_EQ(button.currentTitle(), "Follow");
    button.setSelected(true);
    EXPECT_EQ(button.currentTitle(), "Following");
    // Colour and image were set for the normal state only, so the selected button still shows
    // black and the red image, while its title has a selected value of its own.
    EXPECT_EQ(button.currentTitleColor(), QColor(Qt::black));
    EXPECT_EQ(button.currentImage(), red);
    // The button is now selected and disabled at once. The title falls back to the normal
    // "Follow", not to the selected "Following".
    button.setEnabled(false);
    EXPECT_EQ(button.currentTitle(), "Follow") << "disabled has no title of its own";

    AttributedString kerned("SAVE", TextAttributes { .kern = 1.6 });
    button.setAttributedTitle(kerned, ControlState::normal);
    EXPECT_EQ(button.currentAttributedTitle(), kerned);
    // Enabling leaves the button merely selected. Its plain "Following" then outranks the
    // attributed title, which belongs to the normal state.
    button.setEnabled(true);
    EXPECT_FALSE(button.currentAttributedTitle().has_value()) << "the selected state's own title wins";

    // A system button's title follows its tint; disabled it greys.
    Button system(Button::Type::system);
    system.setTitle("Edit");
    system.setTintColor(QColor(255, 0, 0));
    EXPECT_EQ(system.currentTitleColor(), QColor(255, 0, 0));
    system.setEnabled(false);
    // Only a difference from the tint is required; the exact disabled colour is left open.
    EXPECT_NE(system.currentTitleColor(), QColor(255, 0, 0));
}

TEST(Button, InsetsPlaceImageAndTitle)
{
    Button button(Button::Type::custom);
    button.resize(200, 44);
    QImage icon(20, 20, QImage::Format_ARGB32);
    icon.fill(Qt::blue);
    button.setImage(icon);
    button.setTitle("Share");
    const QRectF image = button.imageRect();
    const QRectF title = button.titleRect();
    // Without insets the image touches the title, and the pair is centred as one block around x =
    // 100 in the 200 wide button.
    EXPECT_DOUBLE_EQ(image.right(), title.left());
    EXPECT_NEAR((image.left() + title.right()) / 2, 100, 0.5) << "content centred";
    // Insets are given as top, left, bottom, right. The 14 on the right widens the centred block
    // by 14, so its left edge, where the image starts, moves by half of that, 7.
    button.setImageEdgeInsets({ 0, 0, 0, 14 });
    EXPECT_NEAR(button.imageRect().left(), image.left() - 7, 0.01);
    button.setContentEdgeInsets({ 0, 10, 0, 10 });
    button.setContentHorizontalAlignment(Button::HorizontalAlignment::left);
    // Clears the 14 again, so the left-aligned image starts exactly at the content inset of 10.
    button.setImageEdgeInsets({});
    EXPECT_NEAR(button.imageRect().left(), 10, 0.01);
    const QSizeF fits = button.sizeThatFits({});
    // The sum is the 20 wide icon, the title, and 10 of content inset on either side, rounded up.
    EXPECT_NEAR(fits.width(), std::ceil(20 + title.width() + 20), 1);
}

TEST(Switch, TapAndDragFlipIt)
{
    View root;
    root.resize(200, 100);
    auto* sw = new Switch(&root);
    sw->move(10, 10);
    root.show();
    int changes = 0;
    sw->addTarget(ControlEvent::valueChanged, [&](Control*) { ++changes; });
    QTest::mouseClick(sw, Qt::LeftButton, {}, centre(sw));
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);
    // Dragging towards "off" past the middle turns it off.
    QTest::mousePress(sw, Qt::LeftButton, {}, QPoint(40, 15));
    QTest::mouseMove(sw, QPoint(20, 15));
    QTest::mouseMove(sw, QPoint(5, 15));
    QTest::mouseRelease(sw, Qt::LeftButton, {}, QPoint(5, 15));
    EXPECT_FALSE(sw->isOn());
    EXPECT_EQ(changes, 2);
    // Dragging and coming back where it was changes nothing.
    QTest::mousePress(sw, Qt::LeftButton, {}, QPoint(10, 15));
    QTest::mouseMove(sw, QPoint(20, 15));
    QTest::mouseMove(sw, QPoint(5, 15));
    QTest::mouseRelease(sw, Qt::LeftButton, {}, QPoint(5, 15));
    EXPECT_EQ(changes, 2);
    sw->setOn(true);
    EXPECT_EQ(changes, 2) << "set in code: no action";
    EXPECT_DOUBLE_EQ(sw->knobPosition(), 1.0);
}

TEST(SegmentedControl, SelectionReselectionAndNoSelection)
{
    View root;
    root.resize(300, 100);
    auto* control = new SegmentedControl({ "For Sale", "For Rent" }, &root);
    control->setFrame(QRectF(0, 0, 200, 32));
    root.show();
    // A new control starts with nothing selected, so the first tap below is a real change
    // whichever segment it hits.
    EXPECT_EQ(control->selectedSegmentIndex(), SegmentedControl::noSegment);
    int changes = 0;
    QList<int> retapped;
    control->addTarget(ControlEvent::valueChanged, [&](Control*) { ++changes; });
    QObject::connect(control, &SegmentedControl::selectedSegmentTapped, [&](int i) { retapped << i; });

    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(150, 16));
    EXPECT_EQ(control->selectedSegmentIndex(), 1);
    EXPECT_EQ(changes, 1);
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(150, 16));
    EXPECT_EQ(changes, 1) << "no value change on a re-tap";
    // Two taps have been made on this segment but only one is reported: the tap that changes the
    // selection sends valueChanged, and the one that finds it already selected sends
    // selectedSegmentTapped instead.
    EXPECT_EQ(retapped, QList<int> { 1 });
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(40, 16));
    EXPECT_EQ(control->selectedSegmentIndex(), 0);
    EXPECT_EQ(changes, 2);

    // Set in code: no action; -1 clears.
    control->setSelectedSegmentIndex(-1);
    EXPECT_EQ(control->selectedSegmentIndex(), -1);
    // There are only two segments, so index 7 does not become the selection, and like -1 it
    // triggers no action.
    control->setSelectedSegmentIndex(7);
    EXPECT_EQ(control->selectedSegmentIndex(), -1);
    EXPECT_EQ(changes, 2);

    // A disabled segment takes no taps.
    control->setSegmentEnabled(false, 1);
    // The same point selected the second segment earlier in the test, so only the disabling can
    // explain that nothing is selected now.
    QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(150, 16));
    EXPECT_EQ(control->selectedSegmentIndex(), -1);
}

TEST(SegmentedControl, TitleAttributesPerState)
{
    SegmentedControl control({ "Map", "List" });
    control.resize(200, 32);
    TextAttributes normal;
    normal.foregroundColor = QColor(Qt::gray);
    normal.kern = 1.2;
    normal.font = QFont("Sans", 12);
    TextAttributes selected;
    // Only the colour is set for the selected state. Attributes are merged one by one, so segment
    // 0 ends up white from here with the kern of 1.2 from normal.
    selected.foregroundColor = QColor(Qt::white);
    control.setTitleTextAttributes(normal, ControlState::normal);
    control.setTitleTextAttributes(selected, ControlState::selected);
    control.setSelectedSegmentIndex(0);
    const TextAttributes a0 = control.segmentTitle(0).attributesAt(0);
    const TextAttributes a1 = control.segmentTitle(1).attributesAt(0);
    EXPECT_EQ(a0.foregroundColor, QColor(Qt::white));
    EXPECT_EQ(a0.kern, 1.2) << "selected inherits what it does not set from normal";
    EXPECT_EQ(a1.foregroundColor, QColor(Qt::gray));
    EXPECT_EQ(control.segmentState(0), ControlState::selected);
    QImage pill(10, 10, QImage::Format_ARGB32);
    pill.fill(Qt::black);
    control.setBackgroundImage(pill, ControlState::selected);
    EXPECT_EQ(control.backgroundImage(ControlState::selected), pill);
    // Checks that drawing the control yields an image at all, not what its pixels look like.
    EXPECT_FALSE(control.snapshot().isNull());
}

TEST(Slider, DragChangesValueContinuouslyOrAtRelease)
{
    View root;
    root.resize(300, 100);
    auto* slider = new Slider(&root);
    slider->setFrame(QRectF(0, 0, 228, 34));
    // With this maximum the middle of the track is 0.45: (114 - 14) / 200 = 0.5 of the way, times
    // 0.9.
    slider->setMaximumValue(0.9f);
    root.show();
    QList<float> values;
    // The action receives the base type; the cast is valid because this target is registered on a
    // Slider.
    slider->addTarget(ControlEvent::valueChanged, [&](Control* c) { values << static_cast<Slider*>(c)->value(); });
    // Track spans x 14…214: a press at 114 is the middle.
    QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(114, 17));
    EXPECT_NEAR(slider->value(), 0.45, 0.01);
    QTest::mouseMove(slider, QPoint(400, 17));
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(400, 17));
    EXPECT_FLOAT_EQ(slider->value(), 0.9f) << "clamped to the maximum";
    // The press changes the value to 0.45 and the move to 0.9. The release happens at the same
    // spot, so it adds no third entry.
    EXPECT_EQ(values.size(), 2);

    slider->setContinuous(false);
    values.clear();
    // The thumb stands at the right end after the first drag. Pressing its centre takes hold of it
    // there, and the moves then carry it to the left end.
    QTest::mousePress(slider, Qt::LeftButton, {}, slider->thumbRect().center().toPoint());
    QTest::mouseMove(slider, QPoint(60, 17));
    QTest::mouseMove(slider, QPoint(14, 17));
    EXPECT_TRUE(values.isEmpty());
    QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(14, 17));
    // An assertion that ends the test, because first() below must not be called on an empty list.
    ASSERT_EQ(values.size(), 1);
    EXPECT_NEAR(values.first(), 0.0, 0.01);
    // Values set in code are clamped just as dragged ones are, so 5 becomes 0.9.
    slider->setValue(5);
    EXPECT_FLOAT_EQ(slider->value(), 0.9f);
}

TEST(PageControl, TapsStepOnePage)
{
    View root;
    root.resize(300, 100);
    auto* pages = new PageControl(&root);
    pages->setFrame(QRectF(0, 0, 200, 26));
    pages->setNumberOfPages(3);
    root.show();
    int changes = 0;
    pages->addTarget(ControlEvent::valueChanged, [&](Control*) { ++changes; });
    // A tap near the right edge steps forward. With three pages the taps go 0 to 1 and 1 to 2; the
    // third has no page to go to, so it sends no action and changes stays at 2.
    QTest::mouseClick(pages, Qt::LeftButton, {}, QPoint(190, 13));
    QTest::mouseClick(pages, Qt::LeftButton, {}, QPoint(190, 13));
    QTest::mouseClick(pages, Qt::LeftButton, {}, QPoint(190, 13));
    EXPECT_EQ(pages->currentPage(), 2);
    EXPECT_EQ(changes, 2);
    // An index past the end leaves the control on the last page, which is 2.
    pages->setCurrentPage(9);
    EXPECT_EQ(pages->currentPage(), 2);
    pages->setHidesForSinglePage(true);
    // Hiding depends on the page count as well as the flag, so the control disappears when the
    // count drops to one after the flag was set.
    pages->setNumberOfPages(1);
    EXPECT_TRUE(pages->isHiddenView());
}

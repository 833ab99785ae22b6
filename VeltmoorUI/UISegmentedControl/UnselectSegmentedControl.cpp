/*
 * Makes a segmented control usable as a yes/no answer that can be cleared by tapping the chosen
 * segment again. A repeated tap is sent as a value change; the owner then calls takeTap with the
 * index it remembered and keeps the index that comes back. showAnswer displays a stored state and
 * returns the index to remember first. Both go through setSelectedSegment, which selects and then
 * recolours and relabels the segments.
 */
#include "VeltmoorUI/UISegmentedControl/UnselectSegmentedControl.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorLayout.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

namespace {

constexpr QSizeF kYesNoSize(96, 32);

} // namespace

// Goes through the other constructor, so the repeated-tap connection is made here too.
UnselectSegmentedControl::UnselectSegmentedControl(QWidget* parent)
    : UnselectSegmentedControl(QStringList(), parent)
{
}

UnselectSegmentedControl::UnselectSegmentedControl(const QStringList& items, QWidget* parent)
    : platform::SegmentedControl(items, parent)
{
    // The platform reports a tap on the selected segment on its own; here it is a value change, so
    // the owner can clear the answer. A touch that ends outside the control reports nothing.
    connect(this, &platform::SegmentedControl::selectedSegmentTapped, this,
        [this](int) { sendActions(platform::ControlEvent::valueChanged); });
}

QString UnselectSegmentedControl::subviewAccessibilityLabel(int subview) const
{
    // Subview numbers and segment indexes are separate numberings, so the number is translated
    // before the lookup.
    return segmentAccessibilityLabel(segmentOfSubview(subview));
}

QColor UnselectSegmentedControl::subviewTintColor(int subview) const
{
    return segmentTintColor(segmentOfSubview(subview));
}

void UnselectSegmentedControl::setSelectedSegment(
    int index, const std::optional<QColor>& selected, const std::optional<QColor>& deselected)
{
    // The index is set first, because styleSegments reads the selection back from the control.
    setSelectedSegmentIndex(index);
    styleSegments(selected, deselected);
}

void UnselectSegmentedControl::styleSegments(
    const std::optional<QColor>& selected, const std::optional<QColor>& deselected)
{
    const int count = numberOfSegments();
    // Puts all segments back to the unselected tint and rewrites the labels of the first two
    // subviews, so a suffix from an earlier selection does not pile up on them.
    for (int subview = 0; subview < count; ++subview) {
        const int segment = segmentOfSubview(subview);
        setSegmentTintColor(deselected.value_or(QColor()), segment);
        if (subview == 0)
            setSegmentAccessibilityLabel(accIdentifier + QStringLiteral("-cross"), segment);
        else if (subview == 1)
            setSegmentAccessibilityLabel(accIdentifier + QStringLiteral("-checkmark"), segment);
    }
    const int index = selectedSegmentIndex();
    // With nothing selected, or no tint for the selection, the reset above is the final look.
    if (index < 0 || index >= count || !selected)
        return;
    const int subview = selectedSubviewIndex();
    setSegmentTintColor(*selected, index);
    const QString label = segmentAccessibilityLabel(index);
    // The suffix depends on which subview is selected. With the identifier "Pool", selecting
    // subview 1 gives "Pool-checkmark-SELECTED" and selecting subview 0 gives
    // "Pool-cross-DESELECTED".
    if (!label.isEmpty())
        setSegmentAccessibilityLabel(
            label + (subview == 1 ? QStringLiteral("-SELECTED") : QStringLiteral("-DESELECTED")), index);
}

UnselectSegmentedControl::Answer UnselectSegmentedControl::answerAfterTap(int remembered, int tapped)
{
    // Tapping the remembered segment takes the answer back. With 1 remembered, a tap on 0 gives
    // yes; with 0 remembered, the same tap gives a default Answer.
    if (tapped == remembered)
        return {};
    Answer answer;
    answer.index = tapped;
    answer.state = tapped == 0 ? BoolState::yes : BoolState::no;
    answer.tint = answerTint(tapped);
    return answer;
}

std::optional<QColor> UnselectSegmentedControl::answerTint(int index)
{
    // No answer has no tint; showAnswer puts grey in its place.
    if (index < 0)
        return std::nullopt;
    return index == 0 ? UIColor::tradewindLight() : UIColor::redAmenityCross();
}

UnselectSegmentedControl* UnselectSegmentedControl::makeYesNo()
{
    auto* control = new UnselectSegmentedControl;
    // The order matters: answerAfterTap and answerTint take index 0 as yes. If an image is not
    // found, an empty one still fills its segment, so the indexes hold.
    control->insertSegment(UIImage::named(QStringLiteral("checkmark")).value_or(QImage()), 0);
    control->insertSegment(UIImage::named(QStringLiteral("cross")).value_or(QImage()), 1);
    control->setFrame(QRectF(QPointF(0, 0), kYesNoSize));
    return control;
}

void UnselectSegmentedControl::placeInTitleBar(UnselectSegmentedControl* control, platform::View* titleView)
{
    // The row's nib holds the control in a view as large as the row; moved out, that view holds nothing and
    // must not take the presses meant for the control (or the title) wherever the row stacks it.
    if (auto* holder = qobject_cast<platform::View*>(control->parentWidget()); holder && holder != titleView) {
        // Checked before the control is moved, while it is still among the holder's children. A
        // holder with other children keeps taking presses.
        const QList<QWidget*> held = holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (held.size() == 1 && held.first() == control)
            holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    titleView->addSubview(control);
    // Constraints from the old place go before the control is pinned to its new parent.
    anchors::removeConstraints(control);
    anchors::pinEdge(control, Attribute::right, titleView, -20);
    anchors::pinEdge(control, Attribute::centerY, titleView);
    anchors::setSize(control, kYesNoSize);
}

int UnselectSegmentedControl::showAnswer(const QString& title, BoolState state)
{
    const int index = indexOf(state);
    // Set before the selection, because the segment labels are built from it.
    accIdentifier = title;
    setSelectedSegment(index, answerTint(index).value_or(UIColor::lightGray205()), UIColor::lightGray205());
    return index;
}

UnselectSegmentedControl::Answer UnselectSegmentedControl::takeTap(int remembered)
{
    // The control already shows the tapped segment at this point, so the earlier answer has to
    // come from the caller.
    const Answer answer = answerAfterTap(remembered, selectedSegmentIndex());
    setSelectedSegment(answer.index, answer.tint, UIColor::lightGray205());
    return answer;
}

void UnselectSegmentedControl::prepare(UnselectSegmentedControl* control, const char* rowName, QObject* context,
    const std::function<void(UnselectSegmentedControl*)>& changed)
{
    // Stops the program with the row's name, before the null control is used below.
    if (!control)
        qFatal("%s: the nib connects no segmented control", rowName);
    // The callback is captured by copy, since the reference passed in may be gone by the time of a
    // tap.
    control->addTarget(
        platform::ControlEvent::valueChanged,
        [changed](platform::Control* sender) { changed(static_cast<UnselectSegmentedControl*>(sender)); }, context);
    // Sets the index alone; tints and labels come with showAnswer or takeTap.
    control->setSelectedSegmentIndex(1);
    control->setBackgroundColor(Qt::transparent);
}

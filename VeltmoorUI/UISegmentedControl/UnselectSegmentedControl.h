#pragma once

#include "VeltmoorUtils/Enums/BoolState.h"
#include "platform/ui/SegmentedControl.h"

#include <QColor>
#include <QString>

#include <functional>
#include <optional>

// The yes/no control of report and amenity rows: a tap on the selected segment reports a value
// change too, so its owner can clear the answer. Segment views are kept in reverse order of their
// segments: view 0 draws the cross (segment 1), view 1 the check mark (segment 0).
class UnselectSegmentedControl : public platform::SegmentedControl
{
    Q_OBJECT

public:
    explicit UnselectSegmentedControl(QWidget* parent = nullptr);
    explicit UnselectSegmentedControl(const QStringList& items, QWidget* parent = nullptr);

    // The prefix of the segment views' accessibility labels.
    QString accIdentifier;
    // The index of the view that draws the selected segment.
    int selectedSubviewIndex() const { return numberOfSegments() - selectedSegmentIndex() - 1; }
    // The accessibility label of segment view `subview` (in the reversed order above).
    QString subviewAccessibilityLabel(int subview) const;
    QColor subviewTintColor(int subview) const;

    // Selects the segment (-1 none), then tints and labels the segment views.
    void setSelectedSegment(
        int index, const std::optional<QColor>& selected, const std::optional<QColor>& deselected);

    // ---- The yes/no answer the report and amenity rows keep beside the control

    struct Answer
    {
        int index = -1; // 0 yes, 1 no, -1 none
        std::optional<QColor> tint;
        BoolState state = BoolState::ignore;
    };
    // The answer after the control reported `tapped` while the row remembered `remembered`: the
    // selected segment tapped again clears the answer.
    static Answer answerAfterTap(int remembered, int tapped);
    // The segment index of a state: yes 0, no 1, ignore -1.
    static int indexOf(BoolState state) { return state.rawValue() - 1; }
    // The tint of a chosen answer's segment; none for no answer.
    static std::optional<QColor> answerTint(int index);
    // Labels the segments after `title` and shows the state (an unanswered one in the grey of
    // unselected segments); gives the index the row remembers.
    int showAnswer(const QString& title, BoolState state);
    // After a value change: the answer the tap gives a row that remembered `remembered`, shown.
    Answer takeTap(int remembered);
    // A yes/no control with the check mark and the cross, at the size rows give it.
    static UnselectSegmentedControl* makeYesNo();
    // Readies a row's control: value changes go to `changed` (for as long as `context` lives),
    // segment 1 shows selected, the background is clear. A row whose nib connected no control is a
    // packaging error and stops the program.
    static void prepare(UnselectSegmentedControl* control, const char* rowName, QObject* context,
        const std::function<void(UnselectSegmentedControl*)>& changed);
    // Places the control at the right of a row's title bar.
    static void placeInTitleBar(UnselectSegmentedControl* control, platform::View* titleView);

private:
    void styleSegments(const std::optional<QColor>& selected, const std::optional<QColor>& deselected);
    int segmentOfSubview(int subview) const { return numberOfSegments() - subview - 1; }
};

#pragma once

#include "platform/ui/View.h"

#include <QPointer>

namespace platform {
class Label;
class StackView;
} // namespace platform

// The facts of one listing on three lines, each a row of labels the owner styles, with a thin grey
// bar between neighbouring items.
class ListingInfoView : public platform::View
{
    Q_OBJECT

public:
    // Empty until setupSubview(), as a view placed in a layout is.
    explicit ListingInfoView(QWidget* parent = nullptr);
    static void registerNib();

    // Outlets, filled by the nib.
    platform::StackView* verticalStackView = nullptr;
    platform::StackView* stackView1 = nullptr;
    platform::StackView* stackView2 = nullptr;
    platform::StackView* stackView3 = nullptr;

    // Fills the view from its nib, then empties the lines.
    void setupSubview();
    // Empties the three lines; owners call it before they fill them again.
    void resetStackView();
    // Empties the three lines as resetStackView() does, but keeps their labels and bars for the
    // next fill: owners filling the view again and again (cards at every reload) take them back
    // with reusableLabel(), and addLabelTo... reuses the bars, so nothing is built or destroyed.
    void recycleStackView();
    // A label that stood on `line` (1 to 3) before the last recycleStackView(), in the order they
    // stood, with the settings its owner gave it; nullptr when none is left.
    platform::Label* reusableLabel(int line);
    void addLabelToLine1(platform::Label* label);
    void addLabelToLine2(platform::Label* label);
    void addLabelToLine3(platform::Label* label);

private:
    void addView(QWidget* view, platform::StackView* line);
    int lineIndex(const platform::StackView* line) const;

    // Hidden children of their line, out of its arrangement, front first.
    QList<QPointer<platform::Label>> m_spareLabels[3];
    QList<QPointer<QWidget>> m_spareSeparators[3];
};

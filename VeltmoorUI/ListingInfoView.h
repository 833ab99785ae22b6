#pragma once

#include "platform/ui/View.h"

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
    void addLabelToLine1(platform::Label* label);
    void addLabelToLine2(platform::Label* label);
    void addLabelToLine3(platform::Label* label);

private:
    void addView(QWidget* view, platform::StackView* line);
};

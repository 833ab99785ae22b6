#pragma once

#include "VeltmoorUtils/Enums/State.h"
#include "platform/ui/View.h"

namespace platform {
class Label;
}

// One step of the report wizard's progress row: a round badge with the step's number and, for the
// current step only, the step's title beside it. A finished step is a filled teal badge, the
// current one an outlined teal badge with its title, a step still to come an outlined grey badge.
class ProgressStepView : public platform::View
{
    Q_OBJECT

public:
    explicit ProgressStepView(QWidget* parent = nullptr);
    ProgressStepView(const QString& title, int index, QWidget* parent = nullptr);
    static void registerNib();

    // Outlets, filled by the nib.
    platform::Label* stateLabel = nullptr;
    platform::Label* titleLabel = nullptr;

    void set(State state);
    void set(const QString& title);
    // Fades the title in or out over 0.3 s; it keeps its place meanwhile.
    void showTitleLabel(bool show);

    // The width of a step showing `title`: the title in semibold 13, and the badge with its gap.
    static double viewWidth(const QString& title);
    static double viewWidth(const QString& title, double maxWidth);

    // The width the step's state gives it, so the row lays it out at that width.
    QSizeF intrinsicContentSize() const override;

private:
    static constexpr double defaultHeight = 20;
    static constexpr double stateLabelWidth = defaultHeight;
    static constexpr double titleLabelLeftOffset = 30;

    void setUp();
    void setWidth(double width);
};

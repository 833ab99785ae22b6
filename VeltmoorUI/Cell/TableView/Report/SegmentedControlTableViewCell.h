#pragma once

#include "VeltmoorUI/Cell/TableView/Report/BaseReportTableViewCell.h"
#include "VeltmoorUtils/Enums/BoolState.h"

#include <functional>

class UnselectSegmentedControl;

// A yes/no element of the report form: the title bar carries a check mark and a cross; tapping the
// chosen one again clears the answer.
class SegmentedControlTableViewCell : public BaseReportTableViewCell
{
    Q_OBJECT

public:
    explicit SegmentedControlTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    static void registerNib();

    // The answer shown: -1 none, 0 yes, 1 no.
    int selectedSegmentIndex = -1;
    // Told the new answer after every change the user makes.
    std::function<void(BoolState)> selectClosure;
    // Outlet, filled by the nib.
    UnselectSegmentedControl* segmentedControl = nullptr;

    void awakeFromNib() override;
    void setupSubview() override;
    // Shows the title and the answer without telling selectClosure.
    void setUpAppearance(const QString& title, BoolState state);
    void segmentedControlValueChanged(UnselectSegmentedControl* sender);
};

/*
 * Runs a yes/no row whose control sits in the title bar. The nib makes the control, setupSubview
 * ties its taps to segmentedControlValueChanged, and setUpAppearance shows an answer handed in by
 * the owner. selectedSegmentIndex holds the answer on display; both paths update it, but only a
 * tap reaches selectClosure.
 */
#include "VeltmoorUI/Cell/TableView/Report/SegmentedControlTableViewCell.h"

#include "VeltmoorUI/UISegmentedControl/UnselectSegmentedControl.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"


void SegmentedControlTableViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("SegmentedControlTableViewCell"), [](QObject* owner) -> QWidget* {
            auto* content = new platform::View;
            UnselectSegmentedControl* control = UnselectSegmentedControl::makeYesNo();
            content->addSubview(control);
            if (auto* cell = qobject_cast<SegmentedControlTableViewCell*>(owner))
                cell->segmentedControl = control;
            return content;
        });
}

SegmentedControlTableViewCell::SegmentedControlTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseReportTableViewCell(reuseIdentifier, parent)
{
}

void SegmentedControlTableViewCell::awakeFromNib()
{
    BaseReportTableViewCell::awakeFromNib();
    // segmentedControl is filled by the nib, so the base class has to awake first.
    UnselectSegmentedControl::placeInTitleBar(segmentedControl, titleView());
}

void SegmentedControlTableViewCell::setupSubview()
{
    BaseReportTableViewCell::setupSubview();
    UnselectSegmentedControl::prepare(segmentedControl, "SegmentedControlTableViewCell", this,
        [this](UnselectSegmentedControl* sender) { segmentedControlValueChanged(sender); });
}

void SegmentedControlTableViewCell::setUpAppearance(const QString& title, BoolState state)
{
    titleLabel()->setText(title);
    imgView()->setTintColor(UIColor::gray96());
    titleLabel()->setTextColor(UIColor::gray96());
    selectedSegmentIndex = segmentedControl->showAnswer(title, state);
}

// takeTap gets the index held before the tap, so that a tap on the chosen segment can count as
// clearing: from 0, a second tap on yes gives -1. The new index is stored before selectClosure
// runs, so an owner reading it there finds the new answer.
void SegmentedControlTableViewCell::segmentedControlValueChanged(UnselectSegmentedControl* sender)
{
    const UnselectSegmentedControl::Answer answer = sender->takeTap(selectedSegmentIndex);
    selectedSegmentIndex = answer.index;
    if (selectClosure)
        selectClosure(answer.state);
}

#pragma once

#include "Veltmoor/Calculator/PropertyCalculatorController.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <functional>

namespace platform {
class Label;
class Slider;
class TableView;
} // namespace platform

// One input of the mortgage calculator: its name, its value as text and a slider. The host fills the
// texts, places the knob and listens to the slider; the row holds no calculator logic of its own.
class CalculatorSliderTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit CalculatorSliderTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::Slider> cellSlider;
    QPointer<platform::Label> cellTitleLabel;
    QPointer<platform::Label> cellSubtitleLabel;

    // Tints the track left of the knob in the brokerage's colour.
    void awakeFromNib();
    // Shows a calculator row: its name, its value, its range and knob. A move of the knob goes to `moved`
    // while `receiver` lives; filling the row again drops the listener it had.
    void showRow(const PropertyCalculatorController::RowState& state, QObject* receiver,
        std::function<void(platform::Slider*)> moved);
    void setSelected(bool selected, bool animated) override;

protected:
    void layoutSubviews() override;
};

// A knob of one of `table`'s calculator rows moved: `figures` take the value snapped to the row's step, the
// row shows it (a sale price moved shows the down payment that followed it as well) and `redraw` redraws
// the chart. The sale price's knob stays where the user left it; the others snap.
void moveCalculatorSlider(PropertyCalculatorController& figures, platform::TableView* table,
    platform::Slider* slider, const std::function<void()>& redraw);

// Keeps a list of slider rows from scrolling under a drag that begins on a slider: the drag is the
// slider's. Install it on the list's pan; it must outlive the list or be taken off first.
class SliderDragFilter : public platform::GestureRecognizerDelegate
{
public:
    explicit SliderDragFilter(platform::TableView* table);
    ~SliderDragFilter() override;
    bool shouldReceiveTouch(platform::GestureRecognizer* recognizer, const QPointF& location) override;

private:
    QPointer<platform::TableView> m_table;
};

/*
 * Builds a list row from a title, a value text and a slider, and turns a moved knob into new
 * calculator figures. showRow fills the row from a RowState and hands the slider that moved to the
 * host's callback. moveCalculatorSlider takes such a slider, finds its row in the table, has the
 * figures take the value and writes the outcome back into the cell. SliderDragFilter works on the
 * table's pan instead and shares no state with the cells.
 */
#include "Veltmoor/Calculator/CalculatorSliderTableViewCell.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/UIConstantsBrand.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TableView.h"

CalculatorSliderTableViewCell::CalculatorSliderTableViewCell(QWidget* parent)
    : platform::TableViewCell(Constants::CellIdentifiers::CalculatorSliderTableViewCellIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::none);
    cellTitleLabel = new platform::Label(contentView());
    cellTitleLabel->setFont(UIFont::semiBoldFont(11));
    cellTitleLabel->setTextColor(UIColor::gray(96));
    cellSubtitleLabel = new platform::Label(contentView());
    cellSubtitleLabel->setFont(UIFont::semiBoldFont(15));
    cellSubtitleLabel->setTextColor(UIColor::gray(51));
    cellSubtitleLabel->setTextAlignment(platform::TextAlignment::Right);
    cellSubtitleLabel->setAdjustsFontSizeToFitWidth(true);
    cellSubtitleLabel->setMinimumScaleFactor(0.6);
    cellSlider = new platform::Slider(contentView());
    cellSlider->setMinimumValue(0);
    cellSlider->setMaximumValue(1);
    awakeFromNib();
}

void CalculatorSliderTableViewCell::awakeFromNib()
{
    cellSlider->setMinimumTrackTintColor(UIConstants::BaseColors::First());
}

void CalculatorSliderTableViewCell::showRow(const PropertyCalculatorController::RowState& state, QObject* receiver,
    std::function<void(platform::Slider*)> moved)
{
    cellTitleLabel->setText(state.title);
    cellSubtitleLabel->setText(state.subtitle);
    // The range goes in before the knob, so the new position is set against this row's maximum and
    // not against the one the cell had before.
    cellSlider->setMaximumValue(state.maximum);
    cellSlider->setValue(state.knob);
    cellSlider->setEnabled(state.enabled);
    cellSlider->setUserInteractionEnabled(true);
    // Without this, a second fill would leave the earlier listener in place and one move would be
    // reported twice.
    cellSlider->removeTargets(platform::ControlEvent::valueChanged);
    cellSlider->addTarget(
        platform::ControlEvent::valueChanged,
        [moved = std::move(moved)](platform::Control* sender) { moved(qobject_cast<platform::Slider*>(sender)); },
        receiver);
}

void moveCalculatorSlider(PropertyCalculatorController& figures, platform::TableView* table,
    platform::Slider* slider, const std::function<void()>& redraw)
{
    using MortgageRow = PropertyCalculatorController::MortgageRow;
    if (!slider || !table)
        return;
    // The row is found from the slider's place in the table, as the slider carries no row number.
    // With no row found, or a cell of another type there, the call ends before the figures change.
    const std::optional<platform::IndexPath> path = TableViewExtension::indexPathForControl(table, slider);
    if (!path)
        return;
    auto* cell = dynamic_cast<CalculatorSliderTableViewCell*>(table->cellForRow(*path));
    if (!cell)
        return;
    // The bounds are checked before the cast, so an index outside the calculator's rows never
    // becomes a MortgageRow.
    if (path->row >= 0 && path->row < PropertyCalculatorController::rowCount) {
        const MortgageRow row = MortgageRow(path->row);
        // The figures take the value first and the text is read from them afterwards, so the row
        // shows the stored value and not the raw slider position.
        const float knob = figures.applySliderValue(row, slider->value());
        cell->cellSubtitleLabel->setText(figures.rowState(row).subtitle);
        if (row != MortgageRow::salePrice)
            slider->setValue(knob);
        if (row == MortgageRow::salePrice) {
            // The down payment has followed at its fraction; its row says so, then the page redraws.
            if (auto* down = dynamic_cast<CalculatorSliderTableViewCell*>(
                    table->cellForRow({ 0, int(MortgageRow::downPayment) }))) {
                // The fraction held in the figures is also the scale of this knob, so it goes to
                // the slider unconverted.
                down->cellSubtitleLabel->setText(figures.rowState(MortgageRow::downPayment).subtitle);
                down->cellSlider->setValue(float(figures.propertyDownPaymentPercentage));
            }
            redraw();
        }
    }
    redraw();
}

void CalculatorSliderTableViewCell::setSelected(bool selected, bool animated)
{
    platform::TableViewCell::setSelected(selected, animated);
}

void CalculatorSliderTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    const double inset = 20;
    const double width = std::max(0.0, bounds.width() - 2 * inset);
    const double textHeight = 20;
    const double sliderHeight = platform::Slider::thumbSize + 4;
    const double top = std::max(2.0, (bounds.height() - textHeight - sliderHeight) / 2);
    // Title and value share a line and their frames overlap by a tenth of the width. In a row 375
    // wide the title spans 20 to 187.5 and the value 154 to 355; the value is right-aligned, which
    // keeps short texts apart.
    cellTitleLabel->setFrame(QRectF(inset, top, width * 0.5, textHeight));
    cellSubtitleLabel->setFrame(QRectF(inset + width * 0.4, top, width * 0.6, textHeight));
    cellSlider->setFrame(QRectF(inset, top + textHeight, width, sliderHeight));
}

SliderDragFilter::SliderDragFilter(platform::TableView* table)
    : m_table(table)
{
    if (m_table)
        m_table->panGestureRecognizer()->setDelegate(this);
}

SliderDragFilter::~SliderDragFilter()
{
    // The pan is released only while this filter is still its delegate, so a delegate installed
    // later stays in place.
    if (m_table && m_table->panGestureRecognizer()->delegate() == this)
        m_table->panGestureRecognizer()->setDelegate(nullptr);
}

bool SliderDragFilter::shouldReceiveTouch(platform::GestureRecognizer*, const QPointF& location)
{
    if (!m_table)
        return true;
    // The touch may land on a widget inside the slider, so the search climbs from the deepest
    // child up to the table. An enabled slider refuses the pan its touch; a disabled one lets it
    // through, so the list still scrolls from there.
    for (QWidget* under = m_table->childAt(location.toPoint()); under && under != m_table; under = under->parentWidget()) {
        if (auto* slider = qobject_cast<platform::Slider*>(under))
            return !slider->isEnabled();
    }
    return true;
}

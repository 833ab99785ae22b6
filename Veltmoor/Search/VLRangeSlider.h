#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"

#include "Veltmoor/Search/SearchModel.h"
#include "platform/ui/Control.h"

#include <QImage>
#include <QPointer>

#include <optional>

// The two-knob slider of the search form's dragged ranges (square feet, width, rooms). It draws a thin track
// with a thick segment between the knobs, moves the knob nearer to where a drag begins, keeps the knobs one
// knob width apart, snaps a knob onto its end of the scale within a hundredth of the scale, and sends
// valueChanged on every assignment of a current value. Steps and `rangeType` are the owner's business.
class VLRangeSlider : public platform::Control
{
    Q_OBJECT

public:
    explicit VLRangeSlider(QWidget* parent = nullptr);
    explicit VLRangeSlider(const QRectF& frame, QWidget* parent = nullptr);
    ~VLRangeSlider() override;

    QColor rangeColor;
    QColor trackColor;

    double absoluteMinimumValue() const { return m_absoluteMinimumValue; }
    // Also moves the left knob's value there.
    void setAbsoluteMinimumValue(double value);
    double absoluteMaximumValue() const { return m_absoluteMaximumValue; }
    // Also moves the right knob's value there.
    void setAbsoluteMaximumValue(double value);
    std::optional<double> currentMinimumValue() const { return m_currentMinimumValue; }
    // Sends valueChanged, also for an unchanged value. The knob moves at the next drawing.
    void setCurrentMinimumValue(std::optional<double> value);
    std::optional<double> currentMaximumValue() const { return m_currentMaximumValue; }
    void setCurrentMaximumValue(std::optional<double> value);

    SearchModel::RangeFilter rangeType = SearchModel::RangeFilter::sqft;

    bool panning() const { return m_panning; }
    platform::ImageView* activeKnob() const { return m_activeKnob; }
    platform::ImageView* minKnobImageView() const { return m_minKnobImageView; }
    platform::ImageView* maxKnobImageView() const { return m_maxKnobImageView; }

    // One knob's width in values, and the snapping distance.
    double minValueSpan() const;
    double valueFudge() const;
    // Where the centre of a knob showing `value` lies.
    double knobCenterX(double value) const;

    void setup();
    void handlePanGesture(platform::PanGestureRecognizer* recognizer);
    // The drag as the recogniser reports it: where it began, and each step's horizontal movement.
    void panBegan(double x);
    void panChanged(double translationX);
    void panEnded();

    QSizeF intrinsicContentSize() const override;

protected:
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    double knobWidth() const;
    void placeKnobs();

    double m_absoluteMinimumValue = 0;
    double m_absoluteMaximumValue = 100;
    std::optional<double> m_currentMinimumValue;
    std::optional<double> m_currentMaximumValue;
    bool m_panning = false;
    QPointer<platform::ImageView> m_activeKnob;
    QImage m_knob;
    QPointer<platform::ImageView> m_minKnobImageView;
    QPointer<platform::ImageView> m_maxKnobImageView;
};

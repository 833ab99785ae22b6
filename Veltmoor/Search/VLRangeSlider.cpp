/*
 * Draws a two-knob range slider and turns drags into new minimum and maximum values. A drag picks
 * a knob in panBegan, moves its value step by step in panChanged and ends in panEnded. The values
 * are the only source of truth: the setters store and announce them, and the next drawing derives
 * the knob positions from them. Positions and values are converted with the same figures, the
 * width less one knob against the length of the scale.
 */
#include "Veltmoor/Search/VLRangeSlider.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/PanGestureRecognizer.h"

#include <QPainter>

#include <algorithm>

// A missing picture leaves m_knob null, and setup then falls back to a fixed knob size. m_knob
// must be ready before setup runs, as the knob views are made from it.
VLRangeSlider::VLRangeSlider(QWidget* parent)
    : platform::Control(parent)
    , rangeColor(UIConstants::BaseColors::First())
    , trackColor(Constants::Colors::rangeTrackColor())
    , m_knob(UIImage::fromAssetIdentifier(UIImage::AssetIdentifier::Dragger).value_or(QImage()))
{
    setup();
}

VLRangeSlider::VLRangeSlider(const QRectF& frame, QWidget* parent)
    : VLRangeSlider(parent)
{
    setFrame(frame);
}

VLRangeSlider::~VLRangeSlider() = default;

void VLRangeSlider::setup()
{
    setBackgroundColor(Qt::transparent);
    m_minKnobImageView = new platform::ImageView(m_knob);
    m_maxKnobImageView = new platform::ImageView(m_knob);
    for (auto* knob : { m_minKnobImageView.data(), m_maxKnobImageView.data() }) {
        // The image size is in device pixels and the frame in logical ones: a picture 60 pixels
        // wide at a ratio of 2 gives a knob of 30.
        const QSizeF size = m_knob.isNull() ? QSizeF(30, 30) : QSizeF(m_knob.size()) / m_knob.devicePixelRatio();
        knob->setFrame(QRectF(QPointF(0, 0), size));
        knob->setUserInteractionEnabled(true);
        // The knobs are pictures: the drag belongs to the slider.
        knob->setAttribute(Qt::WA_TransparentForMouseEvents);
        addSubview(knob);
    }
    auto* pan = new platform::PanGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        handlePanGesture(static_cast<platform::PanGestureRecognizer*>(&recognizer));
    });
    addGestureRecognizer(pan);
}

void VLRangeSlider::setAbsoluteMinimumValue(double value)
{
    m_absoluteMinimumValue = value;
    // Overwrites the chosen minimum, so an owner must set the scale first and the current values
    // after it. Done the other way round, the choice is lost. It also sends valueChanged.
    setCurrentMinimumValue(value);
}

void VLRangeSlider::setAbsoluteMaximumValue(double value)
{
    m_absoluteMaximumValue = value;
    setCurrentMaximumValue(value);
}

void VLRangeSlider::setCurrentMinimumValue(std::optional<double> value)
{
    m_currentMinimumValue = value;
    // Sent for assignments from code as well as from a drag, so a handler that assigns the value
    // again calls itself unless it guards against that.
    sendActions(platform::ControlEvent::valueChanged);
}

void VLRangeSlider::setCurrentMaximumValue(std::optional<double> value)
{
    m_currentMaximumValue = value;
    sendActions(platform::ControlEvent::valueChanged);
}

double VLRangeSlider::knobWidth() const
{
    return m_minKnobImageView ? m_minKnobImageView->frame().width() : 0;
}

double VLRangeSlider::minValueSpan() const
{
    // With a width of 330, a knob of 30 and a scale of 0 to 100, the usable way is 300 and the
    // span is 100 * 30 / 300 = 10.
    const double k = knobWidth();
    const double usable = bounds().width() - k;
    // A slider not yet laid out, or no wider than a knob, has no way to travel; zero avoids
    // dividing by nothing or by a negative width.
    if (usable <= 0)
        return 0;
    return (m_absoluteMaximumValue - m_absoluteMinimumValue) * k / usable;
}

double VLRangeSlider::valueFudge() const
{
    return (m_absoluteMaximumValue - m_absoluteMinimumValue) / 100;
}

// The centre travels from half a knob inside the left edge to half a knob inside the right one. At
// a width of 330 with a knob of 30, value 50 of 0 to 100 lies at 0.5 * 300 + 15 = 165.
double VLRangeSlider::knobCenterX(double value) const
{
    const double k = knobWidth();
    const double scale = m_absoluteMaximumValue - m_absoluteMinimumValue;
    const double usable = bounds().width() - k;
    // Equal ends would divide by zero; every value then sits at the left end.
    if (scale == 0)
        return k / 2;
    return (value - m_absoluteMinimumValue) / scale * usable + k / 2;
}

QSizeF VLRangeSlider::intrinsicContentSize() const
{
    return QSizeF(-1, 40);
}

void VLRangeSlider::placeKnobs()
{
    // Until both values exist the knobs stay where setup put them.
    if (!m_currentMinimumValue || !m_currentMaximumValue)
        return;
    const double y = bounds().height() / 2;
    m_minKnobImageView->setCenter(QPointF(knobCenterX(*m_currentMinimumValue), y));
    m_maxKnobImageView->setCenter(QPointF(knobCenterX(*m_currentMaximumValue), y));
}

void VLRangeSlider::draw(QPainter& painter, const QRectF&)
{
    // Nothing to draw until the owner has given both values.
    if (!m_currentMinimumValue || !m_currentMaximumValue)
        return;
    const double k = knobWidth();
    const double w = bounds().width();
    const double y = bounds().height() / 2;
    const double m = knobCenterX(*m_currentMinimumValue);
    const double M = knobCenterX(*m_currentMaximumValue);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(trackColor, 1));
    painter.drawLine(QPointF(k / 2, y), QPointF(m, y));
    painter.drawLine(QPointF(M, y), QPointF(w - k / 2, y));
    painter.setPen(QPen(rangeColor, 3));
    painter.drawLine(QPointF(m, y), QPointF(M, y));
    // The only place that moves the knobs. A changed value therefore shows once a repaint happens.
    placeKnobs();
}

void VLRangeSlider::handlePanGesture(platform::PanGestureRecognizer* recognizer)
{
    using State = platform::GestureRecognizer::State;
    switch (recognizer->state()) {
    case State::began:
        panBegan(recognizer->location(this).x());
        break;
    case State::changed:
        panChanged(recognizer->translation(this).x());
        // Sets the translation back to zero, so each report holds only the movement since the last
        // one. Without it, earlier movement would be added again at each step.
        recognizer->setTranslation(QPointF(0, 0), this);
        break;
    case State::ended:
        panEnded();
        break;
    default:
        update();
        break;
    }
}

void VLRangeSlider::panBegan(double x)
{
    if (m_currentMinimumValue && m_currentMaximumValue) {
        const double m = knobCenterX(*m_currentMinimumValue);
        const double M = knobCenterX(*m_currentMaximumValue);
        // The strict comparison gives a tie to the right knob, as when both knobs share one
        // position.
        m_activeKnob = std::abs(x - m) < std::abs(x - M) ? m_minKnobImageView : m_maxKnobImageView;
    }
    m_panning = true;
    update();
}

void VLRangeSlider::panChanged(double translationX)
{
    const double usable = bounds().width() - knobWidth();
    const double scale = m_absoluteMaximumValue - m_absoluteMinimumValue;
    // A positive usable width and scale are needed for the division and for a step in the right
    // direction; otherwise the drag only repaints.
    if (m_activeKnob && m_currentMinimumValue && m_currentMaximumValue && usable > 0 && scale > 0) {
        // Pixels into values: 30 pixels on a usable way of 300 and a scale of 100 make a step of
        // 10.
        const double step = translationX / usable * scale;
        // A step past a limit puts the knob on the limit rather than dropping the step: a quick flick to an
        // end of the scale must land there.
        if (m_activeKnob == m_minKnobImageView) {
            const double current = *m_currentMinimumValue;
            // Example with the right value at 50 and a span of 10: from 20 a step of 35 proposes
            // 55 and is held at 40. From 45, already closer than the span, a step to the right
            // leaves the knob at 45 instead of throwing it back to 40.
            double proposed = current + step;
            // Moving right stops one knob width short of the other knob (or where the knob already is).
            if (step > 0)
                proposed = std::min(proposed, std::max(current, *m_currentMaximumValue - minValueSpan()));
            proposed = std::max(proposed, m_absoluteMinimumValue);
            // Runs after the limits. On a scale of 0 to 100 the distance is 1, so 0.8 becomes
            // exactly 0 and the end can be reached without hitting the exact pixel.
            if (proposed - m_absoluteMinimumValue <= valueFudge())
                proposed = m_absoluteMinimumValue;
            setCurrentMinimumValue(proposed);
        } else {
            // The mirror of the left knob: only a step to the left can run into the other knob,
            // and the snap is to the upper end.
            const double current = *m_currentMaximumValue;
            double proposed = current + step;
            if (step < 0)
                proposed = std::max(proposed, std::min(current, *m_currentMinimumValue + minValueSpan()));
            proposed = std::min(proposed, m_absoluteMaximumValue);
            if (m_absoluteMaximumValue - proposed <= valueFudge())
                proposed = m_absoluteMaximumValue;
            setCurrentMaximumValue(proposed);
        }
    }
    // Needed for the knobs to follow the finger, since the setters do not ask for a repaint.
    update();
}

void VLRangeSlider::panEnded()
{
    m_panning = false;
    update();
}

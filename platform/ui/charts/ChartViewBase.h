#pragma once

#include "platform/ui/View.h"
#include "platform/ui/charts/ChartData.h"
#include "platform/ui/charts/ValueFormatter.h"

#include <QEasingCurve>
#include <QFont>
#include <QMarginsF>

#include <functional>
#include <memory>
#include <optional>

class QAbstractAxis;
class QAbstractSeries;
class QChart;
class QChartView;

namespace platform {
class TapGestureRecognizer;
}

namespace platform::charts {

// One axis of a chart view: whether it is drawn, its grid lines and labels, and a fixed range where set.
struct AxisSettings
{
    bool enabled = true;
    bool drawGridLines = true;
    bool drawLabels = true;
    bool drawAxisLine = true;
    std::optional<QFont> labelFont;
    QColor labelTextColor = Qt::darkGray;
    QColor gridColor = QColor(0, 0, 0, 40);
    QColor axisLineColor = Qt::gray;
    std::optional<double> axisMinimum;
    std::optional<double> axisMaximum;
    std::shared_ptr<ValueFormatter> valueFormatter;
};

// Where a tap landed: the entry's x (for a pie, the slice's index), its y and its data set.
struct Highlight
{
    double x = 0;
    double y = 0;
    int dataSetIndex = 0;
};

// The last growth animation a view was asked for.
struct ChartAnimation
{
    double xAxisDuration = 0; // seconds
    double yAxisDuration = 0;
    QEasingCurve easing;
    int count = 0; // how many were asked for since the view was made
};

// The common part of the pie, bar and line views: plain settings and data that code reads back, drawn
// by Qt Charts inside. Settings take effect at the next setData() or notifyDataSetChanged(). The
// view's own legend and description are drawn by nobody: the cells draw their legends themselves.
class ChartViewBase : public View
{
    Q_OBJECT

public:
    using SelectionHandler
        = std::function<void(ChartViewBase* view, const ChartDataEntry& entry, const Highlight& highlight)>;

    explicit ChartViewBase(QWidget* parent = nullptr);
    ~ChartViewBase() override;

    std::shared_ptr<ChartData> data() const { return m_data; }
    void setData(const std::shared_ptr<ChartData>& data);
    // Redraws the data with the present settings.
    void notifyDataSetChanged();

    AxisSettings xAxis;
    AxisSettings leftAxis;
    AxisSettings rightAxis;
    bool legendEnabled = false;
    QString descriptionText;
    // Added round the drawing area, in points; a negative offset widens it.
    QMarginsF extraOffsets;
    bool pinchZoomEnabled = false;
    bool dragEnabled = false;
    bool doubleTapToZoomEnabled = false;
    bool scaleXEnabled = false;
    bool scaleYEnabled = false;
    bool highlightPerTapEnabled = true;
    bool highlightPerDragEnabled = false;
    bool drawGridBackgroundEnabled = false;
    QColor gridBackgroundColor = Qt::white;
    QColor borderColor = Qt::white;

    // Grows the drawing along the value axis (and along x when given) over the durations, in seconds.
    void animate(double yAxisDuration, const QEasingCurve& easing = QEasingCurve::InOutSine);
    void animateBothAxes(double xAxisDuration, double yAxisDuration, const QEasingCurve& easing = QEasingCurve::InOutSine);
    const ChartAnimation& lastAnimation() const { return m_animation; }

    // Called when a tap picks an entry; a tap on no entry reaches the view's superviews instead.
    void setSelectionHandler(SelectionHandler handler);
    bool hasSelectionHandler() const { return bool(m_selectionHandler); }
    // Picks the entry of a data set at x as a tap would; an x past the entries picks nothing.
    void highlightValue(double x, int dataSetIndex = 0, bool callDelegate = true);
    std::optional<Highlight> highlighted() const { return m_highlighted; }
    // The entry under a point of the view, if any.
    std::optional<Highlight> highlightAt(const QPointF& point) const;
    // The centre of an entry's drawing in view coordinates (for a bar its top middle), if drawn.
    std::optional<QPointF> positionOfEntry(double x, int dataSetIndex = 0) const;

    // The text written above an entry: the data's formatter over its value (or its percentage).
    QString valueText(const ChartDataSet& set, const ChartDataEntry& entry) const;

protected:
    QChart* chart() const { return m_chart; }
    // Fills the chart's series and axes from the data.
    virtual void rebuild() = 0;
    virtual std::optional<Highlight> hitTest(const QPointF& chartPoint) const = 0;
    virtual std::optional<QPointF> entryPosition(double x, int dataSetIndex) const = 0;
    // The value a formatter writes for an entry; pies may give the share in percent.
    virtual double displayedValue(const ChartDataSet& set, const ChartDataEntry& entry) const;
    // Applies the axis settings to an axis of the chart.
    void styleAxis(::QAbstractAxis* axis, const AxisSettings& settings) const;
    // Value axis: the range and the labels the settings ask for, over the data's range.
    ::QAbstractAxis* makeValueAxis(const AxisSettings& settings, double dataMin, double dataMax) const;
    void layoutSubviews() override;
    void paintEvent(QPaintEvent* event) override;
    // Value texts the chart does not draw itself (above bars).
    virtual void drawValueTexts(QPainter&) const { }

private:
    void startAnimation(double xDuration, double yDuration, const QEasingCurve& easing);

    std::shared_ptr<ChartData> m_data;
    QChart* m_chart = nullptr;
    QChartView* m_chartView = nullptr;
    class ValueOverlay* m_overlay = nullptr;
    TapGestureRecognizer* m_tap = nullptr;
    SelectionHandler m_selectionHandler;
    std::optional<Highlight> m_highlighted;
    ChartAnimation m_animation;
    friend class ValueOverlay;
};

} // namespace platform::charts

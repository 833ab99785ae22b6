#pragma once

#include "platform/ui/View.h"

#include <QList>
#include <QPointer>

namespace platform {

// Lays its arranged views out in a row or a column. A hidden arranged view takes no room and no spacing. Sizes
// along the axis come from each view's intrinsic size (or its size hint, for plain widgets); optional separator
// lines are drawn in the middle of the spacing between visible views.
class StackView : public View
{
    Q_OBJECT

public:
    enum class Axis { horizontal, vertical };
    // Across the axis: fill stretches; leading/trailing are left/right in a column and top/bottom in a row.
    enum class Alignment { fill, leading, center, trailing };
    enum class Distribution { fill, fillEqually, fillProportionally, equalSpacing, equalCentering };

    explicit StackView(QWidget* parent = nullptr);
    explicit StackView(const QList<QWidget*>& views, QWidget* parent = nullptr);
    ~StackView() override;

    QList<QWidget*> arrangedSubviews() const;
    void addArrangedSubview(QWidget* view);
    void insertArrangedSubview(QWidget* view, int index);
    // The view stays a subview (as on the platform); removeFromSuperview() takes it out altogether.
    void removeArrangedSubview(QWidget* view);
    // Removes every arranged view from the stack and deletes it.
    void removeAllArrangedSubviews();

    Axis axis() const { return m_axis; }
    void setAxis(Axis axis);
    double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    Alignment alignment() const { return m_alignment; }
    void setAlignment(Alignment alignment);
    Distribution distribution() const { return m_distribution; }
    void setDistribution(Distribution distribution);
    EdgeInsets layoutMargins() const { return m_margins; }
    void setLayoutMargins(const EdgeInsets& margins);

    bool showsSeparators() const { return m_separators; }
    void setShowsSeparators(bool shows);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& color);
    double separatorThickness() const { return m_separatorThickness; }
    void setSeparatorThickness(double thickness);
    // Separator lines stop this far from each end (across the axis).
    double separatorInset() const { return m_separatorInset; }
    void setSeparatorInset(double inset);
    // With a positive length, each separator is that long, centred across the stack, and lies between every two
    // consecutive arranged views (hidden ones included, from their frames as they stand) with its leading edge on
    // the midpoint of the gap. With 0 (the default) separators span the stack between visible views.
    double separatorLength() const { return m_separatorLength; }
    void setSeparatorLength(double length);
    // Where the separators are drawn now.
    QList<QRectF> separatorRects() const { return m_separatorRects; }

    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

protected:
    void layoutSubviews() override;
    void draw(QPainter& painter, const QRectF& rect) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool isCollapsed(const QWidget* view);
    static QSizeF naturalSize(const QWidget* view);
    QList<QWidget*> visibleViews() const;
    void changed();
    void placeFixedLengthSeparators();

    QList<QPointer<QWidget>> m_arranged;
    Axis m_axis = Axis::horizontal;
    double m_spacing = 0;
    Alignment m_alignment = Alignment::fill;
    Distribution m_distribution = Distribution::fill;
    EdgeInsets m_margins;
    bool m_separators = false;
    QColor m_separatorColor { 60, 60, 67, 74 };
    double m_separatorThickness = 0.5;
    double m_separatorInset = 0;
    double m_separatorLength = 0;
    QList<QRectF> m_separatorRects;
};

} // namespace platform

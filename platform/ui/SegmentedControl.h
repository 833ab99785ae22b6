#pragma once

#include "platform/core/AttributedString.h"
#include "platform/ui/Control.h"

#include <QHash>
#include <QImage>
#include <QList>

namespace platform {

// A row of segments, at most one selected (-1 = none). Tapping another segment selects it and sends
// valueChanged; tapping the selected one again sends nothing but emits selectedSegmentTapped, so a screen can
// treat it as "deselect" or "ignore". Setting the selection in code sends nothing.
//
// Without background images it draws the platform's rounded track with a raised pill under the selection; with
// them, each segment is drawn with the image of its state and dividers between segments.
class SegmentedControl : public Control
{
    Q_OBJECT

public:
    static constexpr int noSegment = -1;

    explicit SegmentedControl(QWidget* parent = nullptr);
    explicit SegmentedControl(const QStringList& titles, QWidget* parent = nullptr);
    ~SegmentedControl() override;

    int numberOfSegments() const { return int(m_segments.size()); }
    void insertSegment(const QString& title, int index);
    void insertSegment(const QImage& image, int index);
    void removeSegment(int index);
    void removeAllSegments();
    QString titleForSegment(int index) const;
    void setTitle(const QString& title, int index);
    QImage imageForSegment(int index) const;
    void setImage(const QImage& image, int index);
    bool isSegmentEnabled(int index) const;
    void setSegmentEnabled(bool enabled, int index);
    // The colour a segment's image (or title) is drawn in; invalid draws it in the platform's colour.
    QColor segmentTintColor(int index) const;
    void setSegmentTintColor(const QColor& color, int index);
    QString segmentAccessibilityLabel(int index) const;
    void setSegmentAccessibilityLabel(const QString& label, int index);
    // 0 = equal widths.
    void setWidth(double width, int index);

    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    // Keeps nothing selected after a tap: the segment only flashes (a row of buttons).
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool momentary) { m_momentary = momentary; }

    // Attributes of the segment titles by state (normal, selected, highlighted, disabled); unset fields fall back
    // to the normal state's, then to the platform's.
    void setTitleTextAttributes(const TextAttributes& attributes, ControlState state);
    TextAttributes titleTextAttributes(ControlState state) const { return m_attributes.value(int(state)); }
    void setBackgroundImage(const QImage& image, ControlState state);
    QImage backgroundImage(ControlState state) const { return m_backgrounds.value(int(state)); }
    // Between two segments whose states are `left` and `right` (both normal is the fallback).
    void setDividerImage(
        const QImage& image, ControlState left = ControlState::normal, ControlState right = ControlState::normal);
    QColor selectedSegmentTintColor() const { return m_selectedTint; }
    void setSelectedSegmentTintColor(const QColor& color);

    QRectF segmentRect(int index) const;
    int segmentAt(const QPointF& point) const;
    // The state a segment is drawn in now.
    ControlState segmentState(int index) const;
    // The title as drawn for a segment in its current state.
    AttributedString segmentTitle(int index) const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

Q_SIGNALS:
    void selectedSegmentTapped(int index);

protected:
    bool beginTracking(const QPointF& point) override;
    bool continueTracking(const QPointF& point) override;
    void endTracking(const QPointF& point, bool inside) override;
    void cancelTracking() override;
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    struct Segment
    {
        QString title;
        QImage image;
        bool enabled = true;
        double width = 0;
        QString accessibilityLabel;
        QColor tint;
    };

    bool usesImages() const { return !m_backgrounds.isEmpty(); }
    static int dividerKey(ControlState l, ControlState r) { return int(l) * 8 + int(r); }

    QList<Segment> m_segments;
    int m_selected = noSegment;
    int m_pressed = noSegment;
    bool m_momentary = false;
    QHash<int, TextAttributes> m_attributes;
    QHash<int, QImage> m_backgrounds;
    QHash<int, QImage> m_dividers;
    QColor m_selectedTint;
};

} // namespace platform

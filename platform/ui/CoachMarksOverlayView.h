#pragma once

#include "platform/ui/CoachMarksController.h"
#include "platform/ui/View.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace platform {

// The dimmed layer a tour draws over a window: the overlay colour everywhere but a clear cut-out (none for an
// empty one), with the current step's body and arrow on top. It follows the window's size.
class CoachMarksOverlayView : public View, public CoachMarkBodyHighlightArrowDelegate
{
    Q_OBJECT

public:
    explicit CoachMarksOverlayView(View* window);
    ~CoachMarksOverlayView() override;

    QColor overlayColor() const { return m_color; }
    void setOverlayColor(const QColor& color);
    std::optional<QPainterPath> cutout() const { return m_cutout; }
    void setCutout(const std::optional<QPainterPath>& path);
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

    // Takes the step's views over and places them against `mark`; a tap on the body's nextControl calls `next`.
    void setStep(const CoachMarkViews& views, const CoachMark& mark, std::function<void()> next);
    void clearStep();
    // The body's control no longer moves the tour.
    void clearStepTargets();
    QWidget* body() const { return m_body.data(); }
    QWidget* arrow() const { return m_arrow.data(); }
    // Places the step's views again (after a resize).
    void placeStep();

    void highlightArrow(bool highlighted) override;

protected:
    void draw(QPainter& painter, const QRectF& rect) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QColor m_color;
    std::optional<QPainterPath> m_cutout;
    std::function<void()> m_onTap;
    QPointer<View> m_body;
    QPointer<View> m_arrow;
    CoachMarkBodyView* m_bodyInterface = nullptr;
    CoachMarkArrowView* m_arrowInterface = nullptr;
    QPointer<Control> m_nextControl;
    quint64 m_nextTarget = 0;
    CoachMark m_mark;
    bool m_pressed = false;
};

} // namespace platform

#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace platform {

// The ring around the control that holds the keyboard focus, drawn once for every screen: a band of two tones,
// dark outside and white inside, around the control, above everything its window shows. One of the two tones
// stands out at least 3:1 from any background behind it, light or dark, so the ring shows on every screen the
// app draws without a colour of its own.
//
// It follows its control as the control moves (a list scrolled, a row laid out again) and goes when the
// control loses the focus, hides, or leaves the screen on top.
class FocusRing : public QWidget
{
    Q_OBJECT
public:
    // The dark outer tone and the light inner one, and the width of each.
    static QColor outerColor() { return QColor(11, 61, 145); }
    static QColor innerColor() { return QColor(255, 255, 255); }
    static constexpr int bandWidth = 2;
    // How far the ring stands outside its control's edges.
    static constexpr int outset = 2 * bandWidth;

    // The ring of `window`'s controls (made on first use).
    static FocusRing* of(QWidget* window);
    // The ring of the window holding `control`, if it shows around it.
    static bool showsAround(const QWidget* control);

    // Draws the ring around `control` (null: none). `clip`, in the window's coordinates, bounds it: the screen on
    // top that holds the control.
    // `part`, in the control's coordinates, is what the ring goes around when not empty (a pin of a map).
    void follow(QWidget* control, const QRect& clip, const QRect& part = {});
    QWidget* control() const { return m_control; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    explicit FocusRing(QWidget* window);

    QPointer<QWidget> m_control;
    QRect m_ringRect; // in the ring's own coordinates
};

} // namespace platform

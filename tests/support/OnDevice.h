#pragma once

// What the keyboard tests of both devices share: the devices they run on, a key pressed in a widget's window as
// the display sends it, and the focus ring read from the window's pixels.
#include "platform/ui/Device.h"
#include "platform/ui/FocusRing.h"
#include "support/ScreenFixture.h"
#include "support/WindowInput.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QList>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace uitest {

// A device a test runs on, with the name its trace gives.
struct OnDevice
{
    const char* name;
    platform::DeviceProfile profile;
};

// The phone, then the tablet.
inline QList<OnDevice> devices()
{
    return { { "phone", platform::DeviceProfile::phone() }, { "tablet", platform::DeviceProfile::tablet() } };
}

// `key` sent to the window that holds `widget`, then what it set off settled.
inline void press(const QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(windowHandleOf(widget), key, modifiers);
    ScreenFixture::settle();
}

// The contrast of two colours, as the accessibility guidelines define it (1 to 21).
inline double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The focus ring around `at` (a rectangle of `top`, a window) read from the window's pixels: each side's two bands
// in the ring's colours, the better of which stands out at least 3:1 from the background just outside the ring; a
// side whose background lies outside the window is passed over. `what` names the ring's owner in a failure.
inline void expectRingDrawnAround(QWidget* top, const QRect& at, const std::string& what)
{
    const QImage picture = top->grab().toImage();
    const double scale = picture.width() / double(top->width());
    const int o = platform::FocusRing::outset;
    const int band = platform::FocusRing::bandWidth;
    const int midX = at.center().x();
    const int midY = at.center().y();
    struct Side
    {
        QPoint outer, inner, background;
    };
    const QList<Side> sides = {
        { { midX, at.top() - o }, { midX, at.top() - band }, { midX, at.top() - o - 3 } },
        { { midX, at.bottom() + o }, { midX, at.bottom() + band }, { midX, at.bottom() + o + 3 } },
        { { at.left() - o, midY }, { at.left() - band, midY }, { at.left() - o - 3, midY } },
        { { at.right() + o, midY }, { at.right() + band, midY }, { at.right() + o + 3, midY } },
    };
    const auto pixel = [&](QPoint p) { return picture.pixelColor((QPointF(p) * scale).toPoint()); };
    for (const Side& side : sides) {
        if (!top->rect().adjusted(0, 0, -1, -1).contains(side.background))
            continue;
        const QColor outer = pixel(side.outer);
        const QColor inner = pixel(side.inner);
        const QColor background = pixel(side.background);
        const std::string where = what + " at " + std::to_string(side.outer.x()) + "," + std::to_string(side.outer.y());
        EXPECT_EQ(outer, platform::FocusRing::outerColor()) << where;
        EXPECT_EQ(inner, platform::FocusRing::innerColor()) << where;
        EXPECT_GE(std::max(contrast(outer, background), contrast(inner, background)), 3.0)
            << where << " on " << background.name().toStdString();
    }
}

} // namespace uitest

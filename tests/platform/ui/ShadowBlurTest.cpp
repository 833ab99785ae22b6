#include "platform/ui/ShadowBlur.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <vector>

namespace {

// The blur as first written, pixel by pixel through the image's own accessors: what the shadows must
// stay, to the last bit, however the fast one walks the pixels.
QImage referenceBlurred(const QImage& source, int radius)
{
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    for (int pass = 0; pass < 3; ++pass) {
        for (int horizontal = 0; horizontal < 2; ++horizontal) {
            const int len = horizontal ? w : h;
            const int lines = horizontal ? h : w;
            std::vector<QRgb> copy(static_cast<size_t>(len));
            for (int line = 0; line < lines; ++line) {
                auto at = [&](int i) { return horizontal ? QPoint(i, line) : QPoint(line, i); };
                for (int i = 0; i < len; ++i)
                    copy[size_t(i)] = img.pixel(at(i));
                long sa = 0, sr = 0, sg = 0, sb = 0;
                auto add = [&](int i, int sign) {
                    if (i < 0 || i >= len)
                        return;
                    const QRgb c = copy[size_t(i)];
                    sa += sign * qAlpha(c), sr += sign * qRed(c), sg += sign * qGreen(c), sb += sign * qBlue(c);
                };
                for (int i = -radius; i <= radius; ++i)
                    add(i, 1);
                const int n = 2 * radius + 1;
                for (int i = 0; i < len; ++i) {
                    img.setPixel(at(i), qRgba(int(sr / n), int(sg / n), int(sb / n), int(sa / n)));
                    add(i - radius, -1);
                    add(i + radius + 1, 1);
                }
            }
        }
    }
    return img;
}

QImage noise(int w, int h, quint32 seed, bool opaqueShape)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    QRandomGenerator random(seed);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // A shape of one colour on transparency, as a shadow's, or any premultiplied pixel.
            const bool inside = opaqueShape && x > w / 4 && x < 3 * w / 4 && y > h / 4 && y < 3 * h / 4;
            const int a = opaqueShape ? (inside ? 255 : 0) : int(random.bounded(256));
            img.setPixel(x, y,
                opaqueShape ? qRgba(0, 0, 0, a)
                            : qRgba(int(random.bounded(a + 1)), int(random.bounded(a + 1)), int(random.bounded(a + 1)), a));
        }
    return img;
}

} // namespace

// Every size against every radius, the lines shorter than the window and the one-pixel pictures among them:
// the same pixels as the reference, in the same format, and a radius of none gives the picture back.
TEST(ShadowBlur, GivesTheReferencePixelsForEverySizeAndRadius)
{
    struct Case
    {
        int w, h, radius;
        bool shape;
    };
    const Case cases[] = {
        { 1, 1, 1, false }, { 1, 9, 3, false }, { 9, 1, 3, false }, { 5, 7, 10, false }, { 37, 23, 2, false },
        { 64, 48, 6, true }, { 120, 31, 15, true }, { 31, 120, 15, false }, { 3, 3, 1, true }, { 300, 9, 140, false }, { 260, 260, 40, true },
    };
    quint32 seed = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1x%2 radius %3").arg(c.w).arg(c.h).arg(c.radius).toStdString());
        const QImage source = noise(c.w, c.h, ++seed, c.shape);
        const QImage fast = platform::shadowBlurred(source, c.radius);
        EXPECT_EQ(fast.format(), QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(fast, referenceBlurred(source, c.radius));
    }
    const QImage source = noise(8, 8, 1, false);
    EXPECT_EQ(platform::shadowBlurred(source, 0), source);
    EXPECT_TRUE(platform::shadowBlurred(QImage(0, 5, QImage::Format_ARGB32_Premultiplied), 3).isNull());
}

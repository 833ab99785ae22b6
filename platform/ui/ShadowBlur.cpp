#include "platform/ui/ShadowBlur.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Every shadow of a picture (and every first one of a path) is blurred while the window paints, so this
// file is compiled optimised in every build, the debug and sanitizer builds included: unoptimised, the
// blur was most of the processor time of a screen's painting.

namespace platform {

namespace {

// Division of a window's sum by its length, exact, by a multiplication: a sum is at most 255 times the
// length, and for lengths under 2^16 the product of such a sum and the rounded-up reciprocal below stays
// under 2^64 and within one 2^40th of the quotient. Longer windows divide.
struct WindowDivisor
{
    explicit WindowDivisor(std::int64_t length)
        : n(length)
        , reciprocal(length < (std::int64_t(1) << 16) ? (std::uint64_t(1) << 40) / std::uint64_t(length) + 1 : 0)
    {
    }
    int operator()(std::int64_t sum) const
    {
        return reciprocal ? int((std::uint64_t(sum) * reciprocal) >> 40) : int(sum / n);
    }
    std::int64_t n;
    std::uint64_t reciprocal;
};

// One line of `len` pixels `step` apart, blurred in place with a window of 2 * radius + 1.
void blurLine(QRgb* first, std::ptrdiff_t step, int len, int radius, std::vector<QRgb>& copy)
{
    QRgb* const line = copy.data();
    for (int i = 0; i < len; ++i)
        line[i] = first[std::ptrdiff_t(i) * step];
    std::int64_t sa = 0, sr = 0, sg = 0, sb = 0;
    const int reach = radius < len - 1 ? radius : len - 1;
    for (int i = 0; i <= reach; ++i) {
        const QRgb c = line[i];
        sa += qAlpha(c), sr += qRed(c), sg += qGreen(c), sb += qBlue(c);
    }
    const WindowDivisor divide(2 * std::int64_t(radius) + 1);
    QRgb* out = first;
    for (int i = 0; i < len; ++i, out += step) {
        *out = qRgba(divide(sr), divide(sg), divide(sb), divide(sa));
        const int leaving = i - radius;
        if (leaving >= 0) {
            const QRgb c = line[leaving];
            sa -= qAlpha(c), sr -= qRed(c), sg -= qGreen(c), sb -= qBlue(c);
        }
        const int entering = i + radius + 1;
        if (entering < len) {
            const QRgb c = line[entering];
            sa += qAlpha(c), sr += qRed(c), sg += qGreen(c), sb += qBlue(c);
        }
    }
}

std::atomic<qint64> blurredPixels { 0 };

} // namespace

qint64 shadowPixelsBlurred()
{
    return blurredPixels.load();
}

QImage shadowBlurred(const QImage& source, int radius)
{
    if (radius <= 0)
        return source;
    blurredPixels += qint64(source.width()) * source.height();
    QImage img = source.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = img.width(), h = img.height();
    if (w == 0 || h == 0)
        return img;
    // The pixels are walked through one pointer: asking the image for a line per pixel would check for a
    // shared copy every time.
    QRgb* const pixels = reinterpret_cast<QRgb*>(img.bits());
    const std::ptrdiff_t stride = img.bytesPerLine() / std::ptrdiff_t(sizeof(QRgb));
    std::vector<QRgb> copy(size_t(w > h ? w : h));
    for (int pass = 0; pass < 3; ++pass) {
        for (int column = 0; column < w; ++column)
            blurLine(pixels + column, stride, h, radius, copy);
        for (int line = 0; line < h; ++line)
            blurLine(pixels + std::ptrdiff_t(line) * stride, 1, w, radius, copy);
    }
    return img;
}

} // namespace platform

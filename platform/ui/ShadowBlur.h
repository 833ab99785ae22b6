#pragma once

#include <QImage>

namespace platform {

// A separable box blur of `radius` run three times over the picture, close enough to a Gaussian for
// shadows. Pixels beyond the edges count as transparent. Gives the picture premultiplied.
QImage shadowBlurred(const QImage& source, int radius);

// How many pixels shadowBlurred has blurred since the start: for the tests that check a large shadow is
// kept rather than blurred anew.
qint64 shadowPixelsBlurred();

} // namespace platform

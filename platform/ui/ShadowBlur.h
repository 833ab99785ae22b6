#pragma once

#include <QImage>

namespace platform {

// A separable box blur of `radius` run three times over the picture, close enough to a Gaussian for
// shadows. Pixels beyond the edges count as transparent. Gives the picture premultiplied.
QImage shadowBlurred(const QImage& source, int radius);

} // namespace platform

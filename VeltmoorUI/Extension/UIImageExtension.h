#pragma once

#include "VeltmoorUtils/Enums/LineStyle.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

// Images the kit makes or finds for itself.
namespace UIImageExtension {

// The kit's own bundle: where its nibs are registered from and its own images live.
QString UIFramework();
// The image of that name in the kit's own bundle; none when the bundle lacks it.
std::optional<QImage> frameworkImageNamed(const QString& name);
// The image at `urlString`, never read from the network on the calling thread: a file URL is read
// at once; an http(s) URL gives the image already in the shared image cache, or none while a
// background load puts it there for the next call. Bad URL text, unreadable data or data that is
// no image give none.
std::optional<QImage> urlString(const QString& urlString);
// An image of `imageSize` points (at scale 2) holding one vertical line of `lineWidth` in `color`
// down its middle, on white: solid, or round dots 4 line widths apart.
std::optional<QImage> dotLine(const QColor& color, double lineWidth, const QSizeF& imageSize, LineStyle lineStyle);

} // namespace UIImageExtension

#pragma once

#include "VeltmoorDataModel/DMPhoto.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>

namespace DMPhotoExtension {

// A report photo for the image at `urlString`, whose image starts loading into the shared image
// cache at once, so the photo pickers show it without waiting. A failed load changes nothing in
// the photo.
std::shared_ptr<DMPhoto> makePhoto(std::optional<qint64> id, const QString& urlString, bool isSelected = false);
// The photo's image once the shared image cache holds it in memory; nothing before the load
// has finished, after it failed, or once the image has left memory (the disk is not asked, so a
// screen drawing many photos never waits).
std::optional<QImage> image(const DMPhoto& photo);

} // namespace DMPhotoExtension

#pragma once

#include "VeltmoorDataModel/DMPhoto.h"

#include <QString>

#include <memory>
#include <optional>

namespace DMPhotoExtension {

// A report photo for the image at `urlString`, whose image starts loading into the shared image
// cache at once, so the photo pickers show it without waiting. A failed load changes nothing in
// the photo.
std::shared_ptr<DMPhoto> makePhoto(std::optional<qint64> id, const QString& urlString, bool isSelected = false);

} // namespace DMPhotoExtension

#include "VeltmoorDataModel/Element.h"

#include <QStringList>

std::optional<QString> Element::jsonKey() const
{
    if (!key)
        return std::nullopt;
    const QStringList pieces = key->split(u'.', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    return pieces.last();
}

DMPhotoList Element::selectedPhotos() const
{
    DMPhotoList chosen;
    for (const std::shared_ptr<DMPhoto>& photo : photos)
        if (photo && photo->isSelected)
            chosen.append(photo);
    return chosen;
}

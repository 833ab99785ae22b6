#pragma once

#include "VeltmoorDataModel/DMPhoto.h"
#include "VeltmoorUtils/Enums/UIType.h"

#include <QString>

#include <optional>

// One field of a report form. A value: editing a copy leaves the form it came from unchanged,
// except for the choices made on its shared photos.
class Element
{
public:
    Element() = default;
    Element(UIType uiType, std::optional<QString> key, std::optional<QString> text = std::nullopt)
        : uiType(uiType)
        , key(std::move(key))
        , text(std::move(text))
    {
    }

    // The listing key that a dotted key ends in ("listing.details.sqft" gives "sqft"); nothing
    // when the key is absent or made of dots alone.
    std::optional<QString> jsonKey() const;
    // The photos chosen, in list order.
    DMPhotoList selectedPhotos() const;

    UIType uiType = UIType::none;
    std::optional<QString> title;
    std::optional<QString> key;
    std::optional<QString> text;
    DMPhotoList photos;
};

/*
 * Picks a named font for each weight and falls back to the system font when the name gives none.
 */
#include "Veltmoor/Enums/TextStyle.h"

#include "Veltmoor/Constants/ConstantsStyle.h"

#include "VeltmoorUtils/Extension/UIFont.h"

QFont TextStyle::font(double size) const
{
    switch (m_value) {
    case heavy:
        return UIFont::named(Constants::Fonts::GloberKernedSemiBold, size)
            .value_or(UIFont::systemFont(size, QFont::DemiBold));
    case medium:
        return UIFont::named(Constants::Fonts::GloberKernedRegular, size)
            .value_or(UIFont::systemFont(size, QFont::Normal));
    // Shares its system weight with medium, so the two look alike when both faces fail to load.
    case light:
        return UIFont::named(Constants::Fonts::GloberKernedBook, size)
            .value_or(UIFont::systemFont(size, QFont::Normal));
    case lightest:
        return UIFont::named(Constants::Fonts::GloberKernedLight, size)
            .value_or(UIFont::systemFont(size, QFont::Light));
    }
    // Reached only by a value outside the four enumerators, such as one made by a cast.
    return UIFont::systemFont(size, QFont::Normal);
}

/*
 * Picks the sizes, greys and fonts of an alert's parts from the alert style given at construction
 * or the action handed in. Nothing is cached, so each call works out its answer afresh.
 */
#include "Veltmoor/VLVisualStyle.h"

#include "Veltmoor/AlertAction.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"

VLVisualStyle::VLVisualStyle(AlertControllerStyle alertStyle)
    : m_alertStyle(alertStyle)
{
}

double VLVisualStyle::width() const
{
    return m_alertStyle == AlertControllerStyle::alert ? 300 : 1;
}

QSizeF VLVisualStyle::actionViewSize() const
{
    return m_alertStyle == AlertControllerStyle::alert ? QSizeF(90, 50) : QSizeF(90, 57);
}

QColor VLVisualStyle::actionBackgroundColorforAction(const AlertAction* action) const
{
    auto grey = [](double white) { return QColor::fromRgbF(white, white, white, 1); };
    // A null action skips both tests and takes the darkest grey at the end, as does any style
    // other than the two named. On a scale of 0 to 255 the three greys are about 190, 128 and 54.
    if (action && action->style() == AlertActionStyle::destructive)
        return grey(0.7451);
    if (action && action->style() == AlertActionStyle::normal)
        return grey(0.5);
    return grey(0.21176);
}

QColor VLVisualStyle::textColor(const AlertAction*) const
{
    return QColor(Qt::white);
}

QFont VLVisualStyle::font(const AlertAction*) const
{
    // The book face ships with the app; should it be missing, the system font keeps titles legible.
    if (auto face = UIFont::named(Constants::Fonts::GloberKernedBook, 15))
        return *face;
    return UIFont::systemFont(15, QFont::Normal);
}

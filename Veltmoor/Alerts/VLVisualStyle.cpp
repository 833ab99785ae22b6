/*
 * Supplies an alert's colours, sizes and fonts, chosen by the alert style given to the constructor
 * or by the style of the action asked about, with no other state kept between calls.
 */
#include "Veltmoor/Alerts/VLVisualStyle.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Alerts/DefaultVisualStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"

VLVisualStyle::VLVisualStyle(AlertControllerStyle alertStyle)
    : m_alertStyle(alertStyle)
{
}

double VLVisualStyle::width() const
{
    return m_alertStyle == AlertControllerStyle::alert ? 300 : 1;
}

QColor VLVisualStyle::actionViewSeparatorColor() const
{
    return DefaultVisualStyle::grey(0.97647);
}

QColor VLVisualStyle::actionBackgroundColorforAction(const AlertAction* action) const
{
    // A null action skips both tests and gets the last grey, 0.21176, as does an action whose
    // style is neither destructive nor normal.
    if (action && action->style() == AlertActionStyle::destructive)
        return DefaultVisualStyle::grey(0.7451);
    if (action && action->style() == AlertActionStyle::normal)
        return DefaultVisualStyle::grey(0.5);
    return DefaultVisualStyle::grey(0.21176);
}

QColor VLVisualStyle::textColor(const AlertAction*) const
{
    return QColor(Qt::white);
}

platform::EdgeInsets VLVisualStyle::margins() const
{
    return DefaultVisualStyle::marginsFor(m_alertStyle);
}

QSizeF VLVisualStyle::actionViewSize() const
{
    // The two results differ in height alone, 50 against 57.
    return m_alertStyle == AlertControllerStyle::alert ? QSizeF(90, 50) : QSizeF(90, 57);
}

QFont VLVisualStyle::font(const AlertAction*) const
{
    // The book face ships with the app; should it be missing, the system font keeps titles legible.
    if (auto face = UIFont::named(Constants::Fonts::GloberKernedBook, 15))
        return *face;
    return UIFont::systemFont(15, QFont::Normal);
}

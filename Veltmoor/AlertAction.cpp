/*
 * Upper-cases a given title once, at construction; an absent title stays absent.
 */
#include "Veltmoor/AlertAction.h"

AlertAction::AlertAction(const std::optional<QString>& title, AlertActionStyle style, Handler handler)
    : m_title(title ? std::optional<QString>(title->toUpper()) : std::nullopt)
    , m_style(style)
    , m_handler(std::move(handler))
{
}

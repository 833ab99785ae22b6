/*
 * Keeps an action's title, style, handler and enabled state, and passes that state to the cell
 * showing it, both when it changes and when a cell is bound.
 */
#include "Veltmoor/Alerts/AlertAction.h"

#include "Veltmoor/Alerts/ActionCell.h"
#include "platform/core/Text.h"

AlertAction::AlertAction(const std::optional<QString>& title, AlertActionStyle style, Handler handler)
    : m_style(style)
    , m_handler(std::move(handler))
{
    if (title)
        setTitle(platform::text::toUpper(*title));
}

std::shared_ptr<AlertAction> AlertAction::withAttributedTitle(
    const std::optional<platform::AttributedString>& attributedTitle, AlertActionStyle style, Handler handler)
{
    // Starting from the default constructor avoids the upper-casing done by the one that takes a
    // plain title.
    auto action = std::make_shared<AlertAction>();
    action->m_attributedTitle = attributedTitle;
    action->m_style = style;
    action->m_handler = std::move(handler);
    return action;
}

std::optional<QString> AlertAction::title() const
{
    if (!m_attributedTitle)
        return std::nullopt;
    return m_attributedTitle->string();
}

void AlertAction::setTitle(const std::optional<QString>& title)
{
    if (title)
        m_attributedTitle = platform::AttributedString(*title);
    else
        m_attributedTitle.reset();
}

void AlertAction::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_actionView)
        m_actionView->setCellEnabled(enabled);
}

void AlertAction::setActionView(ActionCell* cell)
{
    // Only a QPointer is kept, so a cell deleted by its view reads as null here afterwards.
    m_actionView = cell;
    if (cell)
        cell->setCellEnabled(m_enabled);
}

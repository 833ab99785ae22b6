#pragma once

#include "Veltmoor/Alerts/ActionCell.h"
#include "Veltmoor/Alerts/AlertActionStyle.h"
#include "platform/core/AttributedString.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One button of an AlertController: its title, its style, whether it can be chosen, and what happens when it is.
// Actions are shared objects: two actions are the same only when they are the same object.
class AlertAction
{
public:
    using Handler = std::function<void(AlertAction&)>;

    AlertAction() = default;
    // The title is shown in capitals, whatever case the caller wrote it in.
    AlertAction(const std::optional<QString>& title, AlertActionStyle style, Handler handler = {});
    // An attributed title is kept as given, case and attributes alike.
    static std::shared_ptr<AlertAction> withAttributedTitle(
        const std::optional<platform::AttributedString>& attributedTitle, AlertActionStyle style, Handler handler);

    // The plain characters of the attributed title.
    std::optional<QString> title() const;
    // Stored as given (no upper-casing), without attributes.
    void setTitle(const std::optional<QString>& title);
    const std::optional<platform::AttributedString>& attributedTitle() const { return m_attributedTitle; }
    void setAttributedTitle(const std::optional<platform::AttributedString>& title) { m_attributedTitle = title; }

    AlertActionStyle style() const { return m_style; }
    void setStyle(AlertActionStyle style) { m_style = style; }
    // Runs after the alert has gone, with this action.
    const Handler& handler() const { return m_handler; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    // A disabled action's button is dimmed and can be neither highlighted nor chosen.
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);

    // The button that shows this action now, if any; binding a button shows it this action's enabled state.
    ActionCell* actionView() const { return m_actionView; }
    void setActionView(ActionCell* cell);

private:
    std::optional<platform::AttributedString> m_attributedTitle;
    AlertActionStyle m_style = AlertActionStyle::normal;
    Handler m_handler;
    bool m_enabled = true;
    QPointer<ActionCell> m_actionView;
};

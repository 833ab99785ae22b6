#pragma once

#include "Veltmoor/AlertActionStyle.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

// One button of an AlertController: its title, its style and what happens when it is chosen.
class AlertAction
{
public:
    using Handler = std::function<void(AlertAction&)>;

    // The title is shown in capitals, whatever case the caller wrote it in.
    AlertAction(const std::optional<QString>& title, AlertActionStyle style, Handler handler = {});

    std::optional<QString> title() const { return m_title; }
    // Stored as given (no upper-casing).
    void setTitle(const std::optional<QString>& title) { m_title = title; }
    AlertActionStyle style() const { return m_style; }
    void setStyle(AlertActionStyle style) { m_style = style; }
    const Handler& handler() const { return m_handler; }
    void setHandler(Handler handler) { m_handler = std::move(handler); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }

private:
    std::optional<QString> m_title;
    AlertActionStyle m_style = AlertActionStyle::normal;
    Handler m_handler;
    bool m_enabled = true;
};

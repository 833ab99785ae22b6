#pragma once

#include "platform/ui/Button.h"

#include "platform/ui/AnchorConstraint.h"

#include <QPointer>
#include <QUrl>

#include <optional>

// A pill-shaped link button: a title in the accent teal on a faint teal pill, carrying the link it
// stands for. It opens nothing itself: whoever shows it reads the link back when it is tapped.
class VeltmoorButton : public platform::Button
{
    Q_OBJECT

public:
    explicit VeltmoorButton(const QRectF& frame = {}, QWidget* parent = nullptr);

    std::optional<QUrl> url;

    void setupDefaultButton();
    // Sets the title and the link and makes the pill half again as wide as its fitted title. The
    // button keeps one width constraint and updates it on every call.
    void set(const std::optional<QString>& title, const std::optional<QUrl>& url);
    std::optional<QString> getTitle() const;
    std::optional<QUrl> getURL() const { return url; }
    platform::AnchorConstraint* widthConstraint() const { return m_widthConstraint.data(); }

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::AnchorConstraint> m_widthConstraint;
};

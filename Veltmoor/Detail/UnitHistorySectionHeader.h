#pragma once

#include "platform/ui/CollectionReusableView.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

// The head of one listing's history in the unit-history list: "Listed with " and the listing's name, a line
// above it and the dotted line that carries the timeline on from the history before. The whole header is a
// button, enabled by the list only when there is a name to open.
class UnitHistorySectionHeader : public platform::CollectionReusableView
{
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("UnitHistorySectionHeader");
    // With a listing name, and without one.
    static constexpr double defaultHeaderHeight = 55;
    static constexpr double emptyHeaderHeight = 25;

    explicit UnitHistorySectionHeader(QWidget* parent = nullptr);

    // Given the button and the header's tag (its section).
    std::function<void(platform::Button*, int)> buttonClosure;

    // Made on first use, at the header's width then, and kept.
    platform::ImageView* verticalSeparator();
    platform::View* topSeparator();
    platform::Label* label();
    platform::Button* button();

    void setTitle(const std::optional<QString>& title);
    void setSeparatorColor(const std::optional<QColor>& color);
    void setVerticalSeparatorColor(const std::optional<QColor>& color);
    void buttonTouched(platform::Button* sender);

protected:
    void layoutSubviews() override;

private:
    void setupSubview();

    QPointer<platform::ImageView> m_verticalSeparator;
    QPointer<platform::View> m_topSeparator;
    QPointer<platform::Label> m_label;
    QPointer<platform::Button> m_button;
};

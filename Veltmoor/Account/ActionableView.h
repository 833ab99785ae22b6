#pragma once

#include "platform/ui/View.h"

#include <QPointer>

namespace platform {
class ImageView;
class Label;
} // namespace platform

// One row of the account panel: an icon and a title. It has no behaviour of its own; the panel
// attaches a tap recognizer to it and may set its title.
class ActionableView : public platform::View
{
    Q_OBJECT

public:
    explicit ActionableView(QWidget* parent = nullptr);
    ActionableView(const QString& title, const QString& iconName, QWidget* parent = nullptr);

    QPointer<platform::ImageView> iconImageView;
    QPointer<platform::Label> titleLabel;
    // A count at the row's end (the unread discussions): hidden at 0, made at the first count above it.
    QPointer<platform::Label> countLabel;
    void setCount(int count);

protected:
    void layoutSubviews() override;
};

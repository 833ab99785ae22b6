#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class Label;
class View;
} // namespace platform

// A row of the contact list: the person's name in a container that the swipe hint slides aside.
class UserListTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static constexpr double nameInset = 20;

    explicit UserListTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> userNameLabel;
    // "NO ACCOUNT YET" at the row's end, for a client who cannot be written to yet; hidden otherwise.
    QPointer<platform::Label> noAccountLabel;
    QPointer<platform::View> containerView;

protected:
    void layoutSubviews() override;
};

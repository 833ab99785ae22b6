#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class Button;
class Label;
class View;
} // namespace platform

// A plain row for one message in list form: author, time, text, an arrow and a separator line. The
// views exist; nothing fills them yet.
class CommentsTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit CommentsTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> nameLabel;
    QPointer<platform::Label> timeLabel;
    QPointer<platform::Label> messageLabel;
    QPointer<platform::Button> arrowButton;
    QPointer<platform::View> lineView;
    // The height of the message text.
    double messageHeight = 0;
};

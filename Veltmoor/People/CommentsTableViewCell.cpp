/*
 * Creates the row's five views under the cell's content view, their Qt parent and owner; the weak
 * members only refer to them, and no text or frame is set.
 */
#include "Veltmoor/People/CommentsTableViewCell.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

CommentsTableViewCell::CommentsTableViewCell(QWidget* parent)
    : platform::TableViewCell(QString(), parent)
{
    nameLabel = new platform::Label(contentView());
    timeLabel = new platform::Label(contentView());
    messageLabel = new platform::Label(contentView());
    arrowButton = new platform::Button(QString(), platform::Button::Type::custom, contentView());
    lineView = new platform::View(contentView());
}

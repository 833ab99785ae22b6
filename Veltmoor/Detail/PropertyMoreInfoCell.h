#pragma once

#include "platform/ui/TableViewCell.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

namespace platform {
class Label;
}

// A heading over (title, value) lines, one pair a line, title at the left and value at the right, with thin
// rules between them; it lays itself out in code and knows its own height from the number of pairs.
class PropertyMoreInfoCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    struct Item
    {
        QString itemTitle;
        QString itemValue;
    };

    explicit PropertyMoreInfoCell(const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);

    QPointer<platform::Label> titleLabel;
    std::optional<QList<Item>> moreInfoItems;

    // Builds the content again from the heading and the pairs, set before; calling it twice gives the content
    // once.
    void setupAppearance();
    // The row's height for these pairs; an empty list takes no room.
    static double cellHeightForInfoItem(const QList<Item>& items);
};

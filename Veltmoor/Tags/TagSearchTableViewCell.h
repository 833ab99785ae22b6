#pragma once

#include "Veltmoor/Tags/Tag.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class Label;
} // namespace platform

// A tag search list's row that says nothing matched.
class TagSearchTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("TagSearchTableViewCell");

    explicit TagSearchTableViewCell(const QString& reuseIdentifier = identifier, QWidget* parent = nullptr);

    QPointer<platform::Label> noResultsLabel;

    // "NO RESULTS".
    void setUpAppearance();
    // A tag's row: the message goes.
    void setUpAppearance(const Tag& tag, bool isSelected);

protected:
    void layoutSubviews() override;
};

#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class AnchorConstraint;
class ImageView;
class Label;
} // namespace platform

// A plain selectable search row: an image, a title and a subtitle. Its owner fills the outlets and may
// move the title or narrow the image through the two constraints.
class SearchSimpleSelectionTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static constexpr int cellTitleLabelLeadingConstraintDefaultValue = 14;
    static constexpr int cellImageViewWidthConstraintDefaultValue = 26;

    explicit SearchSimpleSelectionTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QPointer<platform::ImageView> cellImageView;
    QPointer<platform::Label> cellTitleLabel;
    QPointer<platform::Label> cellSubtitleLabel;
    QPointer<platform::AnchorConstraint> cellTitleLabelLeadingConstraint;
    QPointer<platform::AnchorConstraint> cellImageViewWidthConstraint;
};

#pragma once

#include "platform/ui/SceneRegistry.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <functional>

namespace platform {
class ImageView;
class Label;
} // namespace platform

// The plain look the detail rows share until each has its own: a title on the left, a value on the
// right (or a centred line in place of both), an optional icon and a hairline along the bottom.
class DetailTextCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit DetailTextCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QPointer<platform::Label> cellTitleLabel;
    QPointer<platform::Label> cellDescriptionLabel;
    QPointer<platform::ImageView> cellDescriptionImageView;
    QPointer<platform::Label> centerLabel;
    QPointer<platform::View> bottomSeparator;

    // Shows one centred line instead of the title and the value.
    void showCenterText(const QString& text);
    // Empties every text and the icon.
    void clearContent();

protected:
    void layoutSubviews() override;
    // Runs `tapped` on a tap anywhere on the row.
    void addRowTapAction(std::function<void()> tapped);
};

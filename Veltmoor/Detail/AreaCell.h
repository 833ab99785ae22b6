#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QImage>
#include <QPointer>

#include <memory>

namespace platform {
class ImageView;
class Label;
} // namespace platform

// The static map of the surroundings of the listing.
class AreaCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit AreaCell(QWidget* parent = nullptr);

    QPointer<platform::ImageView> mapImageView;

protected:
    void layoutSubviews() override;
};

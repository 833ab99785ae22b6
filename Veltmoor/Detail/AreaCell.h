#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"

#include <QPointer>

namespace platform {
class ImageView;
} // namespace platform

// The static map of the surroundings of the listing or the building. The screen hands it the
// picture it holds each time it gives the row out; the row follows nothing by itself.
class AreaCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit AreaCell(QWidget* parent = nullptr);

    QPointer<platform::ImageView> mapImageView;

protected:
    void layoutSubviews() override;
};

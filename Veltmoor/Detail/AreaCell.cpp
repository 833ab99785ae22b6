#include "Veltmoor/Detail/AreaCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

AreaCell::AreaCell(QWidget* parent)
    : DetailTextCell(platform::typeName<AreaCell>(), parent)
{
    mapImageView = new platform::ImageView(contentView());
    mapImageView->setContentMode(platform::ContentMode::scaleAspectFill);
    mapImageView->setClipsToBounds(true);
}

void AreaCell::layoutSubviews()
{
    DetailTextCell::layoutSubviews();
    mapImageView->setFrame(contentView()->bounds());
}

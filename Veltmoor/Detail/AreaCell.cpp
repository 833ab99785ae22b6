/*
 * Fills a detail row from edge to edge with a single map image.
 */
#include "Veltmoor/Detail/AreaCell.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Accessibility.h"

AreaCell::AreaCell(QWidget* parent)
    : DetailTextCell(platform::typeName<AreaCell>(), parent)
{
    mapImageView = new platform::ImageView(contentView());
    platform::Accessibility::setName(this, QStringLiteral("Map of the area"));
    mapImageView->setContentMode(platform::ContentMode::scaleAspectFill);
    // Aspect fill scales the image until it covers the frame, so the part that overhangs has to be
    // cut off.
    mapImageView->setClipsToBounds(true);
}

void AreaCell::layoutSubviews()
{
    // The base class lays out first, so that the bounds read next are those of this pass.
    DetailTextCell::layoutSubviews();
    mapImageView->setFrame(contentView()->bounds());
}

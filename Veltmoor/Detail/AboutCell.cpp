#include "Veltmoor/Detail/AboutCell.h"

#include "platform/ui/Device.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include <QFontMetricsF>
#include <cmath>

AboutCell::AboutCell(QWidget* parent)
    : DetailTextCell(platform::typeName<AboutCell>(), parent)
{
}

void AboutCell::setUpAppearance(const QString& description)
{
    cellTitleLabel->setText(description);
    cellTitleLabel->setNumberOfLines(0);
    cellDescriptionLabel->setHidden(true);
}

double AboutCell::getHeight(const QString& description) const
{
    const double width = platform::Device::current().screenSize().width() - 40;
    const QFontMetricsF metrics(cellTitleLabel->font());
    const QRectF text = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, description);
    return std::ceil(text.height()) + 30;
}

void AboutCell::layoutSubviews()
{
    DetailTextCell::layoutSubviews();
    cellTitleLabel->setFrame(contentView()->bounds().adjusted(20, 15, -20, -15));
}

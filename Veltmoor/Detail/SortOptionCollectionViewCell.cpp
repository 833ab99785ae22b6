#include "Veltmoor/Detail/SortOptionCollectionViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/ui/Label.h"

SortOptionCollectionViewCell::SortOptionCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    radioButtonOutterCircle = new platform::View(QRectF(0, 0, ringSize, ringSize), contentView());
    radioButtonInnerCircle = new platform::View(QRectF(0, 0, dotSize, dotSize), radioButtonOutterCircle);
    label = new platform::Label(contentView());
    label->setFont(Constants::Fonts::semiBoldFont(13));
    awakeFromNib();
}

void SortOptionCollectionViewCell::awakeFromNib()
{
    radioButtonOutterCircle->setBackgroundColor(Qt::transparent);
    radioButtonOutterCircle->setCornerRadius(radioButtonOutterCircle->frame().width() / 2);
    radioButtonOutterCircle->setBorderWidth(2);
    radioButtonOutterCircle->setBorderColor(Constants::Colors::gray233());
    radioButtonOutterCircle->setClipsToBounds(true);
    radioButtonInnerCircle->setBackgroundColor(Constants::Colors::green192());
    radioButtonInnerCircle->setCornerRadius(radioButtonInnerCircle->frame().width() / 2);
    radioButtonInnerCircle->setClipsToBounds(true);
    radioButtonInnerCircle->setHidden(true);
}

void SortOptionCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    radioButtonOutterCircle->setFrame(QRectF(16, (bounds.height() - ringSize) / 2, ringSize, ringSize));
    radioButtonInnerCircle->setFrame(
        QRectF((ringSize - dotSize) / 2, (ringSize - dotSize) / 2, dotSize, dotSize));
    label->setFrame(QRectF(16 + ringSize + 12, 0, std::max(0.0, bounds.width() - 16 - ringSize - 12 - 16), bounds.height()));
}

QString SortOptionCollectionViewCell::title() const
{
    return label ? label->text() : QString();
}

void SortOptionCollectionViewCell::selectCell(bool selected)
{
    if (label)
        label->setTextColor(selected ? Constants::Colors::green192() : Constants::Colors::green68());
    if (radioButtonInnerCircle)
        radioButtonInnerCircle->setHidden(!selected);
    setAccessibilityIdentifier(
        (selected ? QStringLiteral("Collection View Cell Selected: ") : QStringLiteral("Collection View Cell: "))
        + title());
}

#include "Veltmoor/Views/ScreenPartsRegistry.h"

#include "Veltmoor/Views/ButtonSelectionView.h"
#include "Veltmoor/Views/Cells/ImageLoaderCollectionViewCell.h"
#include "Veltmoor/Views/Cells/ShowMoreTableViewCell.h"
#include "Veltmoor/Views/Cells/TextCell.h"
#include "Veltmoor/Views/CollapsibleHeader.h"
#include "Veltmoor/Views/ColorPickerView.h"
#include "Veltmoor/Views/Misc/BorderedView.h"
#include "Veltmoor/Views/Misc/ButtonPanel.h"
#include "Veltmoor/Views/VeltmoorTextField.h"
#include "Veltmoor/Views/VeltmoorTextView.h"
#include "Veltmoor/Views/ViewRegistration.h"
#include "Veltmoor/Views/WenTagsControl.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NibRegistry.h"

using ViewRegistration::registerClass;
using ViewRegistration::registerNibClass;
using ViewRegistration::registerUnder;

QString ScreenPartsRegistry::stagingName(const QString& className)
{
    return ViewRegistration::qualifiedName(className);
}

void ScreenPartsRegistry::registerViews()
{
    registerNibClass(QStringLiteral("ShowMoreTableViewCell"), &ShowMoreTableViewCell::registerNib);
    registerNibClass(QStringLiteral("ImageLoaderCollectionViewCell"), &ImageLoaderCollectionViewCell::registerNib);
    registerNibClass(QStringLiteral("ButtonSelectionView"), &ButtonSelectionView::registerNib);
    registerClass<CollapsibleHeader>();
    registerClass<TransparentStackView>();
    registerClass<TransparentButtonView>();
    registerClass<ButtonPanel>();
    registerClass<ButtonPanelStack>();
    registerClass<WenTagsControl>();
    registerClass<VeltmoorTextView>();
    registerClass<VeltmoorTextField>();
    registerClass<ColorPickerView>();
    registerClass<Hairline>();
    registerClass<HorizontalLine>();
    registerClass<BorderedView>();
    registerClass<RoundShadowView>();
    registerClass<TextCell>();
    // The add tile as the photo step's layout declares it: an add icon on a light card.
    registerUnder(QStringLiteral("ImageLoaderNewImageView"), [] {
        auto* tile = new ImageLoaderNewImageView;
        tile->setFrame(QRectF(0, 0, 100, 100));
        tile->setBackgroundColor(QColor(0xf2, 0xf2, 0xf2));
        tile->setCornerRadius(4);
        tile->setBorderWidth(1);
        tile->setBorderColor(QColor(0xd0, 0xd0, 0xd0));
        auto* icon = new platform::ImageView(UIImage::named(QStringLiteral("iconAddNew")).value_or(QImage()));
        icon->setContentMode(platform::ContentMode::scaleAspectFit);
        tile->addSubview(icon);
        platform::AnchorLayout::center(icon, tile);
        platform::AnchorLayout::setSize(icon, QSizeF(32, 32));
        tile->imageView = icon;
        tile->awakeFromNib();
        return static_cast<QWidget*>(tile);
    });
}

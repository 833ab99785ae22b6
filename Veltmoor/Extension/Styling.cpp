#include "Veltmoor/Extension/Styling.h"

#include "Veltmoor/Constants/ConstantsStyle.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"

#include "platform/ui/ShapeLayer.h"

#include <QPainterPath>

namespace StylingExtension {

std::unique_ptr<platform::ShapeLayer> circleShapeLayer(const QPointF& at, double radius)
{
    auto layer = std::make_unique<platform::ShapeLayer>();
    QPainterPath path;
    path.addEllipse(at, radius, radius);
    layer->setPath(path);
    return layer;
}

platform::TextAttributes semiBoldAttributes(double size, const QColor& color)
{
    platform::TextAttributes attributes;
    attributes.foregroundColor = color.isValid() ? color : UIColor::gray96();
    attributes.font = UIFont::semiBoldFont(size);
    return attributes;
}

namespace {

platform::TextAttributes named(const QString& face, double size)
{
    platform::TextAttributes attributes;
    attributes.foregroundColor = UIColor::gray96();
    // The faces ship with the app; the system font stands in should one fail to load.
    attributes.font = UIFont::named(face, size).value_or(UIFont::systemFont(size, QFont::Normal));
    return attributes;
}

} // namespace

platform::TextAttributes globerRegularAttributes(double size)
{
    return named(Constants::Fonts::GloberRegular, size);
}

platform::TextAttributes globerSemiBoldAttributes(double size)
{
    return named(Constants::Fonts::GloberSemiBold, size);
}

} // namespace StylingExtension

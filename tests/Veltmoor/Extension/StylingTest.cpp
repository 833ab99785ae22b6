#include "Veltmoor/Extension/Styling.h"

#include "VeltmoorUtils/Extension/UIFont.h"

#include "platform/ui/ShapeLayer.h"

#include <gtest/gtest.h>

TEST(StylingExtensionTest, CircleLayer)
{
    const auto layer = StylingExtension::circleShapeLayer(QPointF(50, 50), 10);
    EXPECT_EQ(layer->path().boundingRect(), QRectF(40, 40, 20, 20));
}

TEST(StylingExtensionTest, TextAttributes)
{
    const platform::TextAttributes semiBold = StylingExtension::semiBoldAttributes();
    EXPECT_EQ(semiBold.foregroundColor, QColor(QStringLiteral("#606060")));
    EXPECT_EQ(semiBold.font, UIFont::semiBoldFont(12));
    EXPECT_EQ(StylingExtension::semiBoldAttributes(14, Qt::red).foregroundColor, QColor(Qt::red));
    const platform::TextAttributes regular = StylingExtension::globerRegularAttributes();
    EXPECT_EQ(regular.font, UIFont::named(QStringLiteral("GloberRegular"), 10));
    EXPECT_EQ(regular.foregroundColor, QColor(QStringLiteral("#606060")));
    EXPECT_EQ(StylingExtension::globerSemiBoldAttributes().font, UIFont::named(QStringLiteral("GloberSemiBold"), 12));
    EXPECT_FALSE(regular.kern);
}

#include "Veltmoor/Extension/Geometry.h"
#include "Veltmoor/Extension/ImageHelpers.h"
#include "Veltmoor/Extension/Responder.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {
const QList<QPointF> square { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
}

TEST(PointExtensionTest, CrossingTestWithItsEdgeRules)
{
    const struct
    {
        QPointF point;
        bool inside;
    } cases[] = {
        { { 5, 5 }, true },
        { { 15, 5 }, false },
        { { 5, -1 }, false },
        { { 10, 5 }, true }, // right edge
        { { 5, 10 }, true }, // top edge
        { { 0, 5 }, false }, // left edge
        { { 5, 0 }, false }, // bottom edge
        { { 10, 10 }, true },
        { { 0, 0 }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("(%1, %2)").arg(c.point.x()).arg(c.point.y()).toStdString());
        EXPECT_EQ(PointExtension::containedBy(c.point, square), c.inside);
    }
    EXPECT_FALSE(PointExtension::containedBy({ 5, 5 }, std::nullopt));
    EXPECT_FALSE(PointExtension::containedBy({ 0, 0 }, QList<QPointF> { { 0, 0 }, { 10, 10 } }));
    EXPECT_TRUE(PointExtension::containedByBezierPath({ 5, 5 }, square));
    EXPECT_FALSE(PointExtension::containedByBezierPath({ 15, 5 }, square));
    EXPECT_FALSE(PointExtension::containedByBezierPath({ 5, 5 }, QList<QPointF> { { 0, 0 }, { 10, 10 } }));
    EXPECT_EQ(PointExtension::distance({ 0, 0 }, { 3, 4 }), 5);
    EXPECT_EQ(PointExtension::distanceSquared({ 0, 0 }, { 3, 4 }), 25);
}

TEST(PointExtensionTest, TabBarOffsets)
{
    EXPECT_EQ(CGFloatExtension::tabBarViewBottomOffset, 86);
    // The default phone has a notch.
    EXPECT_EQ(CGFloatExtension::tabBarViewListingBottomOffset.value(), 48);
}

TEST(ResponderExtensionTest, DismissingTheKeyboardKeepsTheText)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    layout->addWidget(field);
    layout->addWidget(new QLineEdit(&window));
    window.show();
    window.activateWindow();
    field->setText(QStringLiteral("typed by the user"));
    field->setFocus();
    ASSERT_TRUE(testsupport::waitUntil([&] { return ResponderExtension::firstResponder() == field; }, 1000));

    ResponderExtension::dismissKeyboard();
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(field->text(), QStringLiteral("typed by the user"));

    ResponderExtension::dismissKeyboard(); // nothing has focus: nothing happens
    EXPECT_EQ(field->text(), QStringLiteral("typed by the user"));
    EXPECT_EQ(ResponderExtension::resignSubviewFirstResponder(), nullptr);
}

TEST(ImageExtensionTest, DrawnImages)
{
    const QImage pixel = ImageExtension::imageWithColor(QColor(255, 0, 0, 128));
    ASSERT_EQ(pixel.size(), QSize(1, 1));
    EXPECT_EQ(pixel.pixelColor(0, 0), QColor(255, 0, 0, 128));

    QImage source(100, 50, QImage::Format_ARGB32);
    source.fill(Qt::blue);
    source.setPixelColor(0, 0, Qt::red); // top left
    EXPECT_EQ(ImageExtension::imageRotatedByDegrees(source, 90, false).size(), QSize(50, 100));
    const QImage mirrored = ImageExtension::imageRotatedByDegrees(source, 0, true);
    ASSERT_EQ(mirrored.size(), QSize(100, 50));
    EXPECT_EQ(mirrored.pixelColor(99, 0), QColor(Qt::red));
    const QSize diagonal = ImageExtension::imageRotatedByDegrees(source, 45, false).size();
    EXPECT_GT(diagonal.width(), 100);
    EXPECT_GT(diagonal.height(), 50);

    const QImage avatar = ImageExtension::image(QRectF(0, 0, 400, 400), QStringLiteral("JD"));
    ASSERT_EQ(avatar.size(), QSize(400, 400));
    EXPECT_EQ(avatar.pixelColor(0, 0), QColor(Qt::black));
    bool hasWhite = false;
    for (int y = 150; y < 250 && !hasWhite; ++y)
        for (int x = 100; x < 300 && !hasWhite; ++x)
            hasWhite = avatar.pixelColor(x, y).lightness() > 200;
    EXPECT_TRUE(hasWhite);
    const QImage blank = ImageExtension::image(QRectF(0, 0, 40, 40), QString());
    EXPECT_EQ(blank.pixelColor(20, 20), QColor(Qt::black));
}

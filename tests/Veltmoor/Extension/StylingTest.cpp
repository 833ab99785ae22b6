/*
 * Runs the styling helpers on real controls and reads back the fonts, colours and images they
 * leave there. Title attributes are kept per control state, so the tests for segmented controls
 * and bar buttons ask for normal and selected separately. Two local helpers reduce a font to its
 * size and a one-pixel image to its colour, which lets the tests compare plain values. Expected
 * fonts mostly come from the same UIFont calls a screen would use, and colours from literals or
 * the shared palettes.
 */
#include "Veltmoor/Extension/Styling.h"

#include "VeltmoorUtils/Extension/UIFont.h"

#include "Veltmoor/Constants/ConstantsStyle.h"

#include "VeltmoorUtils/Extension/UIColor.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ShapeLayer.h"

#include <memory>

#include <gtest/gtest.h>

TEST(StylingExtensionTest, CircleLayer)
{
    // A radius of 10 about (50, 50) spans 40 to 60 on both axes, so the bounding box starts at
    // (40, 40) and is 20 wide and high.
    const auto layer = StylingExtension::circleShapeLayer(QPointF(50, 50), 10);
    EXPECT_EQ(layer->path().boundingRect(), QRectF(40, 40, 20, 20));
}

TEST(StylingExtensionTest, TextAttributes)
{
    const platform::TextAttributes semiBold = StylingExtension::semiBoldAttributes();
    EXPECT_EQ(semiBold.foregroundColor, QColor(QStringLiteral("#606060")));
    EXPECT_EQ(semiBold.font, UIFont::semiBoldFont(12));
    // With no arguments the size is 12 and the colour #606060, as checked above; here both are
    // passed and the given colour has to win.
    EXPECT_EQ(StylingExtension::semiBoldAttributes(14, Qt::red).foregroundColor, QColor(Qt::red));
    const platform::TextAttributes regular = StylingExtension::globerRegularAttributes();
    EXPECT_EQ(regular.font, UIFont::named(QStringLiteral("GloberRegular"), 10));
    EXPECT_EQ(regular.foregroundColor, QColor(QStringLiteral("#606060")));
    EXPECT_EQ(StylingExtension::globerSemiBoldAttributes().font, UIFont::named(QStringLiteral("GloberSemiBold"), 12));
    // No letter spacing is set by the plain attributes, unlike the 1.6 of the black segmented
    // style.
    EXPECT_FALSE(regular.kern);
}

namespace {
// A QFont holds its size in pixels or in points, and pixelSize() is -1 when points were used.
// Falling back to pointSizeF() lets a test compare the number without knowing which unit was
// chosen.
double sizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

// Any image that is not exactly 1 x 1, a null one included, gives an invalid QColor. That equals
// none of the expected colours, so a missing or larger image fails the comparison.
QColor pixelOf(const QImage& image)
{
    return image.size() == QSize(1, 1) ? image.pixelColor(0, 0) : QColor();
}
} // namespace

TEST(StylingExtensionTest, GrayWithGreenSelectionIsFlatAndBorderless)
{
    platform::SegmentedControl control({ QStringLiteral("Sales"), QStringLiteral("Rentals") });
    SegmentedControlExtension::styleGrayWithGreenSelection(&control);

    const platform::TextAttributes normal = control.titleTextAttributes(platform::ControlState::normal);
    const platform::TextAttributes selected = control.titleTextAttributes(platform::ControlState::selected);
    // Both fonts are optional and are dereferenced below, so the test has to stop here if one is
    // unset.
    ASSERT_TRUE(normal.font && selected.font);
    EXPECT_EQ(sizeOf(*normal.font), 14);
    EXPECT_EQ(*normal.font, *selected.font);
    EXPECT_EQ(normal.foregroundColor, QColor(Qt::white));
    EXPECT_EQ(selected.foregroundColor, Constants::Colors::tradewindColor());
    EXPECT_EQ(control.backgroundColor(), QColor(77, 77, 77));
    EXPECT_EQ(control.tintColor(), QColor(Qt::white));

    // The flat images replace outline and separators: grey track, white selection, clear dividers.
    EXPECT_EQ(pixelOf(control.backgroundImage(platform::ControlState::normal)), QColor(77, 77, 77));
    EXPECT_EQ(pixelOf(control.backgroundImage(platform::ControlState::selected)), QColor(Qt::white));
    // Selecting segment 1 shows that the per-state attributes reach the drawn titles: segment 1
    // takes the selected colour and segment 0 keeps the normal white.
    control.setSelectedSegmentIndex(1);
    EXPECT_EQ(control.segmentTitle(1).attributesAt(0).foregroundColor, Constants::Colors::tradewindColor());
    EXPECT_EQ(control.segmentTitle(0).attributesAt(0).foregroundColor, QColor(Qt::white));
}

TEST(StylingExtensionTest, BlackWithGreenSelectionSpacesTheTitles)
{
    platform::SegmentedControl control({ QStringLiteral("A"), QStringLiteral("B") });
    SegmentedControlExtension::styleBlackWithGreenSelection(&control);
    for (const auto state : { platform::ControlState::normal, platform::ControlState::selected }) {
        SCOPED_TRACE(int(state));
        const platform::TextAttributes attributes = control.titleTextAttributes(state);
        EXPECT_EQ(attributes.kern, 1.6);
        EXPECT_EQ(attributes.foregroundColor, QColor(Qt::white));
        ASSERT_TRUE(attributes.font);
        EXPECT_EQ(sizeOf(*attributes.font), 12);
    }
    EXPECT_EQ(pixelOf(control.backgroundImage(platform::ControlState::selected)), QColor(Qt::black));
    // This style sets a flat image for the selected state and leaves the normal one null, where
    // the gray style above fills both.
    EXPECT_TRUE(control.backgroundImage(platform::ControlState::normal).isNull());
}

TEST(StylingExtensionTest, BarButtonAttributesReplaceOneStateAtATime)
{
    platform::BarButtonItem item;
    const QFont f = UIFont::boldFont(12);
    const QFont f2 = UIFont::semiBoldFont(16);
    // The state is left out here and defaults to normal, as the reads below show.
    BarButtonItemExtension::setTitleFont(&item, f, Qt::red);
    BarButtonItemExtension::setTitleFont(&item, f2, Qt::blue, platform::ControlState::selected);
    EXPECT_EQ(item.titleTextAttributes(platform::ControlState::normal).font, f);
    EXPECT_EQ(item.titleTextAttributes(platform::ControlState::normal).foregroundColor, QColor(Qt::red));
    EXPECT_EQ(item.titleTextAttributes(platform::ControlState::selected).font, f2);
    EXPECT_EQ(item.titleTextAttributes(platform::ControlState::selected).foregroundColor, QColor(Qt::blue));

    // A call replaces the state's attributes as a whole: the colour alone drops the font.
    BarButtonItemExtension::setTitleColor(&item, Qt::green);
    EXPECT_FALSE(item.titleTextAttributes(platform::ControlState::normal).font);
    EXPECT_EQ(item.titleTextAttributes(platform::ControlState::normal).foregroundColor, QColor(Qt::green));
    // The reverse of the step before: setting the font alone drops the green colour.
    BarButtonItemExtension::setTitleFont(&item, f);
    EXPECT_EQ(item.titleTextAttributes(platform::ControlState::normal).font, f);
    EXPECT_FALSE(item.titleTextAttributes(platform::ControlState::normal).foregroundColor);

    platform::BarButtonItem right;
    BarButtonItemExtension::setRightBarButtonAttributes(&right);
    const std::optional<QFont> book = UIFont::named(Constants::Fonts::GloberKernedBook, 12);
    for (const auto state : { platform::ControlState::normal, platform::ControlState::selected })
        EXPECT_EQ(right.titleTextAttributes(state).font, book) << int(state);
}

TEST(StylingExtensionTest, SaveButtonRunsItsClosureFirst)
{
    platform::Button* seen = nullptr;
    // The unique_ptr takes over the raw pointer that saveButton returns. The closure runs inside
    // that call, when the title is already set, and must be given the very button that is
    // returned.
    std::unique_ptr<platform::Button> button(ButtonExtension::saveButton([&](platform::Button* b) {
        seen = b;
        EXPECT_EQ(b->title(platform::ControlState::normal), QStringLiteral("SAVE"));
    }));
    EXPECT_EQ(seen, button.get());
    EXPECT_EQ(button->frame(), QRectF(0, 0, 60, 25));
    EXPECT_EQ(button->titleFont(), UIFont::boldFont(10));
    EXPECT_EQ(button->titleColor(platform::ControlState::normal), UIColor::tradewindLight());
    // Half the height of 25, which makes the short ends full half circles.
    EXPECT_EQ(button->cornerRadius(), 12.5);
    EXPECT_EQ(button->borderWidth(), 1);
    EXPECT_EQ(button->borderColor(), UIColor::tradewindLight());
}

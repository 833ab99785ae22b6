#include "Veltmoor/Extension/Styling.h"

#include "Veltmoor/Constants/ConstantsStyle.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"

#include "Veltmoor/Extension/ImageHelpers.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/ShapeLayer.h"

#include <QPainterPath>

namespace StylingExtension {

std::unique_ptr<platform::ShapeLayer> circleShapeLayer(const QPointF& at, double radius)
{
    auto layer = std::make_unique<platform::ShapeLayer>();
    QPainterPath path;
    // The point is the centre, not a corner: (10, 10) with radius 5 spans 5 to 15 on both axes.
    path.addEllipse(at, radius, radius);
    layer->setPath(path);
    return layer;
}

platform::TextAttributes semiBoldAttributes(double size, const QColor& color)
{
    platform::TextAttributes attributes;
    // The default argument, QColor(), is invalid and so selects gray96.
    attributes.foregroundColor = color.isValid() ? color : UIColor::gray96();
    attributes.font = UIFont::semiBoldFont(size);
    return attributes;
}

namespace {

// Shared by both Glober builders, so they differ only in face and size; the colour is fixed here.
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

namespace {

// The faces ship with the app; the system font stands in should one fail to load.
QFont face(const QString& name, double size, QFont::Weight fallbackWeight = QFont::Normal)
{
    // The caller picks the fallback weight, so a semi-bold title stays heavier than a plain one
    // even when its face is missing.
    return UIFont::named(name, size).value_or(UIFont::systemFont(size, fallbackWeight));
}

// Without a kern argument the kern stays empty, which leaves the letter spacing to the font.
platform::TextAttributes titleAttributes(const QFont& font, const QColor& color, std::optional<double> kern = {})
{
    platform::TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = color;
    attributes.kern = kern;
    return attributes;
}

} // namespace

namespace SegmentedControlExtension {

void styleGrayWithGreenSelection(platform::SegmentedControl* control)
{
    if (!control)
        return;
    const QFont font = face(Constants::Fonts::GloberKernedSemiBold, 14, QFont::DemiBold);
    control->setTitleTextAttributes(titleAttributes(font, Qt::white), platform::ControlState::normal);
    control->setTitleTextAttributes(
        titleAttributes(font, Constants::Colors::tradewindColor()), platform::ControlState::selected);
    control->setBackgroundColor(Constants::Colors::gray77());
    control->setTintColor(QColor(Qt::white));
    // Has to come last: removeBorders() reads the background and tint colours set just above and
    // turns them into images.
    removeBorders(control);
}

void styleBlackWithGreenSelection(platform::SegmentedControl* control)
{
    if (!control)
        return;
    constexpr double kern = 1.6;
    // Both titles are white, 12 points and equally spaced, so of the text attributes only the face
    // marks the selected one.
    control->setTitleTextAttributes(
        titleAttributes(face(Constants::Fonts::GloberKernedBook, 12), Qt::white, kern), platform::ControlState::normal);
    control->setTitleTextAttributes(
        titleAttributes(face(Constants::Fonts::GloberKernedSemiBold, 12, QFont::DemiBold), Qt::white, kern),
        platform::ControlState::selected);
    // One image serves the selected background and the divider, so the selected block runs into
    // the dividers without a visible seam.
    const QImage black = ImageExtension::imageWithColor(Qt::black);
    control->setBackgroundImage(black, platform::ControlState::selected);
    control->setDividerImage(black, platform::ControlState::normal, platform::ControlState::normal);
}

void removeBorders(platform::SegmentedControl* control)
{
    if (!control)
        return;
    // The colours are read once, at this moment. After a later change of the background or tint
    // colour this function must be called again for the images to follow.
    control->setBackgroundImage(
        ImageExtension::imageWithColor(control->backgroundColor()), platform::ControlState::normal);
    control->setBackgroundImage(ImageExtension::imageWithColor(control->tintColor()), platform::ControlState::selected);
    // The transparent image takes the place of the line between two unselected segments.
    control->setDividerImage(ImageExtension::imageWithColor(Qt::transparent), platform::ControlState::normal,
        platform::ControlState::normal);
}

} // namespace SegmentedControlExtension

namespace BarButtonItemExtension {

void setRightBarButtonAttributes(platform::BarButtonItem* item)
{
    if (!item)
        return;
    // No system font stands in here: without the face the item keeps the attributes it had.
    const std::optional<QFont> font = UIFont::named(Constants::Fonts::GloberKernedBook, 12);
    if (!font)
        return;
    platform::TextAttributes attributes;
    attributes.font = *font;
    item->setTitleTextAttributes(attributes, platform::ControlState::normal);
    item->setTitleTextAttributes(attributes, platform::ControlState::selected);
}

// Only the colour is filled in. Since a call replaces the state's attributes, a font set earlier
// for the normal state is lost; use the overload of setTitleFont() that takes both to keep the two
// together.
void setTitleColor(platform::BarButtonItem* item, const QColor& color)
{
    if (!item)
        return;
    platform::TextAttributes attributes;
    attributes.foregroundColor = color;
    item->setTitleTextAttributes(attributes, platform::ControlState::normal);
}

void setTitleFont(platform::BarButtonItem* item, const QFont& font)
{
    if (!item)
        return;
    platform::TextAttributes attributes;
    attributes.font = font;
    item->setTitleTextAttributes(attributes, platform::ControlState::normal);
}

void setTitleFont(
    platform::BarButtonItem* item, const QFont& font, const QColor& textColor, platform::ControlState state)
{
    if (item)
        item->setTitleTextAttributes(titleAttributes(font, textColor), state);
}

} // namespace BarButtonItemExtension

namespace ButtonExtension {

// With a null parent the returned raw pointer is left to the caller to own.
platform::Button* saveButton(const std::function<void(platform::Button*)>& buttonClosure, QWidget* parent)
{
    auto* button = new platform::Button(platform::Button::Type::custom, parent);
    button->setTitle(QStringLiteral("SAVE"), platform::ControlState::normal);
    button->setTitleFont(UIFont::boldFont(10));
    button->setTitleColor(UIColor::tradewindLight(), platform::ControlState::normal);
    button->setFrame(QRectF(0, 0, 60, 25));
    // A pill: the corners are half the height.
    button->setBorderWidth(1);
    button->setBorderColor(UIColor::tradewindLight());
    // Reads the frame back, so setFrame() must come first; a height of 25 gives a radius of 12.5.
    button->setCornerRadius(button->frame().height() / 2);
    // Runs after the styling, so the closure gets the finished button and may override any of it.
    // An empty closure is skipped, as calling one would throw.
    if (buttonClosure)
        buttonClosure(button);
    return button;
}

} // namespace ButtonExtension

/*
 * Builds a tag bubble from a nib made in code and shows the parts its mode calls for. registerNib
 * supplies the builder, each constructor runs it through setUp, and the builder fills in the
 * label, the button and the two constraints that set(mode) later changes. The text field is added
 * only when first needed. Button touches and field events then go to the delegate, with the mode
 * deciding what a touch means. The outlets are used unchecked, so the nib must be registered
 * before the first bubble is made.
 */
#include "VeltmoorUI/TagListView/cell/TagView/TagView.h"

#include "VeltmoorUI/Extension/StringRangeExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

QFont TagView::labelFont()
{
    return UIFont::boldFont(11);
}

TagView::TagView(QWidget* parent)
    : platform::View(parent)
{
    setUp();
}

TagView::TagView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setUp();
}

// The field may outlive this part of the object while child views are destroyed, so it must stop
// calling back here first.
TagView::~TagView()
{
    if (m_textField)
        m_textField->setDelegate(nullptr);
}

// Returns the existing field, or makes one beside the label. The result is null when there is no
// label or its parent is not a platform view, so callers have to be ready for that.
platform::TextField* TagView::textField()
{
    if (m_textField || !label)
        return m_textField;
    // Where the nib put the label and the button, above them both.
    auto* content = qobject_cast<platform::View*>(label->parentWidget());
    if (!content)
        return nullptr;
    auto* field = new platform::TextField(content);
    field->setFont(UIFont::regularFont(13));
    field->setTextColor(UIColor::gray96());
    field->setAutocorrection(false);
    field->setClearButtonMode(platform::TextFieldViewMode::whileEditing);
    anchors::pinEdges(field, content, platform::EdgeInsets { 0, 8, 0, 4 });
    field->setDelegate(this);
    // The mode decides whether a new field shows, so merely asking for the field of a label bubble
    // does not uncover it.
    field->setHidden(m_mode != TagViewMode::textOnly);
    m_textField = field;
    content->setNeedsLayout();
    return field;
}

void TagView::setUp()
{
    // Every bubble, a subclass too, is laid out by the one "TagView" nib.
    UIViewExtension::loadNib(this, QStringLiteral("TagView"));
}

void TagView::registerNib()
{
    platform::NibRegistry::shared().registerNib(QStringLiteral("TagView"), [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        auto* label = new platform::Label(content);
        label->setFont(labelFont());
        label->setTextColor(Qt::white);
        label->setLineBreakMode(platform::LineBreakMode::TruncateTail);
        auto* button = new platform::Button(platform::Button::Type::custom, content);
        button->setImageContentMode(platform::ContentMode::center);

        auto* leading = anchors::pinEdge(label, Attribute::left, content, 0);
        // A few points under the button's clear edge, so a text measured to the point never loses
        // its last letters to rounding.
        anchors::pin(label, Attribute::right, button, Attribute::left, 6);
        anchors::pinEdge(label, Attribute::top, content);
        anchors::pinEdge(label, Attribute::bottom, content);
        anchors::pinEdge(button, Attribute::right, content);
        anchors::pinEdge(button, Attribute::top, content);
        anchors::pinEdge(button, Attribute::bottom, content);
        auto* buttonWidth = anchors::setSize(button, Attribute::width, 0);
        // The field is made the first time it is asked for (textField()).
        if (auto* view = qobject_cast<TagView*>(owner)) {
            view->label = label;
            view->button = button;
            view->labelLeadingConstraint = leading;
            view->buttonWidthConstraint = buttonWidth;
            button->addTarget(
                platform::ControlEvent::touchUpInside,
                [view](platform::Control* sender) { view->buttonTouched(static_cast<platform::Button*>(sender)); },
                view);
        }
        return content;
    });
}

void TagView::set(const QString& text, const QColor& color)
{
    label->setText(text);
    label->setTextColor(color);
}

// Everything is hidden and both constants are set to zero first, so a reused bubble keeps nothing
// of its former mode; each case then turns on what it needs.
void TagView::set(TagViewMode mode)
{
    // Stored before the switch because textField() reads it when it makes the field.
    m_mode = mode;
    label->setHidden(true);
    labelLeadingConstraint->setConstant(0);
    button->setHidden(true);
    button->setEnabled(true);
    buttonWidthConstraint->setConstant(0);
    if (m_textField)
        m_textField->setHidden(true);
    switch (mode) {
    case TagViewMode::none:
        break;
    case TagViewMode::labelOnly:
        label->setHidden(false);
        labelLeadingConstraint->setConstant(xOffset);
        break;
    // The offset of 12.5 and the button's 25 take 37.5, which the padding of 38 added to the
    // text's width covers.
    case TagViewMode::labelAndButton:
        label->setHidden(false);
        labelLeadingConstraint->setConstant(xOffset);
        button->setHidden(false);
        buttonWidthConstraint->setConstant(buttonWidth);
        break;
    case TagViewMode::buttonOnly:
        button->setHidden(false);
        buttonWidthConstraint->setConstant(buttonWidth);
        break;
    case TagViewMode::textOnly:
        if (platform::TextField* field = textField())
            field->setHidden(false);
        break;
    case TagViewMode::image:
        // The button shows its image only.
        button->setHidden(false);
        button->setEnabled(false);
        buttonWidthConstraint->setConstant(buttonWidth);
        break;
    }
}

void TagView::set(const std::optional<QImage>& image)
{
    if (image)
        button->setImage(*image, platform::ControlState::normal);
}

void TagView::setAccessibility(const QString& text)
{
    const QString suffix = QString::number(tag()) + QStringLiteral(": ") + text;
    setAccessibilityIdentifier(QStringLiteral("Tag view ") + suffix);
    button->setAccessibilityIdentifier(QStringLiteral("Remove Button ") + suffix);
    platform::Accessibility::setName(button, QStringLiteral("Remove ") + text);
}

// The one button serves two purposes, told apart by the mode. In other modes a touch is not
// reported.
void TagView::buttonTouched(platform::Button* sender)
{
    if (!delegate)
        return;
    if (m_mode == TagViewMode::labelAndButton)
        delegate->tagViewCloseButtonTouched(this, sender);
    else if (m_mode == TagViewMode::buttonOnly)
        delegate->tagViewAddButtonTouched(this, sender);
}

bool TagView::textFieldShouldBeginEditing(platform::TextField*)
{
    return delegate ? delegate->textFieldShouldBeginEditing(this) : true;
}

// The field still holds its old text at this point, so the new text is worked out for the
// delegate: typing "c" at the end of "ab" reports "abc". The change is always accepted.
bool TagView::textFieldShouldChangeCharacters(
    platform::TextField* field, platform::TextRange range, const QString& replacement)
{
    if (delegate)
        delegate->tagViewSearch(this, StringRangeExtension::replacingCharacters(field->text(), range, replacement));
    return true;
}

bool TagView::textFieldShouldClear(platform::TextField*)
{
    if (delegate)
        delegate->tagViewSearch(this, QString());
    return true;
}

bool TagView::textFieldShouldReturn(platform::TextField* field)
{
    // Giving up focus first ends the editing, so the delegate hears tagViewEntered with the text
    // before tagViewReturned.
    field->resignFirstResponder();
    if (delegate)
        delegate->tagViewReturned(this);
    return true;
}

// Reports the text whatever ended the editing, so losing focus counts as well as Return.
void TagView::textFieldDidEndEditing(platform::TextField* field, EndReason)
{
    if (delegate)
        delegate->tagViewEntered(this, field->text());
}

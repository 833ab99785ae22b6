/*
 * Adds an editable text field at the right of a report cell's title bar. setupSubview puts the
 * field in the bar and calls the virtual setTextFieldConstraints, so a subclass can pin it its own
 * way. As the field's delegate, the cell passes editing events to the owner's closures.
 * updateLeftView moves a prefix between the placeholder and the left view, and each such switch
 * resizes the field.
 */
#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"

#include "VeltmoorUI/Extension/StringRangeExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Label.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;
using Relation = platform::AnchorConstraint::Relation;

TextFieldTableViewCell::TextFieldTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseReportTableViewCell(reuseIdentifier, parent)
{
}

TextFieldTableViewCell::~TextFieldTableViewCell()
{
    // A field never placed in the bar has no parent to delete it.
    if (m_textField && !m_textField->parentWidget())
        delete m_textField;
}

platform::TextField* TextFieldTableViewCell::textField()
{
    if (!m_textField) {
        m_textField = new platform::TextField;
        m_textField->setDelegate(this);
        applyDefaultStyle(m_textField);
        // updateLeftView reads this mode as the state of an empty field.
        m_textField->setLeftViewMode(platform::TextFieldViewMode::never);
    }
    return m_textField;
}

void TextFieldTableViewCell::applyDefaultStyle(platform::TextField* field)
{
    field->setFont(UIFont::regularFont(13));
    field->setTextColor(UIColor::gray96());
    field->setTextAlignment(platform::TextAlignment::Right);
    field->setBorderWidth(0);
    field->setClipsToBounds(false);
}

// Text wider than the field is aligned left so that its beginning shows: in a field 120 wide, text
// of 150 goes left and text of 120 stays right.
void TextFieldTableViewCell::alignAfterEditing(platform::TextField* field, const QSizeF& box)
{
    const double width = CGSize::estimateSize(field->text(), field->font(), box).width();
    field->setTextAlignment(
        width > field->frame().width() ? platform::TextAlignment::Left : platform::TextAlignment::Right);
}

// The field still holds the old text at this point, so the result is worked out: "abc" with its
// "b" replaced by "xy" gives "axyc".
QString TextFieldTableViewCell::changedText(
    const platform::TextField* field, platform::TextRange range, const QString& replacement)
{
    return StringRangeExtension::replacingCharacters(field->text(), range, replacement);
}

void TextFieldTableViewCell::setupSubview()
{
    BaseReportTableViewCell::setupSubview();
    titleView()->addSubview(textField());
    setTextFieldConstraints();
}

void TextFieldTableViewCell::setTextFieldConstraints()
{
    pinTextField(textField(), titleView(), titleLabel());
}

void TextFieldTableViewCell::pinTextField(platform::TextField* field, platform::View* bar, platform::Label* title)
{
    // In a bar 320 wide with a title ending at 150, the field's right edge lies at 300 and its
    // left edge at 160 or beyond, which leaves it at most 140.
    anchors::pinEdge(field, Attribute::right, bar, -20);
    anchors::pin(field, Attribute::left, Relation::greaterOrEqual, title, Attribute::right, 10);
    anchors::pinEdge(field, Attribute::centerY, bar);
    anchors::setSize(field, Attribute::height, textFieldSize.height());
    // A field sizes itself by its text alone, so an empty one would shrink under its placeholder:
    // it prefers the report field's width and gives way to the title.
    anchors::setSize(field, Attribute::width, textFieldSize.width(), platform::AnchorConstraint::Relation::equal, 250);
}

void TextFieldTableViewCell::setTextFieldPrefix(const std::optional<QString>& prefix)
{
    auto* label = new platform::Label;
    label->setText(prefix.value_or(QString()));
    label->setFont(UIFont::regularFont(13));
    label->setTextColor(UIColor::gray96());
    label->sizeToFit();
    // The field takes the new label over and lets the old one go.
    textField()->setLeftView(label);
    updateLeftView(prefix);
}

// The left view mode doubles as a record of which form is showing, so work is done only when the
// text has turned from empty to filled or back. With the prefix "+1", a first character clears the
// placeholder and shows the label; once the text is empty again, "+1" returns as the placeholder.
// The prefix text is not stored, so the caller passes it each time.
void TextFieldTableViewCell::updateLeftView(const std::optional<QString>& prefix)
{
    platform::TextField* field = textField();
    if (field->text().isEmpty()) {
        if (field->leftViewMode() == platform::TextFieldViewMode::always) {
            field->setPlaceholder(prefix.value_or(QString()));
            field->setLeftViewMode(platform::TextFieldViewMode::never);
            resizeTextField();
        }
    } else if (field->leftViewMode() != platform::TextFieldViewMode::always) {
        field->setPlaceholder(QString());
        field->setLeftViewMode(platform::TextFieldViewMode::always);
        resizeTextField();
    }
}

void TextFieldTableViewCell::resizeTextField()
{
    platform::TextField* field = textField();
    field->sizeToFit();
    const QRectF frame = field->frame();
    field->setFrame(QRectF(frame.topLeft(), QSizeF(frame.width(), textFieldSize.height())));
    // Without this, each resize would add another set of pins to those already there.
    anchors::removeConstraints(field);
    // This class's own constraints, whatever a subclass pins.
    pinTextField(field, titleView(), titleLabel());
    field->layoutIfNeeded();
    if (field->parentWidget())
        titleView()->layoutIfNeeded();
}

bool TextFieldTableViewCell::textFieldShouldBeginEditing(platform::TextField*)
{
    return shouldBeginEditingClosure ? shouldBeginEditingClosure() : true;
}

bool TextFieldTableViewCell::textFieldShouldChangeCharacters(
    platform::TextField* field, platform::TextRange range, const QString& replacement)
{
    // The closure sees the text as it would become, and its answer decides whether the change goes
    // in; without a closure each change is accepted.
    const QString text = changedText(field, range, replacement);
    return enteredTextClosure ? enteredTextClosure(text, field) : true;
}

// shouldEndEditingClosure serves only as a notice: true is returned whatever it does, so it cannot
// keep the user in the field. The alignment is settled before the owner hears of it.
bool TextFieldTableViewCell::textFieldShouldEndEditing(platform::TextField* field)
{
    alignAfterEditing(field, frame().size());
    if (shouldEndEditingClosure)
        shouldEndEditingClosure();
    return true;
}

bool TextFieldTableViewCell::textFieldShouldReturn(platform::TextField* field)
{
    // Resigning ends editing, which tells the owner once; Return tells it again.
    field->resignFirstResponder();
    if (shouldEndEditingClosure)
        shouldEndEditingClosure();
    return true;
}

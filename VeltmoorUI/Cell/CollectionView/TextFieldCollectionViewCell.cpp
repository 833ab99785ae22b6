#include "VeltmoorUI/Cell/CollectionView/TextFieldCollectionViewCell.h"

#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"
#include "platform/ui/Label.h"

TextFieldCollectionViewCell::TextFieldCollectionViewCell(QWidget* parent)
    : BaseReportCollectionViewCell(parent)
{
}

TextFieldCollectionViewCell::~TextFieldCollectionViewCell()
{
    if (m_textField && !m_textField->parentWidget())
        delete m_textField;
}

platform::TextField* TextFieldCollectionViewCell::textField()
{
    if (!m_textField) {
        m_textField = new platform::TextField;
        m_textField->setDelegate(this);
        m_textField->setLeftViewMode(platform::TextFieldViewMode::whileEditing);
        TextFieldTableViewCell::applyDefaultStyle(m_textField);
    }
    return m_textField;
}

void TextFieldCollectionViewCell::setupSubview()
{
    BaseReportCollectionViewCell::setupSubview();
    titleView()->addSubview(textField());
    setTextFieldConstraints();
}

void TextFieldCollectionViewCell::setTextFieldConstraints()
{
    TextFieldTableViewCell::pinTextField(textField(), titleView(), titleLabel());
}

bool TextFieldCollectionViewCell::textFieldShouldBeginEditing(platform::TextField*)
{
    return true;
}

bool TextFieldCollectionViewCell::textFieldShouldChangeCharacters(
    platform::TextField* field, platform::TextRange range, const QString& replacement)
{
    const QString text = TextFieldTableViewCell::changedText(field, range, replacement);
    return enteredTextClosure ? enteredTextClosure(text, field) : true;
}

bool TextFieldCollectionViewCell::textFieldShouldEndEditing(platform::TextField* field)
{
    TextFieldTableViewCell::alignAfterEditing(field, frame().size());
    return true;
}

bool TextFieldCollectionViewCell::textFieldShouldReturn(platform::TextField* field)
{
    field->resignFirstResponder();
    return true;
}

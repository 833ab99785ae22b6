#pragma once

#include "VeltmoorUI/Cell/TableView/Report/BaseReportTableViewCell.h"
#include "platform/ui/TextField.h"

#include <QSizeF>

#include <functional>
#include <optional>

// A one-line text element of the report form: a field at the right end of the title bar. The cell
// keeps nothing: every edit is offered to the owner as the text it would produce, and an optional
// prefix (a currency sign) stands in front of the text while there is text, or as the placeholder
// while there is none.
class TextFieldTableViewCell : public BaseReportTableViewCell, protected platform::TextFieldDelegate
{
    Q_OBJECT

public:
    static constexpr QSizeF textFieldSize { 177, 32 };

    explicit TextFieldTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    ~TextFieldTableViewCell() override;

    // Asked before every change with the text as it would read after it; false refuses the change.
    std::function<bool(const QString&, platform::TextField*)> enteredTextClosure;
    std::function<bool()> shouldBeginEditingClosure;
    // Told when editing ends and when Return is pressed.
    std::function<void()> shouldEndEditingClosure;

    // Made on first use, with the report field's look.
    platform::TextField* textField();

    void setupSubview() override;
    virtual void setTextFieldConstraints();
    // Puts a label with the prefix in front of the text, then shows it as updateLeftView() says.
    void setTextFieldPrefix(const std::optional<QString>& prefix);
    // The prefix stands in front of the text while the field holds text, and is the placeholder
    // once the field is empty.
    void updateLeftView(const std::optional<QString>& prefix);
    // Sizes the field to its content, 32 points high, under this class's own constraints.
    void resizeTextField();

    // The report field's look: regular 13, grey, right-aligned, no border, no clipping.
    static void applyDefaultStyle(platform::TextField* field);
    // After editing the text is right-aligned when it fits the field and left-aligned when not,
    // measured within `box`.
    static void alignAfterEditing(platform::TextField* field, const QSizeF& box);
    // The text a change of `range` (UTF-16 units) by `replacement` would leave.
    static QString changedText(const platform::TextField* field, platform::TextRange range, const QString& replacement);

    // The field's four constraints in the bar: 20 from its right end, at least 10 after the
    // title, centred, 32 high.
    static void pinTextField(platform::TextField* field, platform::View* bar, platform::Label* title);

protected:
    bool textFieldShouldBeginEditing(platform::TextField* field) override;
    bool textFieldShouldChangeCharacters(
        platform::TextField* field, platform::TextRange range, const QString& replacement) override;
    bool textFieldShouldEndEditing(platform::TextField* field) override;
    bool textFieldShouldReturn(platform::TextField* field) override;

private:
    platform::TextField* m_textField = nullptr;
};

#include "Veltmoor/Views/MinMax/MinMaxView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Search/RangePickerSupport.h"
#include "Veltmoor/Views/VeltmoorLabel.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/StringNumbers.h"
#include "VeltmoorUtils/Extension/StringValidation.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Validator.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/HardwareKeys.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Toolbar.h"

#include <QIcon>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QString nibName = QStringLiteral("MinMaxView");

QColor normalTextColor()
{
    return Constants::Colors::gray96();
}

QColor errorTextColor()
{
    return UIConstants::BaseColors::StandardRed.value();
}

// The nib's content: the title over the row of two fields, the separator and the message line. Its
// geometry follows the owner's two layout constants.
class MinMaxContent : public platform::View
{
public:
    explicit MinMaxContent(MinMaxView* owner)
        : m_owner(owner)
    {
    }

protected:
    void layoutSubviews() override
    {
        if (!m_owner)
            return;
        const double w = bounds().width();
        const double rowHeight = m_owner->minMaxHeightConstraint;
        const double top = m_owner->centersFieldsVertically ? (bounds().height() - rowHeight) / 2
                                                            : m_owner->minMaxViewTopConstraint;
        if (m_owner->titleLabel)
            m_owner->titleLabel->setFrame(QRectF(0, 0, w, 24));
        if (m_owner->mainView) {
            m_owner->mainView->setFrame(QRectF(0, top, w, rowHeight));
            const double gap = 24;
            const double fieldWidth = std::max(0.0, (w - gap) / 2);
            if (m_owner->minTextField)
                m_owner->minTextField->setFrame(QRectF(0, 0, fieldWidth, rowHeight));
            if (m_owner->maxTextField)
                m_owner->maxTextField->setFrame(QRectF(fieldWidth + gap, 0, fieldWidth, rowHeight));
            if (m_dash)
                m_dash->setFrame(QRectF(fieldWidth, 0, gap, rowHeight));
        }
        if (m_owner->bottomSeparatorView)
            m_owner->bottomSeparatorView->setFrame(QRectF(0, top + rowHeight, w, 1));
        if (m_owner->bottomMessageLabel)
            m_owner->bottomMessageLabel->setFrame(
                QRectF(0, top + rowHeight + 1, w, UIConstants::SearchTable::Cell::MinMax::errorLabelHeight - 1));
    }

public:
    QPointer<MinMaxView> m_owner;
    QPointer<platform::Label> m_dash;
};

QWidget* buildNib(QObject* ownerObject)
{
    auto* owner = qobject_cast<MinMaxView*>(ownerObject);
    auto* content = new MinMaxContent(owner);
    auto* title = new VeltmoorLabel(content);
    auto* main = new platform::View(content);
    auto* minField = new platform::TextField(main);
    auto* maxField = new platform::TextField(main);
    auto* dash = new platform::Label(QStringLiteral("–"), main);
    dash->setTextAlignment(platform::TextAlignment::Center);
    dash->setTextColor(Constants::Colors::gray96());
    for (auto* field : { minField, maxField }) {
        field->setTextAlignment(platform::TextAlignment::Center);
        field->setBorderStyle(platform::TextField::BorderStyle::none);
        field->setBackgroundColor(QColor(247, 249, 250));
        field->setCornerRadius(3);
    }
    minField->setAccessibilityIdentifier(QStringLiteral("minTextField"));
    maxField->setAccessibilityIdentifier(QStringLiteral("maxTextField"));
    auto* separator = new platform::View(content);
    separator->setBackgroundColor(UIConstants::BaseColors::StandardRed.value());
    auto* message = new platform::Label(content);
    message->setTextColor(UIConstants::BaseColors::StandardRed.value());
    message->setFont(Constants::Fonts::regularFont(11));
    content->m_dash = dash;
    if (owner) {
        owner->titleLabel = title;
        owner->mainView = main;
        owner->minTextField = minField;
        owner->maxTextField = maxField;
        owner->bottomSeparatorView = separator;
        owner->bottomMessageLabel = message;
        // The nib makes the view the delegate of both fields.
        minField->setDelegate(owner);
        maxField->setDelegate(owner);
    }
    return content;
}

} // namespace

MinMaxView::MinMaxView(QWidget* parent)
    : platform::View(parent)
{
    setupSubview();
}

MinMaxView::MinMaxView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setupSubview();
}

MinMaxView::~MinMaxView()
{
    // The fields go with the content; they must not call back into a half-destroyed view.
    for (auto* field : { minTextField.data(), maxTextField.data() }) {
        if (field)
            field->setDelegate(nullptr);
    }
}

void MinMaxView::setupSubview()
{
    auto& nibs = platform::NibRegistry::shared();
    if (!nibs.contains(nibName))
        nibs.registerNib(nibName, platform::NibRegistry::OwnerFactory(buildNib));
    UIViewExtension::loadNib(this, nibName);
    if (bottomMessageLabel)
        bottomMessageLabel->setText(QString());
    if (bottomSeparatorView)
        bottomSeparatorView->setHidden(true);
    for (auto* field : { minTextField.data(), maxTextField.data() }) {
        if (!field)
            continue;
        field->setAccessibleName(field == minTextField ? QStringLiteral("Minimum") : QStringLiteral("Maximum"));
        field->lineEdit()->installEventFilter(this);
    }
}

void MinMaxView::layoutSubviews()
{
    for (auto* child : subviewViews())
        child->setNeedsLayout();
}

// ---- configuration

void MinMaxView::setMin(const std::optional<QString>& string)
{
    setTextField(minTextField, string);
}

void MinMaxView::setMax(const std::optional<QString>& string)
{
    setTextField(maxTextField, string);
}

void MinMaxView::setMinPlaceholder(const std::optional<QString>& placeholder)
{
    if (minTextField)
        minTextField->setPlaceholder(placeholder.value_or(QString()));
}

void MinMaxView::setMaxPlaceholder(const std::optional<QString>& placeholder)
{
    if (maxTextField)
        maxTextField->setPlaceholder(placeholder.value_or(QString()));
}

void MinMaxView::setViewStyle(ViewStyle style)
{
    m_styleType = style;
    if (titleLabel) {
        titleLabel->setTextWeight(TextStyle::heavy);
        titleLabel->setFontColor(Qt::black);
        titleLabel->setFontSize(12);
        if (style == ViewStyle::small) {
            titleLabel->setFontColor(Constants::Colors::gray96());
            titleLabel->setFontSize(10);
        }
        titleLabel->update();
    }
    for (auto* field : { minTextField.data(), maxTextField.data() }) {
        if (field)
            field->setFont(Constants::Fonts::semiBoldFont(12));
    }
    if (bottomSeparatorView)
        bottomSeparatorView->setHidden(style != ViewStyle::small);
}

void MinMaxView::hideTitle(bool hide)
{
    if (titleLabel)
        titleLabel->setHidden(hide);
    minMaxViewTopConstraint = hide ? 0 : 24;
    setNeedsLayout();
    for (auto* child : subviewViews())
        child->setNeedsLayout();
}

// ---- checks

std::optional<QList<double>> MinMaxView::range() const
{
    QList<double> bounds;
    for (const QVariant& value : minMaxRange) {
        bool ok = false;
        const int type = value.typeId();
        const bool numeric = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::Double
            || type == QMetaType::Float || type == QMetaType::UInt || type == QMetaType::ULongLong;
        const double number = value.toDouble(&ok);
        if (!numeric || !ok)
            return std::nullopt;
        bounds << number;
    }
    if (minMaxRange.isEmpty())
        return std::nullopt;
    return bounds;
}

double MinMaxView::messageViewHeight() const
{
    return bottomMessageLabel ? UIViewExtension::height(bottomMessageLabel) : 0;
}

void MinMaxView::validateTextFields()
{
    areValidTextFields(minTextField, maxTextField);
}

std::optional<double> MinMaxView::getMinValue() const
{
    return minTextField ? integer(minTextField->text()) : std::nullopt;
}

std::optional<double> MinMaxView::getMaxValue() const
{
    return maxTextField ? integer(maxTextField->text()) : std::nullopt;
}

std::optional<double> MinMaxView::integer(const std::optional<QString>& text) const
{
    if (!text || m_inputType == InputType::none || m_inputType == InputType::date)
        return std::nullopt;
    return StringExtension::toDouble(*text);
}

void MinMaxView::setTextField(platform::TextField* textField, const std::optional<QString>& string)
{
    if (!textField)
        return;
    // A text given to the field starts its history afresh.
    historyOf(textField) = {};
    textField->setText(string.value_or(QString()));
    textField->setTextColor(normalTextColor());
    if (!string || string->isEmpty())
        return;
    std::optional<QString> failure;
    switch (m_inputType) {
    case InputType::none:
        failure = QStringLiteral("Unknown error");
        break;
    case InputType::date:
        if (!StringExtension::isValidDate(*string))
            failure = QStringLiteral("Invalid date");
        break;
    default: {
        const std::optional<double> number = StringExtension::toDouble(*string);
        if (!number || !Validator::isValidNumber(*number, range()))
            failure = QStringLiteral("Invalid input");
        break;
    }
    }
    if (failure)
        showErrorMessage(failure);
    textField->setTextColor(failure ? errorTextColor() : normalTextColor());
}

bool MinMaxView::isValidTextField(platform::TextField* textField)
{
    if (!textField)
        return true;
    const std::optional<double> number = integer(textField->text());
    if (textField->text().isEmpty() || !number)
        return true;
    if (Validator::isValidNumber(*number, range()))
        return true;
    textField->setTextColor(errorTextColor());
    showErrorMessage(QStringLiteral("Outside of range"));
    return false;
}

bool MinMaxView::areValidTextFields(platform::TextField* minField, platform::TextField* maxField)
{
    if (!minField || !maxField)
        return true;
    const std::optional<double> low = integer(minField->text());
    const std::optional<double> high = integer(maxField->text());
    if (!low || !high)
        return true;
    if (*low > *high) {
        minField->setTextColor(errorTextColor());
        maxField->setTextColor(errorTextColor());
        showErrorMessage(QStringLiteral("Min must be less than max"));
        return false;
    }
    return true;
}

void MinMaxView::showErrorMessage(const std::optional<QString>& errorMessage)
{
    if (errorMessage) {
        if (bottomMessageLabel)
            bottomMessageLabel->setText(*errorMessage);
        if (bottomSeparatorView)
            bottomSeparatorView->setHidden(false);
        return;
    }
    if (bottomMessageLabel)
        bottomMessageLabel->setText(QString());
    if (bottomSeparatorView)
        bottomSeparatorView->setHidden(true);
    for (auto* field : { minTextField.data(), maxTextField.data() }) {
        if (field)
            field->setTextColor(normalTextColor());
    }
}

void MinMaxView::validate(const std::optional<QString>& text, platform::TextField* textField)
{
    if (!textField)
        return;
    if (!text) {
        textField->setText(QString());
        return;
    }
    // Kept as the form has always checked it: the number plus 0.1 as the low end lets a keystroke through
    // while lower bound - 0.1 <= number <= upper bound, so "1.9" can still be typed on the way to "1.95".
    const std::optional<double> number = StringExtension::toDouble(*text);
    if (number && Validator::isValidMinNumber(*number + 0.1, *number, range())) {
        textField->setText(*text);
        isValidTextField(textField);
    }
    areValidTextFields(minTextField, maxTextField);
}

// ---- editing

bool MinMaxView::textFieldShouldBeginEditing(platform::TextField* textField)
{
    switch (m_inputType) {
    case InputType::date:
        // Reached by Tab, a date field takes the caret without opening its picker (nothing is typed into it:
        // Return or Space opens it); a click, which gave its editor the focus first, opens it at once.
        if (std::exchange(m_focusReason, Qt::OtherFocusReason) != Qt::MouseFocusReason)
            return true;
        [[fallthrough]];
    case InputType::none:
        if (delegate)
            delegate->minMaxView(textField == minTextField.data());
        return false;
    default:
        return true;
    }
}

void MinMaxView::openDatePicker(platform::TextField* textField)
{
    textField->resignFirstResponder();
    m_openingByKeys = true;
    if (delegate)
        delegate->minMaxView(textField == minTextField.data());
    m_openingByKeys = false;
}

void MinMaxView::textFieldDidBeginEditing(platform::TextField* textField)
{
    if (m_inputType == InputType::date) {
        // No pad for a date: the field shows the keys are on it, its text selected.
        m_focusReason = Qt::OtherFocusReason;
        textField->setSelectedRange({ 0, textField->text().size() });
        return;
    }
    setupKeyboard(textField);
    m_keyboardToolbar = setupKeyboardToolbar(textField);
    // Reached by the keys (Tab, the pair's own Tab), a field holding a value has it selected, so that what is
    // typed replaces it, as a desktop's field does; a click leaves the caret where it fell.
    const Qt::FocusReason reason = std::exchange(m_focusReason, Qt::OtherFocusReason);
    if (reason != Qt::MouseFocusReason && !textField->text().isEmpty())
        textField->setSelectedRange({ 0, textField->text().size() });
}

MinMaxView::History& MinMaxView::historyOf(platform::TextField* textField)
{
    return textField == maxTextField.data() ? m_maxHistory : m_minHistory;
}

void MinMaxView::stepHistory(platform::TextField* textField, bool back)
{
    History& history = historyOf(textField);
    QStringList& from = back ? history.undo : history.redo;
    QStringList& to = back ? history.redo : history.undo;
    if (from.isEmpty())
        return;
    to.append(textField->text());
    textField->setText(from.takeLast());
    textField->setSelectedRange({ textField->text().size(), 0 });
    showErrorMessage(std::nullopt);
    if (isValidTextField(textField))
        areValidTextFields(minTextField, maxTextField);
}

namespace {

bool isNumberSign(QChar c)
{
    return c.isDigit() || c == u',' || c == u'.';
}

} // namespace

std::optional<platform::TextRange> MinMaxView::deletion(platform::TextField* field, const QKeyEvent* key)
{
    const QString text = field->text();
    const platform::TextRange selection = field->selectedRange();
    const bool word = key->matches(QKeySequence::DeleteStartOfWord);
    const bool forward = key->matches(QKeySequence::Delete);
    if (!word && !forward && !key->matches(QKeySequence::Cut) && !key->matches(QKeySequence::DeleteEndOfWord))
        return std::nullopt;
    if (selection.length > 0)
        return selection;
    if (key->matches(QKeySequence::Cut))
        return std::nullopt;
    qsizetype start = selection.location;
    qsizetype end = selection.location;
    if (word) {
        // The number before the caret, its separators with it, as a word would go.
        while (start > 0 && isNumberSign(text.at(start - 1)))
            --start;
        if (start == end && start > 0)
            --start;
    } else if (forward) {
        end = std::min(end + 1, text.size());
    } else {
        while (end < text.size() && isNumberSign(text.at(end)))
            ++end;
    }
    if (start == end)
        return std::nullopt;
    return platform::TextRange { start, end - start };
}

namespace {

// Where the caret goes in `text` to stand after its first `digits` digits.
qsizetype afterDigits(const QString& text, qsizetype digits)
{
    if (digits <= 0) {
        qsizetype first = 0;
        while (first < text.size() && !text.at(first).isDigit())
            ++first;
        return first < text.size() ? first : text.size();
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isDigit() && --digits == 0)
            return i + 1;
    }
    return text.size();
}

qsizetype digitsIn(const QString& text, qsizetype end)
{
    qsizetype count = 0;
    for (qsizetype i = 0; i < std::min(end, text.size()); ++i)
        count += text.at(i).isDigit() ? 1 : 0;
    return count;
}

} // namespace


void MinMaxView::setupKeyboard(platform::TextField* textField)
{
    textField->setKeyboardType(
        m_inputType == InputType::double_ ? platform::KeyboardType::decimalPad : platform::KeyboardType::numberPad);
}

platform::Toolbar* MinMaxView::setupKeyboardToolbar(platform::TextField* textField)
{
    const double width = UIConstants::ScreenWidth();
    auto* toolbar = new platform::Toolbar;
    toolbar->setFrame(QRectF(0, 0, width, 50));
    QPointer<MinMaxView> self(this);
    auto* previous = new platform::BarButtonItem(
        RangePickerSupport::icon(QStringLiteral("chevronLeft")), platform::BarButtonItem::Style::plain, [self] {
            if (self)
                self->previousNumberPad();
        });
    auto* next = new platform::BarButtonItem(
        RangePickerSupport::icon(QStringLiteral("chevronRight")), platform::BarButtonItem::Style::plain, [self] {
            if (self)
                self->nextNumberPad();
        });
    auto* done = new platform::BarButtonItem(QStringLiteral("Done"), platform::BarButtonItem::Style::plain, [self] {
        if (self)
            self->doneWithNumberPad();
    });
    toolbar->setItems({ previous, next, platform::Toolbar::flexibleSpace(), done });
    toolbar->sizeToFit();
    // Replacing the accessory view lets the previous toolbar go.
    QPointer<QWidget> old = textField->inputAccessoryView();
    textField->setInputAccessoryView(toolbar);
    if (old && old != toolbar)
        old->deleteLater();
    return toolbar;
}

QString MinMaxView::percentDeletion(const QString& current, platform::TextRange range)
{
    QString text = current;
    qsizetype dropped = 0;
    if (text.endsWith(QStringLiteral(" %")))
        dropped = 2;
    else if (text.endsWith(u'%'))
        dropped = 1;
    text.chop(dropped);
    // The range pointed into the text with its sign; it moves back by what came off and stays inside.
    qsizetype location = std::clamp<qsizetype>(range.location - dropped, 0, text.size());
    qsizetype length = std::clamp<qsizetype>(range.length, 0, text.size() - location);
    if (dropped > 0 && length == 0 && location > 0) {
        // A deletion of the sign alone still takes the digit before it.
        location -= 1;
        length = 1;
    }
    text.remove(location, length);
    return text;
}

bool MinMaxView::textFieldShouldChangeCharacters(
    platform::TextField* textField, platform::TextRange range, const QString& replacement)
{
    if (!textField)
        return false;
    const QString current = textField->text();
    showErrorMessage(std::nullopt);
    QString newText;
    if (m_inputType == InputType::percent && replacement.isEmpty() && !current.isEmpty()) {
        newText = percentDeletion(current, range);
    } else {
        const qsizetype location = std::clamp<qsizetype>(range.location, 0, current.size());
        const qsizetype length = std::clamp<qsizetype>(range.length, 0, current.size() - location);
        newText = current;
        newText.replace(location, length, replacement);
    }
    switch (m_inputType) {
    case InputType::currency:
    case InputType::number:
    case InputType::percent:
    case InputType::year:
        if (enteredTextClosure) {
            // The row writes the text as it formats it: the caret stays after the digits it followed, and what
            // the field held is kept for Ctrl+Z.
            const qsizetype caretDigits = digitsIn(newText, std::clamp<qsizetype>(range.location, 0, current.size()) + replacement.size());
            const QPointer<platform::TextField> field(textField);
            const bool accepted = enteredTextClosure(newText, textField);
            if (!field)
                return false;
            const QString written = field->text();
            if (!accepted && written != current) {
                History& history = historyOf(field);
                history.undo.append(current);
                history.redo.clear();
                field->setSelectedRange({ afterDigits(written, caretDigits), 0 });
            } else if (!accepted && newText != current && !replacement.isEmpty()) {
                // A keystroke the field cannot take (a digit past its largest value) is refused with a word.
                field->setTextColor(errorTextColor());
                showErrorMessage(QStringLiteral("Outside of range"));
            }
            return accepted;
        }
        return true;
    case InputType::double_:
        if (current.size() > 2 && !replacement.isEmpty())
            return false;
        validate(newText.isEmpty() ? std::nullopt : std::optional<QString>(newText), textField);
        return false;
    default:
        return false;
    }
}

bool MinMaxView::textFieldShouldEndEditing(platform::TextField* textField)
{
    // A field can always be left, with the pad: a value out of range or a Min above the Max stays in red with its
    // message under the fields, and the form refuses to search until it is mended. Holding the field instead left
    // the pad over the form's own buttons, with no way out but dropping every edit.
    showErrorMessage(std::nullopt);
    if (!minTextField || !maxTextField || !textField || textField->text().isEmpty())
        return true;
    switch (m_inputType) {
    case InputType::currency:
    case InputType::number:
    case InputType::percent:
    case InputType::year:
    case InputType::double_:
        if (isValidTextField(textField))
            areValidTextFields(minTextField, maxTextField);
        return true;
    default:
        return true;
    }
}

void MinMaxView::textFieldDidEndEditing(platform::TextField* textField, EndReason)
{
    if (!textField || !delegate)
        return;
    if (textField == minTextField.data())
        delegate->minMaxView(std::optional<QString>(textField->text()), std::nullopt);
    else if (textField == maxTextField.data())
        delegate->minMaxView(std::nullopt, std::optional<QString>(textField->text()));
}

bool MinMaxView::textFieldShouldReturn(platform::TextField* textField)
{
    if (textField)
        textField->resignFirstResponder();
    return true;
}

bool MinMaxView::textFieldShouldClear(platform::TextField*)
{
    showErrorMessage(std::nullopt);
    return true;
}

void MinMaxView::previousNumberPad()
{
    if (minTextField)
        minTextField->becomeFirstResponder();
}

void MinMaxView::nextNumberPad()
{
    if (maxTextField)
        maxTextField->becomeFirstResponder();
}

void MinMaxView::doneWithNumberPad()
{
    if (minTextField)
        minTextField->resignFirstResponder();
    if (maxTextField)
        maxTextField->resignFirstResponder();
}

bool MinMaxView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        m_focusReason = static_cast<QFocusEvent*>(event)->reason();
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        platform::TextField* field = minTextField && watched == minTextField->lineEdit() ? minTextField.data()
            : maxTextField && watched == maxTextField->lineEdit()                     ? maxTextField.data()
                                                                                      : nullptr;
        if (field && m_inputType == InputType::date && field->isEditing()
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)
            && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            openDatePicker(field);
            return true;
        }
        if (field && enteredTextClosure) {
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
                stepHistory(field, key->matches(QKeySequence::Undo));
                return true;
            }
            // The deleting keys the line editor would apply before asking: asked first here, with the text as
            // it stands, and written as the row formats it.
            if (const std::optional<platform::TextRange> doomed = deletion(field, key)) {
                if (key->matches(QKeySequence::Cut))
                    QApplication::clipboard()->setText(field->text().mid(doomed->location, doomed->length));
                if (textFieldShouldChangeCharacters(field, *doomed, QString()))
                    field->setText(QString(field->text()).remove(doomed->location, doomed->length));
                return true;
            }
        }
        switch (key->key()) {
        // Between the pair; Tab from the maximum and Shift+Tab from the minimum go on to the form's next or
        // previous field, as the keyboard's Tab goes.
        case Qt::Key_Tab:
            if (!minTextField || !maxTextField || watched != minTextField->lineEdit())
                break;
            nextNumberPad();
            return true;
        case Qt::Key_Backtab:
            if (!minTextField || !maxTextField || watched != maxTextField->lineEdit())
                break;
            previousNumberPad();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The value kept as the pad goes, then the form's main action (the search form's SHOW), as Return
            // takes it from a form's one-line field.
            doneWithNumberPad();
            if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
                platform::HardwareKeys::passReturnToScreen(this);
            return true;
        case Qt::Key_Escape:
            doneWithNumberPad();
            return true;
        default:
            break;
        }
    }
    return platform::View::eventFilter(watched, event);
}

// The one-line text rows of the report form: free text, numbers, and the dates and times picked
// from their pickers.
#include "Veltmoor/Report/BaseReportViewController.h"

#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/Date.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"
#include "Veltmoor/Report/TimePickerViewController.h"
#include "Veltmoor/Search/DatePickerViewController.h"
#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"
#include "VeltmoorUtils/Extension/StringNumbers.h"

#include "platform/core/Clock.h"
#include "platform/core/Text.h"
#include "platform/ui/TextField.h"

#include <QLocale>
#include <QRegularExpression>

#include <memory>

namespace {

// The fraction digits a number field takes: none for whole numbers, else its format's, else two.
int allowedFractionDigits(const ElementFormat& format)
{
    if (format.formatType == FormatType::integer)
        return 0;
    return format.decimalPlaces > 0 ? format.decimalPlaces : 2;
}

// The element of the showing sheet that dates the showing, which is still to come.
const QString kShowingDateKey = QStringLiteral("report.showing.date");

// The first and last days the calendar offers a form's date: from 1980 to the end of next year, and for a
// showing's date from today on (a valuation may look back; a showing is arranged ahead).
std::optional<std::pair<QDateTime, QDateTime>> dateWindow(const Element& element)
{
    const QDateTime now = platform::Clock::now();
    std::optional<QDateTime> first = Date::firstDay(1980);
    if (element.key == kShowingDateKey)
        first = Date::startOfDay(now);
    const std::optional<QDateTime> last = Date::lastDay(now.date().year() + 1);
    if (!first || !last)
        return std::nullopt;
    return std::make_pair(*first, *last);
}

QLocale timeLocale()
{
    return QLocale(QLocale::English, QLocale::UnitedStates);
}

} // namespace

void BaseReportViewController::setupTextField(platform::TextField* field, const Element& element)
{
    const FormatType type = element.format.formatType;
    // A text without a format is free text, as one with the string format is.
    const bool freeText = type == FormatType::none || type == FormatType::string;
    field->setKeyboardType(freeText ? platform::KeyboardType::standard : platform::KeyboardType::numberPad);
    if (!freeText && element.format.decimalPlaces > 0)
        field->setKeyboardType(platform::KeyboardType::decimalPad);
}

bool BaseReportViewController::shouldEnableTextFieldEditing(const Element& element) const
{
    return element.uiType != UIType::datePicker && element.uiType != UIType::timePicker;
}

TextFieldTableViewCell* BaseReportViewController::setupTextFieldCell(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dequeueRow<TextFieldTableViewCell>(table, path);
    const std::optional<Element> element = elementAt(path);
    if (!cell || !element)
        return cell;
    setupTextField(cell->textField(), *element);
    setupCell(cell, element->title.value_or(QString()), true, element->text, element->placeholder);
    cell->showRequiredView(element->isRequired);
    cell->setTextFieldPrefix(element->format.prefix);
    cell->updateLeftView(element->placeholder);

    // Each closure writes the whole new value, so a copy taken now is enough.
    const Element copy = *element;
    QPointer<BaseReportViewController> self(this);
    QPointer<TextFieldTableViewCell> row(cell);
    cell->shouldBeginEditingClosure = [self, copy, path] {
        if (!self || self->shouldEnableTextFieldEditing(copy))
            return true;
        if (copy.uiType == UIType::timePicker)
            self->presentTimePickerVC(copy, path);
        else
            self->presentDatePickerVC(copy, path);
        return false;
    };
    cell->enteredTextClosure = [self, copy, path, row](const QString& text, platform::TextField* field) {
        const bool accepted = self ? self->enteredText(text, field, path, copy) : false;
        if (row)
            row->updateLeftView(copy.placeholder);
        return accepted;
    };
    cell->shouldEndEditingClosure = [row, placeholder = copy.placeholder] {
        if (row)
            row->updateLeftView(placeholder);
    };
    return cell;
}

bool BaseReportViewController::enteredText(
    const QString& text, platform::TextField* field, const platform::IndexPath&, const Element& given)
{
    Element element = given;
    const FormatType type = element.format.formatType;
    if (type == FormatType::none || type == FormatType::string) {
        // Characters as the user sees them; no limit when the form sets none.
        if (element.max > 0 && platform::text::graphemeCount(text) > element.max)
            return false;
        element.text = text;
        updateElement(element);
        return true;
    }
    if (element.format.isNumber()) {
        QString digits = text;
        digits.remove(u',');
        digits = digits.trimmed();
        if (digits.isEmpty()) {
            element.text.reset();
            field->setText(QString());
            updateElement(element);
            return false;
        }
        static const QRegularExpression number(QStringLiteral("^-?(\\d+(\\.\\d*)?|\\.\\d+)$"));
        if (!number.match(digits).hasMatch())
            return false;
        const qsizetype point = digits.indexOf(u'.');
        const int fraction = point < 0 ? 0 : int(digits.size() - point - 1);
        if (fraction > allowedFractionDigits(element.format)
            || (point >= 0 && allowedFractionDigits(element.format) == 0))
            return false;
        const double value = digits.toDouble();
        const bool limited = element.min != 0 || element.max != 0;
        if (limited && (value < double(element.min) || value > double(element.max)))
            return false;
        const std::optional<QString> formatted
            = StringExtension::numberString(digits, 0, allowedFractionDigits(element.format));
        if (!formatted)
            return false;
        QString shown = *formatted;
        if (digits.startsWith(u'-') && !shown.startsWith(u'-'))
            shown.prepend(u'-');
        element.text = shown;
        field->setText(shown);
        updateElement(element);
        // The field shows the formatted value, not the raw keystroke.
        return false;
    }
    // Dates, times and the rest are picked, never typed.
    field->setText(element.text.value_or(QString()));
    updateElement(element);
    return false;
}

void BaseReportViewController::presentDatePickerVC(const Element& element, const platform::IndexPath& path)
{
    if (isShowingPicker())
        return;
    DatePickerViewController* picker = Storyboard::Instantiate::DatePickerVC();
    if (!picker)
        return;
    auto holder = std::make_shared<Element>(element);
    QPointer<BaseReportViewController> self(this);
    QPointer<DatePickerViewController> shown(picker);
    picker->selectionHandler = [self, holder, path, shown](const std::optional<QDateTime>& date, bool) {
        if (!self)
            return;
        if (date) {
            holder->text = Constants::Date::Formatter().standardStringFrom(*date);
            self->updateElement(*holder);
        }
        self->reloadRow(path);
        if (shown)
            shown->dismissButtonTouched(nullptr);
    };
    const std::optional<std::pair<QDateTime, QDateTime>> window = dateWindow(element);
    if (window)
        picker->dates = { window->first, window->second };
    // The element's date shows chosen when the calendar can show it; a date outside the window
    // stays in the row until the user picks another.
    if (element.text)
        if (const std::optional<QDateTime> current = Date::stringToDate(*element.text))
            if (window && *current >= window->first && *current <= window->second)
                picker->minimumDate = current;
    picker->dateType = DateType::start;
    picker->showSingleDatePicker = true;
    showPicker(picker);
}

void BaseReportViewController::presentTimePickerVC(const Element& element, const platform::IndexPath& path)
{
    if (isShowingPicker())
        return;
    auto* picker = new TimePickerViewController;
    if (element.text) {
        const QTime current = timeLocale().toTime(element.text->trimmed(), QStringLiteral("h:mm AP"));
        if (current.isValid())
            picker->time = current;
    }
    auto holder = std::make_shared<Element>(element);
    QPointer<BaseReportViewController> self(this);
    picker->selectionHandler = [self, holder, path](const QTime& time) {
        if (!self)
            return;
        holder->text = timeLocale().toString(time, QStringLiteral("h:mm AP"));
        self->updateElement(*holder);
        self->reloadRow(path);
    };
    showPicker(picker);
}

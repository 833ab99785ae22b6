#pragma once

#include "platform/ui/Control.h"

#include <QDateTime>
#include <QLocale>

#include <memory>
#include <optional>

namespace platform {

class PickerView;

// Wheels for a date, a time or both, in the order and names of a locale (month names, 12- or 24-hour clock).
// A date the user turns to outside the minimum and maximum turns back to the nearest allowed one; a day past the
// end of the month becomes its last day. Each change by the user sends valueChanged; setDate() sends nothing.
class DatePicker : public Control
{
    Q_OBJECT

public:
    enum class Mode { date, time, dateAndTime };
    enum class Column { month, day, year, dayInRange, hour, minute, meridiem };

    explicit DatePicker(QWidget* parent = nullptr);
    ~DatePicker() override;

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    QDateTime date() const { return m_date; }
    void setDate(const QDateTime& date, bool animated = false);
    std::optional<QDateTime> minimumDate() const { return m_minimum; }
    void setMinimumDate(const std::optional<QDateTime>& date);
    std::optional<QDateTime> maximumDate() const { return m_maximum; }
    void setMaximumDate(const std::optional<QDateTime>& date);
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale& locale);
    int minuteInterval() const { return m_minuteInterval; }
    // A divisor of 60 (others are ignored).
    void setMinuteInterval(int minutes);

    // The wheels, in order, and the picker that shows them (tests turn it like a user would).
    QList<Column> columns() const { return m_columns; }
    int columnIndex(Column column) const { return int(m_columns.indexOf(column)); }
    PickerView* pickerView() const { return m_picker; }
    bool uses12HourClock() const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    QSizeF intrinsicContentSize() const override;

protected:
    void layoutSubviews() override;

private:
    struct Adapter;
    friend struct Adapter;

    void rebuild();
    void syncWheels(bool animated);
    QDateTime clamped(const QDateTime& date) const;
    QDateTime dateFromWheels() const;
    void userChanged();
    int firstYear() const;
    int lastYear() const;
    QDate firstDay() const;
    int dayCount() const;
    int rowCount(Column column) const;
    QString title(Column column, int row) const;

    std::unique_ptr<Adapter> m_adapter;
    PickerView* m_picker = nullptr;
    Mode m_mode = Mode::dateAndTime;
    QDateTime m_date;
    std::optional<QDateTime> m_minimum;
    std::optional<QDateTime> m_maximum;
    QLocale m_locale;
    int m_minuteInterval = 1;
    QList<Column> m_columns;
};

} // namespace platform

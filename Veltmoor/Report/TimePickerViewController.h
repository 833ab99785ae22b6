#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"

#include <QPointer>
#include <QTime>

#include <functional>
#include <optional>

namespace platform {
class DatePicker;
}

// A time of day for a report form: the platform's time wheels with "Done" and a close button. It
// is shown as the calendar picker is: the root of a presented stack on the phone, pushed on the
// tablet; it closes itself after either button.
class TimePickerViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    explicit TimePickerViewController(QObject* parent = nullptr);

    // Told the chosen time on "Done", nothing on close.
    std::function<void(const QTime&)> selectionHandler;
    // The time the wheels show first; none shows the current time.
    std::optional<QTime> time;

    platform::DatePicker* datePicker();
    void doneButtonTouched();
    void dismissButtonTouched();

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<platform::DatePicker> m_picker;
};

/*
 * Shows a time wheel and reports the chosen time through a handler. Loading the view seeds the
 * wheel and installs both buttons; Done calls the handler and then takes the same way out as the
 * close button.
 */
#include "Veltmoor/Report/TimePickerViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "VeltmoorUI/Extension/UIBarButtonItemExtension.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/core/Clock.h"

#include <QLocale>

TimePickerViewController::TimePickerViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
    setTitle(QStringLiteral("Time"));
}

platform::DatePicker* TimePickerViewController::datePicker()
{
    // Built on first use, so layout, loading and Done all share one picker whichever asks first.
    if (!m_picker) {
        m_picker = new platform::DatePicker;
        m_picker->setMode(platform::DatePicker::Mode::time);
        // The stored text is in the English 12-hour form, so the wheels are too.
        m_picker->setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    return m_picker;
}

void TimePickerViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    view()->addSubview(datePicker());
    // The picker takes a full date and time, so a stored 14:30 becomes today at 14:30. An unset or
    // invalid time leaves the current one.
    QDateTime shown = platform::Clock::now();
    if (time && time->isValid())
        shown.setTime(*time);
    datePicker()->setDate(shown);
    QPointer<TimePickerViewController> self(this);
    navigationItem()->setLeftBarButtonItem(UIBarButtonItemExtension::closeBarItem(
        [self] {
            if (self)
                self->dismissButtonTouched();
        },
        this));
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(
        QStringLiteral("Done"), platform::BarButtonItem::Style::done, [self] {
            if (self)
                self->doneButtonTouched();
        }));
}

void TimePickerViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    const QSizeF size = datePicker()->sizeThatFits(bounds.size());
    // The wheel starts 24 below the top safe area: an inset of 47 puts it at 71.
    datePicker()->setFrame(QRectF(0, top + 24, bounds.width(), size.height()));
}

void TimePickerViewController::doneButtonTouched()
{
    // The date part is dropped here. The handler runs before the screen starts to close.
    if (selectionHandler)
        selectionHandler(datePicker()->date().time());
    dismissButtonTouched();
}

void TimePickerViewController::dismissButtonTouched()
{
    platform::NavigationController* navigation = navigationController();
    // On the phone the whole presented stack goes, or this screen alone if it has none; elsewhere
    // it is popped, and without a stack nothing happens.
    if (DeviceManager::sharedInstance().iPhone()) {
        if (navigation)
            navigation->dismiss(true);
        else
            dismiss(true);
    } else if (navigation) {
        navigation->popViewController(true);
    }
}

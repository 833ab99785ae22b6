#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Views/CircleButton.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Search/DateRange.h"

#include "platform/core/NotificationCenter.h"

#include <QPointer>

class DateRangeViewController;

// Selects the date range screen's title only; unrelated to the calendar picker's DateType.
enum class DateRangeType { openHouse, generic };

class DateRangeViewControllerDelegate : public platform::Delegate
{
public:
    virtual ~DateRangeViewControllerDelegate() = default;
    virtual void dateRangeController(DateRangeViewController* controller, const DateRange& didSelectRange) = 0;
};

// The screen that limits a search to a period of days (a start and an end picker) or lifts the limit (all
// dates). The part not chosen lies under a veil that a tap lifts. A submitted range is checked (the end not
// before the start) and handed to the delegate, which closes the screen; going back and a universal link close
// it without a result.
class DateRangeViewController : public VeltmoorViewController, public ModalViewController
{
    Q_OBJECT

public:
    explicit DateRangeViewController(QObject* parent = nullptr);
    ~DateRangeViewController() override;

    // Outlets of the scene.
    QPointer<platform::DatePicker> rangeMinPicker;
    QPointer<platform::DatePicker> rangeMaxPicker;
    QPointer<CircleButton> submitButton;
    QPointer<platform::Label> navBarTitleLabel;
    QPointer<platform::View> rangeSelectionOpaqueOverlay;
    QPointer<platform::View> allDatesOpaqueOverlay;
    QPointer<platform::Button> allDatesButton;
    QPointer<platform::Button> rangeSelectionButton;

    // Input: the range to show; output: the range last accepted.
    DateRange dateRange;
    platform::DelegateRef<DateRangeViewControllerDelegate> delegate;
    DateRangeType dateRangeType = DateRangeType::generic;
    bool presentedInModal = true;
    bool searchByAllDates = true;

    void configureNotifications();
    void configureNavBar();
    void configureSubmitButton();
    void configureDateRangePickers();
    void configureCheckboxes();
    void configureOverlays();
    void rangeSubmitted(QObject* sender = nullptr);
    void dismiss(QObject* sender = nullptr);
    void shouldSearchByAllDates(QObject* sender = nullptr);
    void shouldSearchByDateRange(QObject* sender = nullptr);
    void cancel() override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;

private:
    // Switches to all dates (true) or the range (false); nothing when that part is already chosen.
    void choose(bool allDates);

    platform::ObserverToken m_universalLinkObserver;
};

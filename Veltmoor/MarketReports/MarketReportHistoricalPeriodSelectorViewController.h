#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/App/ModalViewController.h"

#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Search/VLRange.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/PickerView.h"

#include <QDateTime>
#include <QList>
#include <QPointer>

#include <optional>
#include <utility>

class CircleButton;
namespace platform {
class Button;
}
class MarketReportHistoricalPeriodSelectorViewController;

class MarketReportHistoricalPeriodSelectorViewControllerDelegate : public platform::Delegate
{
public:
    virtual ~MarketReportHistoricalPeriodSelectorViewControllerDelegate() = default;
    virtual void dateRangeController(MarketReportHistoricalPeriodSelectorViewController* controller,
        const VLRange<qint64>& range, const std::optional<platform::IndexPath>& indexPath)
        = 0;
    // The default first and last years as offsets from the current year.
    virtual std::pair<int, int> dateRangeControllerGetDefaultYearOffsets() = 0;
};

// Two year wheels, the first and the last year of a chart over closings, each listing every year from
// 2003 to the current one (at least the current year, whatever the clock says).
class MarketReportHistoricalPeriodSelectorViewController : public VeltmoorViewController,
                                                           public platform::PickerViewDataSource,
                                                           public platform::PickerViewDelegate,
                                                           public ModalViewController
{
    Q_OBJECT

public:
    explicit MarketReportHistoricalPeriodSelectorViewController(QObject* parent = nullptr);

    static constexpr int firstYear = 2003;

    QPointer<platform::PickerView> fromPicker;
    QPointer<platform::PickerView> toPicker;
    QPointer<CircleButton> confirmButton;
    platform::DelegateRef<MarketReportHistoricalPeriodSelectorViewControllerDelegate> periodRangeDelegate;
    QList<int> years;
    std::optional<platform::IndexPath> modelIndexPath;
    std::optional<int> preselectedFromYear;
    std::optional<int> preselectedToYear;

    void configureConfirmButton();
    void configureNavBar();
    void dismiss();
    void cancel() override;
    void done();
    void resetButtonTapped();
    // The years of the two dates, read as they were written (the device's zone, Gregorian).
    void preselectDates(const QDateTime& firstDate, const QDateTime& secondDate);
    // The years from 2003 to `currentYear`, and `currentYear` alone when the clock says it is before 2003.
    static QList<int> yearsUpTo(int currentYear);
    // The first instant of a year and the last, in the device's zone: a range of whole years.
    static QDateTime startOfYear(int year);
    static QDateTime endOfYear(int year);
    // The year a range's date falls in at the offset the date carries (the one it was written with),
    // with the Gregorian calendar: the same year in every zone.
    static int yearOf(const QDateTime& date);

    int numberOfComponents(platform::PickerView*) override { return 1; }
    int numberOfRows(platform::PickerView*, int) override { return int(years.size()); }
    QString titleForRow(platform::PickerView*, int row, int component) override;
    double rowHeight(platform::PickerView*, int) override { return 76; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    void selectClamped(platform::PickerView* picker, int row, bool animated);
    QPointer<platform::Button> m_resetButton;
    QPointer<platform::Button> m_dismissButton;
};

#include "Veltmoor/MarketReports/MarketReportHistoricalPeriodSelectorViewController.h"

#include "Veltmoor/Alerts/AlertController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/Views/CircleButton.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/core/Clock.h"
#include "platform/ui/Accessibility.h"

#include <QDate>

MarketReportHistoricalPeriodSelectorViewController::MarketReportHistoricalPeriodSelectorViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

QList<int> MarketReportHistoricalPeriodSelectorViewController::yearsUpTo(int currentYear)
{
    QList<int> list;
    for (int year = firstYear; year <= currentYear; ++year)
        list.append(year);
    // A clock set before the first year still offers the current year: the wheels are never empty.
    if (list.isEmpty())
        list.append(currentYear);
    return list;
}

QDateTime MarketReportHistoricalPeriodSelectorViewController::startOfYear(int year)
{
    return QDateTime(QDate(year, 1, 1), QTime(0, 0, 0, 0), Qt::LocalTime);
}

QDateTime MarketReportHistoricalPeriodSelectorViewController::endOfYear(int year)
{
    return QDateTime(QDate(year, 12, 31), QTime(23, 59, 59, 999), Qt::LocalTime);
}

int MarketReportHistoricalPeriodSelectorViewController::yearOf(const QDateTime& date)
{
    // The year where the range was chosen, as the chart's header shows it.
    return date.date().year();
}

void MarketReportHistoricalPeriodSelectorViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to MarketReportHistoricalPeriodSelectorViewController"));
    view()->setBackgroundColor(Qt::white);
    view()->setAccessibilityIdentifier(QStringLiteral("yearRangePicker"));
    years = yearsUpTo(platform::Clock::now().date().year());
    fromPicker = new platform::PickerView(view());
    fromPicker->setAccessibilityIdentifier(QStringLiteral("fromYear"));
    toPicker = new platform::PickerView(view());
    toPicker->setAccessibilityIdentifier(QStringLiteral("toYear"));
    for (platform::PickerView* picker : { fromPicker.data(), toPicker.data() }) {
        picker->setDataSource(this);
        picker->setDelegate(this);
    }
    confirmButton = new CircleButton(QRectF(), view());
    confirmButton->setAccessibilityIdentifier(QStringLiteral("confirmYears"));
    platform::Accessibility::setName(confirmButton, QStringLiteral("Done"));
    confirmButton->setTitle(QStringLiteral("✓"));
    confirmButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { done(); }, this);
    m_resetButton = new platform::Button(QStringLiteral("RESET"), platform::Button::Type::system, view());
    m_resetButton->setAccessibilityIdentifier(QStringLiteral("resetYears"));
    m_resetButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { resetButtonTapped(); }, this);
    m_dismissButton = new platform::Button(QStringLiteral("CLOSE"), platform::Button::Type::system, view());
    m_dismissButton->setAccessibilityIdentifier(QStringLiteral("dismissYears"));
    m_dismissButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { dismiss(); }, this);
    for (platform::Button* button : { m_resetButton.data(), m_dismissButton.data() }) {
        button->setTitleFont(Constants::Fonts::semiBoldFont(13));
        button->setTitleColor(QColor(0x21, 0x1F, 0x20));
    }
    configureConfirmButton();
    configureNavBar();
}

void MarketReportHistoricalPeriodSelectorViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double wheelWidth = bounds.width() / 2 - 24;
    const double wheelHeight = std::min(3 * 76.0, bounds.height() - 160);
    const double top = std::max(56.0, (bounds.height() - wheelHeight) / 2 - 20);
    fromPicker->setFrame(QRectF(16, top, wheelWidth, wheelHeight));
    toPicker->setFrame(QRectF(bounds.width() / 2 + 8, top, wheelWidth, wheelHeight));
    confirmButton->setFrame(QRectF(bounds.width() / 2 - 18, top + wheelHeight + 24, 36, 36));
    // Below the navigation bar the picker sits in.
    const double safeTop = safeAreaInsets().top;
    m_dismissButton->setFrame(QRectF(8, safeTop + 12, 80, 32));
    m_resetButton->setFrame(QRectF(bounds.width() - 88, safeTop + 12, 80, 32));
}

void MarketReportHistoricalPeriodSelectorViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    selectClamped(fromPicker, 8, true);
    selectClamped(toPicker, int(years.size()) - 1, false);
    if (!preselectedFromYear || !preselectedToYear)
        return;
    for (int row = 0; row < years.size(); ++row) {
        if (years.at(row) == *preselectedFromYear)
            fromPicker->selectRow(row, 0, false);
        if (years.at(row) == *preselectedToYear)
            toPicker->selectRow(row, 0, false);
    }
}

void MarketReportHistoricalPeriodSelectorViewController::selectClamped(platform::PickerView* picker, int row, bool animated)
{
    if (!picker || years.isEmpty())
        return;
    picker->selectRow(std::clamp(row, 0, int(years.size()) - 1), 0, animated);
}

void MarketReportHistoricalPeriodSelectorViewController::configureConfirmButton()
{
    confirmButton->setupWithRadius(18, Qt::black, Qt::white);
}

void MarketReportHistoricalPeriodSelectorViewController::configureNavBar()
{
    // The scene's own buttons stand in for the bar's on both devices; the bar says what the wheels choose.
    navigationItem()->setTitle(QStringLiteral("Year Range").toUpper());
}

void MarketReportHistoricalPeriodSelectorViewController::dismiss()
{
    if (DeviceManager::sharedInstance().iPhone()) {
        platform::ViewController* shown = navigationController() ? static_cast<platform::ViewController*>(navigationController()) : this;
        if (platform::ViewController* presenter = shown->presentingViewController())
            presenter->dismiss(true);
        return;
    }
    NavigationManager::sharedInstance().didDismissModal();
}

void MarketReportHistoricalPeriodSelectorViewController::cancel()
{
    dismiss();
}

void MarketReportHistoricalPeriodSelectorViewController::done()
{
    if (!DeviceReachability::isOnline()) {
        present(Constants::Alert(QStringLiteral("Please check your connection and try again"), QString(), QStringLiteral("OK")), true);
        return;
    }
    if (years.isEmpty())
        return;
    const int from = std::clamp(fromPicker->selectedRow(0), 0, int(years.size()) - 1);
    const int to = std::clamp(toPicker->selectedRow(0), 0, int(years.size()) - 1);
    if (from > to) {
        present(Constants::Alert(QStringLiteral("Error"), QStringLiteral("Maximum must be greater than minimum!"),
                    QStringLiteral("Ok")),
            true);
        return;
    }
    const VLRange<qint64> range(qint64(years.at(from)), qint64(years.at(to)));
    if (periodRangeDelegate)
        periodRangeDelegate->dateRangeController(this, range, modelIndexPath);
    dismiss();
}

void MarketReportHistoricalPeriodSelectorViewController::resetButtonTapped()
{
    if (!periodRangeDelegate)
        return;
    const auto [start, end] = periodRangeDelegate->dateRangeControllerGetDefaultYearOffsets();
    selectClamped(fromPicker, int(years.size()) + start - 1, true);
    selectClamped(toPicker, int(years.size()) + end - 1, true);
}

void MarketReportHistoricalPeriodSelectorViewController::preselectDates(const QDateTime& firstDate, const QDateTime& secondDate)
{
    if (firstDate.isValid())
        preselectedFromYear = yearOf(firstDate);
    if (secondDate.isValid())
        preselectedToYear = yearOf(secondDate);
}

QString MarketReportHistoricalPeriodSelectorViewController::titleForRow(platform::PickerView*, int row, int)
{
    return row >= 0 && row < years.size() ? QString::number(years.at(row)) : QString();
}

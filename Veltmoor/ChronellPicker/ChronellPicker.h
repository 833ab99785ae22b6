#pragma once

#include "Veltmoor/Views/VeltmoorLabel.h"

#include "platform/core/Calendar.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <optional>

// A self-contained overlay for choosing a day and a time: a dimming view over the whole window and a white
// panel sliding up from the bottom with the chosen date as its title, a strip of days, endless hour and minute
// columns (and AM/PM in 12-hour mode), Cancel, Today and the confirm button. `minimumDate` and `maximumDate`
// are the limits of the choice (unlike the calendar picker's chosen dates of the same names). It keeps its own
// two colours rather than the app's palette. Opened only through show().
class ChronellPicker : public platform::View,
                       public platform::TableViewDataSource,
                       public platform::TableViewDelegate,
                       public platform::CollectionViewDataSource,
                       public platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    // Twenty years of 365 days, the default reach either side of now.
    static constexpr qint64 defaultReachSeconds = 630'720'000;

    explicit ChronellPicker(const QRectF& frame = {}, QWidget* parent = nullptr);
    ~ChronellPicker() override;

    // Creates, builds and shows a picker on the key window (when there is one) and returns it.
    static ChronellPicker* show(const std::optional<QDateTime>& selected = std::nullopt,
        const std::optional<QDateTime>& minimumDate = std::nullopt,
        const std::optional<QDateTime>& maximumDate = std::nullopt);

    double contentHeight = 310;
    std::optional<QColor> backgroundViewColor() const { return m_backgroundViewColor; }
    void setBackgroundViewColor(const std::optional<QColor>& color);
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor& color);
    QColor darkColor() const { return m_darkColor; }
    void setDarkColor(const QColor& color);
    QColor daysBackgroundColor;
    bool didLayoutAtOnce = false;
    QDateTime selectedDate() const { return m_selectedDate; }
    void setSelectedDate(const QDateTime& date);
    QString dateFormat() const { return m_dateFormat; }
    void setDateFormat(const QString& format);
    QString cancelButtonTitle() const { return m_cancelButtonTitle; }
    void setCancelButtonTitle(const QString& title);
    QString todayButtonTitle() const { return m_todayButtonTitle; }
    void setTodayButtonTitle(const QString& title);
    QString doneButtonTitle() const { return m_doneButtonTitle; }
    void setDoneButtonTitle(const QString& title);
    bool is12HourFormat() const { return m_is12HourFormat; }
    void setIs12HourFormat(bool value);
    bool isDatePickerOnly() const { return m_isDatePickerOnly; }
    void setIsDatePickerOnly(bool value);
    bool isTimePickerOnly() const { return m_isTimePickerOnly; }
    void setIsTimePickerOnly(bool value);
    bool includeMonth() const { return m_includeMonth; }
    void setIncludeMonth(bool value);
    QString timeZone;
    std::function<void(const QDateTime&)> completionHandler;
    std::function<void()> dismissHandler;
    std::optional<QDateTime> minimumDate;
    std::optional<QDateTime> maximumDate;
    platform::Calendar calendar = platform::Calendar::current();
    QList<QDateTime> dates;
    const std::optional<platform::DateComponents>& components() const { return m_components; }
    void setComponents(const std::optional<platform::DateComponents>& components);

    QPointer<platform::TableView> hourTableView;
    QPointer<platform::TableView> minuteTableView;
    QPointer<platform::TableView> amPmTableView;
    QPointer<platform::CollectionView> dayCollectionView;
    // The views the build makes, for the tests.
    platform::View* shadowView() const { return m_shadowView; }
    platform::View* contentView() const { return m_contentView; }
    VeltmoorLabel* dateTitleLabel() const { return m_dateTitleLabel; }
    platform::Button* todayButton() const { return m_todayButton; }
    platform::Button* doneButton() const { return m_doneButton; }
    platform::Button* cancelButton() const { return m_cancelButton; }
    VeltmoorLabel* colonLabel1() const { return m_colonLabel1; }
    VeltmoorLabel* colonLabel2() const { return m_colonLabel2; }
    platform::View* separatorTopView() const { return m_separatorTopView; }
    platform::View* separatorBottomView() const { return m_separatorBottomView; }
    // How many builds have run.
    int buildCount() const { return m_buildCount; }

    void configureView();
    void setToday();
    void resetTime();
    void resetDateTitle();
    void fillDates(const QDateTime& fromDate, const QDateTime& toDate);
    void updateCollectionView(const QDateTime& to);
    void dismissView(QObject* sender = nullptr);
    // The choice of a time row and of a day, as a tap makes them.
    void chooseRow(platform::TableView* table, int row);
    void chooseDay(int item);
    // The hour row that shows hour `hour`.
    int hourRow(int hour) const;

    // Tables
    int numberOfRows(platform::TableView* table, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;
    // Strip
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* view, const platform::IndexPath& path) override;
    void didSelectItem(platform::CollectionView* view, const platform::IndexPath& path) override;
    // Scrolling of all four lists
    void scrollViewDidScroll(platform::ScrollView* scrollView) override;
    void scrollViewDidEndDecelerating(platform::ScrollView* scrollView) override;
    void scrollViewDidEndDragging(platform::ScrollView* scrollView, bool willDecelerate) override;

protected:
    void layoutSubviews() override;

private:
    void setModeFlag(bool& flag, bool value, bool* exclusive = nullptr);
    void commitComponents();
    // The chosen row in the highlight colour, the others faint.
    void recolour(platform::TableView* table);
    void alignScrollView(platform::ScrollView* scrollView);
    bool sameDay(const QDateTime& a, const QDateTime& b) const;
    QSizeF screenSize() const;

    std::optional<QColor> m_backgroundViewColor = QColor(Qt::transparent);
    QColor m_highlightColor { 0, 199, 194 };
    QColor m_darkColor { 0, 22, 39 };
    QDateTime m_selectedDate;
    QString m_dateFormat = QStringLiteral("EEEE, MMM d");
    QString m_cancelButtonTitle = QStringLiteral("CANCEL");
    QString m_todayButtonTitle = QStringLiteral("TODAY");
    QString m_doneButtonTitle = QStringLiteral("SELECT DATE");
    bool m_is12HourFormat = false;
    bool m_isDatePickerOnly = false;
    bool m_isTimePickerOnly = false;
    bool m_includeMonth = false;
    std::optional<platform::DateComponents> m_components;

    QPointer<platform::View> m_shadowView;
    QPointer<platform::View> m_contentView;
    QPointer<VeltmoorLabel> m_dateTitleLabel;
    QPointer<platform::Button> m_todayButton;
    QPointer<platform::Button> m_doneButton;
    QPointer<platform::Button> m_cancelButton;
    QPointer<VeltmoorLabel> m_colonLabel1;
    QPointer<VeltmoorLabel> m_colonLabel2;
    QPointer<platform::View> m_borderTopView;
    QPointer<platform::View> m_borderBottomView;
    QPointer<platform::View> m_separatorTopView;
    QPointer<platform::View> m_separatorBottomView;
    // What the last build was made for: a layout pass rebuilds only when one of these changed.
    struct BuildKey
    {
        QSizeF screen;
        bool twelveHours = false;
        bool dateOnly = false;
        bool timeOnly = false;
        bool months = false;
        bool operator==(const BuildKey&) const = default;
    };
    std::optional<BuildKey> m_built;
    bool m_building = false;
    bool m_recentring = false;
    int m_buildCount = 0;
};

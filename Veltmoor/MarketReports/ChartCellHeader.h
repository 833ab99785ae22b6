#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

#include <QFont>
#include <QPointer>

#include <memory>
#include <optional>

namespace platform {
class Button;
class Label;
} // namespace platform
class ChartBaseModel;

// Told that the year-range button of the chart at an index path was tapped.
class ChartCellHeaderDelegate : public platform::Delegate
{
public:
    virtual ~ChartCellHeaderDelegate() = default;
    virtual void shouldSelectDateFor(const platform::IndexPath& indexPath) = 0;
};

// How a newly chosen year range reaches a chart cell: the texts of its first and last year.
class ChartCellHeaderProtocol
{
public:
    virtual ~ChartCellHeaderProtocol() = default;
    virtual void didSelectDateRange(const QString& min, const QString& max) = 0;
};

// The strip on top of a chart tile: the chart's title, the data set it was computed from and, for
// charts over closings, the button with the chart's years that opens the year-range picker.
class ChartCellHeader : public platform::View
{
    Q_OBJECT

public:
    // Takes its fixed frame and builds its content.
    ChartCellHeader();

    QPointer<platform::Label> titleLabel;
    QPointer<platform::Label> listingTypeLabel;
    QPointer<platform::Button> timeRangeButton;
    std::optional<QFont> dateFont;
    std::optional<QFont> titleFont;
    std::optional<QFont> typeFont;
    // Not owned.
    platform::DelegateRef<ChartCellHeaderDelegate> delegate;
    std::optional<platform::IndexPath> indexPath;

    void timeRangeButtonTapped();
    void clear();
    // Years of two or four digits; four-digit ones keep their last two ("2015", "2018" read '15  — '18).
    void setDateRange(const QString& fromYear, const QString& toYear);
    // The range a chart of periods shows, from the keys of its first and last period drawn ("2023",
    // "2024 - Q3"): the years under the bars and the years in the header agree, where the range chosen
    // reaches a year the answer holds no period of. Keys without a year leave the range as it is.
    void setDateRangeOfPeriods(const QString& firstKey, const QString& lastKey);
    void setUpForChartModel(const std::shared_ptr<ChartBaseModel>& model, const platform::IndexPath& indexPath);

    // The two-digit year of a range date, in the offset the date was written with, so that a chosen
    // year reads back as that year in every time zone.
    static QString twoDigitYear(const QDateTime& date);

protected:
    void layoutSubviews() override;

private:
    void loadViewFromNib();
};

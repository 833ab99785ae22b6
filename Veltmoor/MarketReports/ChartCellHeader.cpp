/*
 * Fills and lays out the strip above a chart. The constructor builds the labels and the button
 * once, and setUpForChartModel then refills them for each model and index path. That call also
 * decides whether the button shows, which both layoutSubviews and setDateRangeOfPeriods read back,
 * so the periods' years can be applied only after it. A tap goes to the delegate with the index
 * path stored last.
 */
#include "Veltmoor/MarketReports/ChartCellHeader.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <QRegularExpression>

ChartCellHeader::ChartCellHeader()
    : platform::View(UIConstants::Charts::Cell::Header::Frame.value())
    , dateFont(UIConstants::Charts::Cell::Font::Date())
    , titleFont(UIConstants::Charts::Cell::Header::Font::Title())
    , typeFont(UIConstants::Charts::Cell::Header::Font::ChartType())
{
    loadViewFromNib();
}

void ChartCellHeader::loadViewFromNib()
{
    titleLabel = new platform::Label(this);
    listingTypeLabel = new platform::Label(this);
    timeRangeButton = new platform::Button(platform::Button::Type::custom, this);
    // Stays hidden until setUpForChartModel meets a chart over closings.
    timeRangeButton->setHidden(true);
    timeRangeButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control*) { timeRangeButtonTapped(); });
    if (dateFont) {
        timeRangeButton->setTitleFont(*dateFont);
        timeRangeButton->setTitleColor(Qt::white);
    }
    if (titleFont)
        titleLabel->setFont(*titleFont);
    if (typeFont)
        listingTypeLabel->setFont(*typeFont);
    setNeedsLayout();
}

void ChartCellHeader::layoutSubviews()
{
    const QRectF area = bounds().adjusted(
        UIConstants::Charts::Cell::Header::HorizontalInset, 4, -UIConstants::Charts::Cell::Header::HorizontalInset, -4);
    // A hidden button gives its width to the labels. A shown one takes a third of the area but at
    // most 90: 80 of 240, 90 of 300.
    const double buttonWidth = timeRangeButton->isHiddenView() ? 0 : std::min(90.0, area.width() / 3);
    titleLabel->setFrame(QRectF(area.left(), area.top(), area.width() - buttonWidth, area.height() * 0.55));
    listingTypeLabel->setFrame(
        QRectF(area.left(), area.top() + area.height() * 0.55, area.width() - buttonWidth, area.height() * 0.45));
    timeRangeButton->setFrame(QRectF(area.right() - buttonWidth, area.top(), buttonWidth, area.height()));
}

void ChartCellHeader::timeRangeButtonTapped()
{
    // Before the first setUpForChartModel there is no index path to report, so a tap does nothing.
    if (delegate && indexPath)
        delegate->shouldSelectDateFor(*indexPath);
}

// Empties the texts only; colours, button visibility and index path stay until the next
// setUpForChartModel.
void ChartCellHeader::clear()
{
    timeRangeButton->setTitle(QString());
    listingTypeLabel->setText(QString());
    titleLabel->setText(QString());
}

void ChartCellHeader::setDateRange(const QString& fromYear, const QString& toYear)
{
    QString first = fromYear;
    QString last = toYear;
    // One long year is enough to cut both; right(2) leaves a two-digit year as it is, so "2015"
    // and "18" give 15 and 18. Equal years are then written once, as '15.
    if (first.size() > 2 || last.size() > 2) {
        first = first.right(2);
        last = last.right(2);
    }
    const QString title = first == last ? u'\'' + first : u'\'' + first + QStringLiteral("  \u2014 '") + last;
    timeRangeButton->setTitle(title);
}

void ChartCellHeader::setDateRangeOfPeriods(const QString& firstKey, const QString& lastKey)
{
    // The word boundary demands that the year stand alone: "2024 - Q3" gives 2024, while "20245"
    // and "2024Q3" give no match.
    static const QRegularExpression leadingYear(QStringLiteral("^\\s*(\\d{4})\\b"));
    const QRegularExpressionMatch first = leadingYear.match(firstKey);
    const QRegularExpressionMatch last = leadingYear.match(lastKey);
    if (!first.hasMatch() || !last.hasMatch() || timeRangeButton->isHiddenView())
        return;
    setDateRange(first.captured(1), last.captured(1));
}

QString ChartCellHeader::twoDigitYear(const QDateTime& date)
{
    // The date's own year in its own offset, written with Western digits whatever the device's locale.
    const int year = date.date().year();
    // The second remainder keeps the result within 0 to 99 for negative years too: -1 becomes 99.
    // The zero fill turns 2007 into "07".
    return QStringLiteral("%1").arg(((year % 100) + 100) % 100, 2, 10, QLatin1Char('0'));
}

void ChartCellHeader::setUpForChartModel(const std::shared_ptr<ChartBaseModel>& model, const platform::IndexPath& path)
{
    // Stored before the model is checked, so a tap reports the new position even when there is no
    // model.
    indexPath = path;
    if (!model)
        return;
    listingTypeLabel->setText(model->chartListingTypeDescription());
    const std::shared_ptr<ChartSelectionElement> element = model->chartSelectionElement();
    if (model->chartSelection && element) {
        // Upper-cased first so that "sqft" is replaced in whatever letter case it comes.
        QString title = element->label.toUpper();
        title.replace(QStringLiteral("SQFT"), QStringLiteral("FT\u00B2"));
        titleLabel->setText(title);
        titleLabel->setAccessibilityIdentifier(
            (QStringList { element->label, element->chart, element->field, element->searchIndex, element->category }
                    .join(u'_')
                + QStringLiteral(": HEADER TITLE LABEL"))
                .toUpper());
        setDateRange(twoDigitYear(model->chartSelection->dateStart), twoDigitYear(model->chartSelection->dateEnd));
    } else {
        timeRangeButton->setTitle(QString());
    }
    // Compares search indexes rather than data sets, so closings of townhouses count as well: both
    // have the index "historicals".
    const bool closings
        = element && element->searchIndex == ChartListingType(ChartListingType::historicalListing).searchIndex();
    const QColor background = closings ? Constants::Colors::zeusColor() : QColor(Qt::transparent);
    const QColor text = closings ? QColor(Qt::white) : QColor(Qt::black);
    timeRangeButton->setHidden(!closings);
    setBackgroundColor(background);
    titleLabel->setTextColor(text);
    listingTypeLabel->setTextColor(text);
    titleLabel->setAdjustsFontSizeToFitWidth(true);
    listingTypeLabel->setAdjustsFontSizeToFitWidth(true);
    // The button may have appeared or gone, which changes the width left for the labels.
    setNeedsLayout();
}

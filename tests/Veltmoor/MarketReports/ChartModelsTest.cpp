// The chart models over the answers of each shape: what they read and leave out, the chart data, colours,
// centre figures, windows and labels they build, their legends, and the page of records behind a piece.
#include "ChartTestSupport.h"

#include "Veltmoor/Constants/UIConstantsCharts.h"
#include "Veltmoor/MarketReports/BarChartModel.h"
#include "Veltmoor/MarketReports/BetaChartModel.h"
#include "Veltmoor/MarketReports/ChartDetailList.h"
#include "Veltmoor/MarketReports/MedianChartModel.h"
#include "Veltmoor/MarketReports/MultipleBarChartModel.h"
#include "Veltmoor/MarketReports/PieChartModel.h"
#include "Veltmoor/MarketReports/PremiumChartModel.h"
#include "Veltmoor/MarketReports/StackedBarChartModel.h"
#include "Veltmoor/MarketReports/TrendsChartModel.h"
#include "Veltmoor/Views/Label/DotLabelView.h"
#include "Veltmoor/Views/Label/MultiLineLabelView.h"
#include "platform/ui/Label.h"

#include <QJsonArray>
#include <QPointer>
#include <QTimeZone>

using namespace charttest;
using platform::charts::ChartData;

namespace {

// Tail of the line a model reports when its answer has the wrong shape. The tests put the
// initialiser's name straight in front of it, so the leading space belongs to the text.
const QString kNotAnArray = QStringLiteral(" error: expected parameter is not an array.");

// Y values of one data set in entry order, so a single comparison checks the number of entries,
// their order and their figures. The data set must exist, since at() does not allow an index past
// the end. A chart of an empty answer still passes here, because the models give it one data set
// without entries.
QList<double> ys(const ChartData& data, int set = 0)
{
    QList<double> values;
    for (const auto& entry : data.dataSets.at(set).entries)
        values.append(entry.y);
    return values;
}

// The positions along the axis, read like ys(). The charts below number their entries from 0, and
// legends refer to the same numbers through dataSetIndex.
QList<double> xs(const ChartData& data, int set = 0)
{
    QList<double> values;
    for (const auto& entry : data.dataSets.at(set).entries)
        values.append(entry.x);
    return values;
}

// A template because a QList of one view class does not convert to a QList of another, even when
// the classes are related. The list only borrows the views: their texts are copied out, so the
// result stays usable after the model replaces its legend.
template<typename View>
QStringList texts(const QList<View*>& views)
{
    QStringList all;
    for (View* view : views)
        all.append(view->label()->text());
    return all;
}

// Compared with a model's own colour list, this shows that the legend dots follow the same order
// as the slices or bars they explain.
QList<QColor> dots(const QList<DotLabelView*>& views)
{
    QList<QColor> colors;
    for (DotLabelView* view : views)
        colors.append(view->dot()->backgroundColor());
    return colors;
}

// A stacked answer of `count` periods, keyed by `key(i)`, whose totals are 10 × (i + 1).
QJsonArray periods(int count, const std::function<QString(int)>& key)
{
    QJsonArray answer;
    for (int i = 0; i < count; ++i) {
        // Each pair holds the lower and upper bound of a segment. Period 3 has co-op 0 to 3, condo
        // 3 to 5 and townhouse 5 to 6, so its segments are 3, 2 and 1. Its total is 40,
        // deliberately not the sum of 6, which lets a test tell whether a figure came from the
        // totals or from the segments.
        answer.append(QJsonObject { { "key", key(i) }, { "date", "d" }, { "value", 10 * (i + 1) },
            { "values", QJsonObject { { "Co-Op", QJsonArray { 0, i } }, { "Condo", QJsonArray { i, i + 2 } },
                             { "Townhouse", QJsonArray { i + 2, i + 3 } } } },
            { "detail_query", QJsonObject { { "index", "historicals" } } }, { "formats", QJsonArray { "count" } } });
    }
    return answer;
}

// ---- Pies ----

TEST(PieChartModel, ABinaryAnswerGivesTwoSlicesTwoDataObjectsAndTheFeatureLegend)
{
    // The template supplies what the answer does not hold: the button gives the name in the
    // legend, and the search index and category give the centre title.
    auto pie = withTemplate(std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_binary.json")),
        QJsonObject { { "button", "Has Doorman" }, { "search_index", "listings" }, { "category", "listings" } });
    ASSERT_EQ(pie->values.size(), 2);
    // A boolean bucket fills key and leaves keyName unset, while a named bucket is read through
    // keyName. Code that handles both sorts of pie has to look at the right one of the two.
    EXPECT_TRUE(pie->values.at(0).key);
    EXPECT_FALSE(pie->values.at(0).keyName);
    EXPECT_FALSE(pie->values.at(1).key);
    EXPECT_EQ(pie->valueSum, 100);
    EXPECT_FALSE(ChartBaseModel::isEmpty(pie));

    // Both objects must carry both entries although each shows one slice. The angle of a slice
    // depends on the sum of its data set, so without the hidden entry the visible one would fill
    // the whole circle.
    const auto data = pie->generateDataModelsForBinaryPie();
    ASSERT_EQ(data.size(), 2);
    EXPECT_EQ(pie->dataModels, data);
    for (const auto& each : data) {
        EXPECT_EQ(ys(*each), (QList<double> { 30, 70 })) << "raw counts, not shares";
        EXPECT_EQ(xs(*each), (QList<double> { 0, 1 }));
        EXPECT_EQ(each->valueTextColor, QColor(Qt::white));
        EXPECT_EQ(each->dataSets.at(0).label, "texttextt");
    }
    // Each object paints one slice; only the second writes its values.
    EXPECT_EQ(data.at(0)->dataSets.at(0).colors, (QList<QColor> { Qt::transparent, pie->binaryColors.at(1) }));
    // The order is crossed: the second object paints slice 0 and the first paints slice 1. Each
    // slice still takes the binary colour of its own index, which is what keeps it in step with
    // the legend dots.
    EXPECT_EQ(data.at(1)->dataSets.at(0).colors, (QList<QColor> { pie->binaryColors.at(0), Qt::transparent }));
    EXPECT_FALSE(data.at(0)->dataSets.at(0).drawValuesEnabled);
    EXPECT_TRUE(data.at(1)->dataSets.at(0).drawValuesEnabled);
    EXPECT_EQ(data.at(0)->valueFormatter, data.at(1)->valueFormatter);
    EXPECT_EQ(data.at(1)->valueFormatter->stringForValue(30), "30%");

    const auto legend = pie->configureLegendViewsForBinaryPie();
    EXPECT_EQ(texts(legend), (QStringList { "HAS DOORMAN", "DOES NOT HAVE DOORMAN" }));
    EXPECT_EQ(dots(legend), pie->binaryColors);
    EXPECT_EQ(legend.at(1)->dataSetIndex, 1);
    // The same view pointers, not equal copies: configuring stores the views in the model, and
    // legendViews() hands back the stored ones.
    EXPECT_EQ(pie->legendViews(), legend);
    EXPECT_EQ(pie->centerValues().title, "LISTINGS");
}

TEST(PieChartModel, BinaryLegendTextsByCatalogueName)
{
    struct Case
    {
        // An unset name means the model gets no chart selection at all, which is a different case
        // from a template with an empty name.
        std::optional<const char*> name;
        QStringList expected;
    };
    // The false text depends on how the name begins. "Has Doorman" becomes "DOES NOT HAVE
    // DOORMAN", "In Historic District" gets "NOT" in front, and the other names get "NO". The unit
    // name also loses its " - Unit" part in both texts.
    const Case cases[] {
        { "Has Doorman", { "HAS DOORMAN", "DOES NOT HAVE DOORMAN" } },
        { "In Historic District", { "IN HISTORIC DISTRICT", "NOT IN HISTORIC DISTRICT" } },
        // Binary legends are never shortened.
        { "Townhouse - Unit 20ft", { "TOWNHOUSE 20FT", "NO TOWNHOUSE 20FT" } },
        // Without a template there is no name: the false slice reads the bare "NO".
        { std::nullopt, { "", "NO " } },
    };
    for (const Case& c : cases) {
        auto pie = std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_binary.json"));
        if (c.name)
            pie->chartSelection = ChartSelection(element(QJsonObject { { "button", *c.name } }));
        EXPECT_EQ(pie->legendTexts(false), c.expected) << c.name.value_or("(no template)");
    }
}

TEST(PieChartModel, AMultipleAnswerGivesWholePercentSharesShortLegendsAndCyclingColours)
{
    auto pie = std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_multiple.json"));
    ASSERT_EQ(pie->values.size(), 6);
    EXPECT_EQ(pie->values.at(2).keyName, "Townhouse - Building");
    EXPECT_EQ(pie->valueSum, 100);
    EXPECT_EQ(pie->averageTimeOnMarket, 45);
    const auto data = pie->generateDataModelForMultiplePie();
    // The fixture's counts add up to 100, so shares and counts look alike here. The next test uses
    // sums where they differ.
    EXPECT_EQ(ys(*data), (QList<double> { 40, 30, 14, 8, 5, 3 }));
    EXPECT_EQ(data->dataSets.at(0).label, "blablabla?");
    EXPECT_EQ(pie->dataModels, QList<std::shared_ptr<ChartData>> { data });
    const auto legend = pie->configureLegendViewsForMultiplePie();
    // The third name, "Townhouse - Building", is cut to "TWNHS" here, whereas the binary legend
    // above spells the word out. A change to the short names must leave the binary texts as they
    // are.
    EXPECT_EQ(texts(legend), (QStringList { "CONDO", "CO-OP", "TWNHS", "1000-2000'", "CONDOP", "RENTAL" }));
    // Six slices on five colours: the sixth takes the first again, in the pie and in the legend.
    ASSERT_EQ(pie->colors.size(), 5);
    EXPECT_EQ(dots(legend).at(5), pie->colors.at(0));
    EXPECT_EQ(data->dataSets.at(0).color(5), pie->colors.at(0));
    // A rebuilt legend replaces the stored one.
    const QPointer<DotLabelView> first = legend.at(0);
    // This call destroys the views of the first legend, so the raw pointers in `legend` must not
    // be used after it. The QPointer turns null when its view is deleted, and a plain pointer
    // could not show that.
    const auto again = pie->configureLegendViewsForMultiplePie();
    // By now `first` holds null, so this checks that the new legend really has a view. Comparing
    // with the old address would prove little, as a new view may be given the same memory.
    EXPECT_NE(again.at(0), first.data());
    EXPECT_TRUE(first.isNull()) << "legend views no cell took are let go";
}

TEST(PieChartModel, SharesRoundHalvesAwayAndSmallSlicesGoUnlabelled)
{
    // Takes an answer as JSON text and returns the rounded shares. The model lives on the stack of
    // the lambda, and the values are copied out before it goes.
    auto shares = [](const char* answer) {
        PieChartModel pie(ChartKind::breakdown, json(answer));
        return ys(*pie.generateDataModelForMultiplePie());
    };
    // 1 of 8 is 12.5 and 7 of 8 is 87.5. Both halves go up, so the shares add up to 101: code that
    // reads them must not count on a sum of exactly 100.
    EXPECT_EQ(shares(R"([{"key": "a", "value": 1, "detail_query": {}}, {"key": "b", "value": 7, "detail_query": {}}])"),
        (QList<double> { 13, 88 }));
    // The model is a temporary that is gone after this statement. The shared pointer keeps the
    // chart data, and the formatter used below, alive without it.
    const auto data = PieChartModel(ChartKind::breakdown,
        json(R"([{"key": "a", "value": 1, "detail_query": {}}, {"key": "b", "value": 2, "detail_query": {}},
                 {"key": "c", "value": 97, "detail_query": {}}])"))
                          .generateDataModelForMultiplePie();
    QStringList labels;
    for (double share : ys(*data))
        labels.append(data->valueFormatter->stringForValue(share));
    // The counts add up to 100, so the shares are 1, 2 and 97. A share of exactly 1 gets an empty
    // label and 2 is written out.
    EXPECT_EQ(labels, (QStringList { "", "2%", "97%" }));
    // Just above 1 the label appears. One decimal is kept and a zero decimal is dropped, so 1.01
    // reads "1%" while 12.34 reads "12.3%".
    EXPECT_EQ(PiePercentFormatter().string(1.01), "1%");
    EXPECT_EQ(PiePercentFormatter().string(12.34), "12.3%");
    // A pie of nothing has no shares: no entries rather than undefined ones.
    PieChartModel zero(ChartKind::breakdown, json(R"([{"key": "a", "value": 0, "detail_query": {}}])"));
    EXPECT_TRUE(zero.generateDataModelForMultiplePie()->dataSets.at(0).entries.isEmpty());
    EXPECT_TRUE(PieChartModel(ChartKind::breakdown, QJsonArray()).generateDataModelsForBinaryPie().isEmpty());
}

TEST(PieChartModel, DamagedBucketsAreLeftOutAndReported)
{
    // Must stand before the pie, because buckets are read, and their problems reported, while the
    // model is being constructed.
    DebugLines lines;
    auto pie = withTemplate(std::make_shared<PieChartModel>(ChartKind::breakdown, fixture("pie_damaged.json")),
        QJsonObject { { "button", "Garage" } });
    ASSERT_EQ(pie->values.size(), 3);
    EXPECT_EQ(lines.count("Problem reading chart"), 2);
    // A bucket without a key is kept as the false slice; a key true is the true slice; a number is no key.
    EXPECT_FALSE(pie->values.at(0).key);
    EXPECT_TRUE(pie->values.at(1).key);
    EXPECT_FALSE(pie->values.at(2).keyName);
    // One text for each bucket kept, in the order of the answer. Two false buckets therefore give
    // "NO GARAGE" twice; they are not merged into one slice.
    EXPECT_EQ(pie->legendTexts(true), (QStringList { "NO GARAGE", "GARAGE", "NO GARAGE" }));
    // The figure of a rejected bucket still counts; the last one wins.
    EXPECT_EQ(pie->averageTimeOnMarket, 30);

    // A collector of its own, so the count below covers these answers alone: an object, null, a
    // number and a string each report once, which makes 4.
    DebugLines shape;
    for (const QJsonValue& answer : { QJsonValue(QJsonObject()), QJsonValue(), QJsonValue(3), QJsonValue("x") }) {
        const auto empty = std::make_shared<PieChartModel>(ChartKind::breakdown, answer);
        EXPECT_TRUE(empty->values.isEmpty());
        EXPECT_EQ(empty->valueSum, 0);
        EXPECT_TRUE(ChartBaseModel::isEmpty(empty));
    }
    EXPECT_EQ(shape.count("init(kind:rawData:)" + kNotAnArray), 4);
}

TEST(PieChartModel, CentreFigures)
{
    struct Case
    {
        const char* name;
        QJsonObject keys;
        const char* answer;
        qint64 count;
        QString countString;
        QString title;
        bool formatter;
    };
    // 1,250,000 and 750,000 add up to 2,000,000, shown as "$2M". This is the one case here that
    // also hands a formatter to the centre.
    const char* volume = R"([{"key": "Condo", "value": 1250000, "detail_query": {}}, {"key": "Co-Op", "value": 750000, "detail_query": {}}])";
    // Shared by two cases to show that the template picks the figure. With the field
    // days_on_market the centre shows the 45 carried by the first bucket; without it, the sum 1234
    // + 1 = 1235.
    const char* dom = R"([{"key": "a", "value": 1234, "detail_query": {}, "average_time_on_market": 45}, {"key": "b", "value": 1, "detail_query": {}}])";
    // In the case without buckets, the value 1.5 is not a whole number, so its bucket is left out.
    // The 45 beside it does not reach the centre: with no values left the pie falls back to a
    // count of 0 and the plain "LISTINGS" title, although the template asks for days on market.
    const Case cases[] {
        { "sales volume", { { "chart", "VolumePie" }, { "search_index", "historicals" }, { "category", "historicals" } }, volume,
            2000000, "$2M", "CLOSED SALES VOLUME", true },
        { "days on market", { { "field", "days_on_market" } }, dom, 45, "45", "MEDIAN DOM", false },
        { "days on market without buckets", { { "field", "days_on_market" } },
            R"([{"key": "a", "value": 1.5, "detail_query": {}, "average_time_on_market": 45}])", 0, "0", "LISTINGS", false },
        { "a count", { { "search_index", "listings" }, { "category", "houses" } }, dom, 1235, "1,235", "TOWNHOUSE LISTINGS", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto pie = withTemplate(std::make_shared<PieChartModel>(ChartKind::breakdown, json(c.answer)), c.keys);
        const auto center = pie->centerValues();
        EXPECT_EQ(center.count, c.count);
        EXPECT_EQ(center.countString, c.countString);
        EXPECT_EQ(center.title, c.title);
        EXPECT_EQ(center.formatter != nullptr, c.formatter);
    }
}

// ---- Median ----

TEST(MedianChartModel, FiguresByKeyAndEmptyOnlyWhenBothAreMissing)
{
    const MedianChartModel model(fixture("median.json"));
    EXPECT_EQ(model.kind(), ChartKind::median);
    EXPECT_EQ(model.values.value("filtered"), 1250000.0);
    EXPECT_EQ(model.values.value("all"), 980000.5);
    struct Case
    {
        const char* answer;
        bool empty;
    };
    // A figure of -1 stands for a missing one, and the model is empty when both "filtered" and
    // "all" hold it. A key that is absent, spelled "All" or given the text "-1" leaves its figure
    // unset, and unset is not -1, so the model is not empty. When a key comes twice the later one
    // counts: 3 and then -1 gives -1.
    const Case cases[] {
        { R"([{"key": "filtered", "value": -1}, {"key": "all", "value": -1}])", true },
        { R"([{"key": "filtered", "value": -1}, {"key": "all", "value": 5}])", false },
        { R"([{"key": "all", "value": -1}])", false },
        { R"([{"key": "filtered", "value": -1}, {"key": "All", "value": -1}])", false },
        { R"([{"key": "filtered", "value": -1}, {"key": "all", "value": 3}, {"key": "all", "value": -1}])", true },
        { R"([{"key": "filtered", "value": -1}, {"key": "all", "value": "-1"}])", false },
        { R"({"all": -1})", false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(MedianChartModel(json(c.answer)).isEmpty(), c.empty) << c.answer;
    // Worked out once: the figures changing later do not change the answer, a write does.
    MedianChartModel kept(json(R"([{"key": "filtered", "value": -1}, {"key": "all", "value": -1}])"));
    // This first call fixes the answer. Without it the insert below would come first, and the
    // check after it would work out false from the new figure.
    EXPECT_TRUE(kept.isEmpty());
    kept.values.insert("all", 3);
    EXPECT_TRUE(kept.isEmpty());
    kept.setIsEmpty(false);
    EXPECT_FALSE(kept.isEmpty());
}

// ---- Stacked bars ----

TEST(StackedBarChartModel, ReadsSegmentsAsDifferencesAndSkipsIncompletePeriods)
{
    const StackedBarChartModel model(fixture("stacked_yearly.json"));
    EXPECT_EQ(model.kind(), ChartKind::trends);
    ASSERT_EQ(model.values.size(), 3) << "the period with no co-op figures is left out";
    EXPECT_EQ(model.values.at(0).coopValue, 5);
    EXPECT_EQ(model.values.at(0).condoValue, 7);
    EXPECT_EQ(model.values.at(0).townHouseValue, 3);
    EXPECT_EQ(model.values.at(1).coopValue, 5) << "the co-op figure is the last alone";
    EXPECT_EQ(model.values.at(1).totalValue, 250);
    EXPECT_TRUE(model.isDollarValues) << "one dollar period makes a dollar chart";
    EXPECT_FALSE(model.isQuarterly);

    // A second model, not const, because building the chart data also writes leftAxisMaximum and
    // dataModel into the model.
    StackedBarChartModel built(fixture("stacked_yearly.json"));
    const auto [data, maximum] = built.generateDataModelForStackedBar();
    // 300 is 1.2 × 250, the largest total with a fifth added as room above the bar.
    EXPECT_EQ(maximum, 300);
    EXPECT_EQ(built.leftAxisMaximum, 300);
    EXPECT_EQ(built.dataModel, data);
    // The order is co-op, condo, townhouse. Colours are matched to the parts of a stacked bar by
    // position, so this order and the colour sequence have to change together.
    EXPECT_EQ(data->dataSets.at(0).entries.at(0).yValues, (QList<double> { 5, 7, 3 }));
    EXPECT_EQ(data->dataSets.at(0).colors, UIConstants::Charts::StackedBar::Colors::Sequence());
    EXPECT_EQ(data->valueFormatter->stringForValue(1500000), "$1.5M");

    // One element that is not an object spoils the whole answer.
    QJsonArray spoiled = fixture("stacked_yearly.json").toArray();
    spoiled.append("x");
    EXPECT_TRUE(StackedBarChartModel(spoiled).values.isEmpty());
    // Braces are needed: with parentheses the compiler would take this line for the declaration of
    // a function. The answer is an object instead of a list, and the model still builds chart data
    // with one empty data set and a maximum of 0.
    StackedBarChartModel nothing { QJsonValue(QJsonObject()) };
    const auto [empty, zero] = nothing.generateDataModelForStackedBar();
    EXPECT_TRUE(empty->dataSets.at(0).entries.isEmpty());
    EXPECT_EQ(zero, 0);
    EXPECT_EQ(empty->valueFont, UIConstants::Charts::StackedBar::Font::Value(1)) << "no values size as one";
    EXPECT_TRUE(nothing.configureLegendViewsForStackedBar().isEmpty());
}

TEST(StackedBarChartModel, TheLatestTwelvePeriodsAreDrawnWithTheirLabels)
{
    StackedBarChartModel thirteen(periods(13, [](int i) { return QString::number(2000 + i); }));
    const auto [data, maximum] = thirteen.generateDataModelForStackedBar();
    ASSERT_EQ(data->dataSets.at(0).entries.size(), 12);
    // Two numberings meet here. x counts the drawn bars from 0, while the entry's data holds, as
    // text, the index of the period in the whole list. Of 13 periods the first is dropped, so x 0
    // carries "1" and x 11 carries "12". Use the data, not x, to get back to the period in values.
    EXPECT_EQ(data->dataSets.at(0).entries.first().x, 0);
    EXPECT_EQ(data->dataSets.at(0).entries.first().data, QVariant("1"));
    EXPECT_EQ(data->dataSets.at(0).entries.last().data, QVariant("12"));
    // The last period has the largest total, 10 × 13 = 130, and the axis ends a fifth above it.
    EXPECT_EQ(maximum, 1.2 * 130);

    StackedBarChartModel twenty(periods(20, [](int i) { return QString::number(2000 + i); }));
    const auto yearly = twenty.configureLegendViewsForStackedBar();
    ASSERT_EQ(yearly.size(), 12);
    // Of 20 periods the first 20 - 12 = 8 are dropped, so the labels start at the key "2008",
    // shortened to "08", and end at "2019".
    EXPECT_EQ(yearly.first()->label()->text(), "08");
    EXPECT_EQ(yearly.last()->label()->text(), "19");
    EXPECT_EQ(twenty.generateDataModelForStackedBar().first->valueFont,
        UIConstants::Charts::StackedBar::Font::Value(20)) << "sized for all the periods, not the drawn ones";

    // Four quarters to a year from 2010: period 0 is "2010 - Q1", period 4 is "2011 - Q1" and
    // period 13 is "2013 - Q2".
    StackedBarChartModel quarters(periods(14, [](int i) { return QStringLiteral("20%1 - Q%2").arg(10 + i / 4).arg(i % 4 + 1); }));
    EXPECT_TRUE(quarters.isQuarterly);
    const auto labels = quarters.periodLabels();
    ASSERT_EQ(labels.size(), 3);
    // The index counts from the start of the whole list, not of the drawn window. Periods 2 to 13
    // are drawn, and the years that begin among them do so at 4, 8 and 12; 2010 began at 0,
    // outside the window, and has no label. The text is what stands before the hyphen in the key,
    // hence the space at its end.
    EXPECT_EQ(labels.at(0), (std::pair<qsizetype, QString>(4, "2011 ")));
    EXPECT_EQ(labels.at(2).first, 12);

    struct Case
    {
        const char* firstKey;
        bool quarterly;
    };
    // The second period is keyed "2019 - Q2" in each case, yet the result follows the first key
    // alone. The hyphen and the capital Q both matter.
    for (const Case& c : { Case { "2019 - Q1", true }, Case { "2019 Q1", false }, Case { "2019 - q1", false } }) {
        QJsonArray answer = periods(2, [](int) { return QStringLiteral("2019 - Q2"); });
        // toObject() gives a copy, so the changed period has to be written back into the array
        // below to take effect.
        QJsonObject first = answer.at(0).toObject();
        first.insert("key", c.firstKey);
        answer[0] = first;
        EXPECT_EQ(StackedBarChartModel(answer).isQuarterly, c.quarterly) << c.firstKey;
    }
    // A first period that is left out decides nothing.
    QJsonArray noQuery = periods(3, [](int) { return QStringLiteral("2019 - Q2"); });
    QJsonObject first = noQuery.at(0).toObject();
    first.remove("detail_query");
    noQuery[0] = first;
    const StackedBarChartModel skipped(noQuery);
    EXPECT_EQ(skipped.values.size(), 2);
    // Both periods that were kept are keyed "2019 - Q2", and still the flag stays false: it is
    // tied to the first element of the answer, not to the first one kept.
    EXPECT_FALSE(skipped.isQuarterly);
}

TEST(StackedBarChartModel, TheSampleAnswerTheAppCarriesReads)
{
    const auto sample = StackedBarChartModel::initFromAutoResponse();
    // Stops the test if no model came back, since the next line reads through the pointer.
    ASSERT_TRUE(sample);
    EXPECT_FALSE(sample->values.isEmpty());
}

// ---- Trends ----

TEST(TrendsChartModel, PlainPeriodsTakeTheirDayAndUnreadableDatesAreLeftOut)
{
    DebugLines lines;
    const TrendsChartModel model(fixture("trends_plain.json"));
    EXPECT_EQ(model.kind(), ChartKind::trends);
    ASSERT_EQ(model.values.size(), 2);
    // A plain date means midnight in the local zone. The expected value is built in local time
    // too, so the test does not depend on the zone of the machine it runs on.
    EXPECT_EQ(model.values.at(0).date, QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(model.values.at(1).value, 1150000.5);
    EXPECT_TRUE(model.values.at(1).formats.isEmpty());
    EXPECT_FALSE(model.hasIndividualMinMaxValues);
    EXPECT_TRUE(lines.contains("Skipping a trends period with an unreadable date: March 2020"));
    EXPECT_TRUE(TrendsChartModel(QJsonValue(QJsonObject())).values.isEmpty());
    EXPECT_TRUE(lines.contains("init(rawData:)" + kNotAnArray));
}

TEST(TrendsChartModel, RangedPeriodsReadTheirRangesAsGiven)
{
    const TrendsChartModel model(fixture("trends_ranged.json"));
    ASSERT_EQ(model.values.size(), 2) << "negative figures, a null split and an unreadable ranged date are left out";
    const TrendsChartModelValue& first = model.values.at(0);
    EXPECT_EQ(first.firstValueMinValue, 1200);
    EXPECT_EQ(first.firstValueMaxValue, 1800);
    EXPECT_EQ(first.thirdValueMinValue, 3);
    EXPECT_EQ(first.thirdValueMaxValue, 3);
    EXPECT_EQ(first.formats, (QStringList { "dollar", "count" }));
    // Unlike a plain period, a ranged one keeps a time of day in UTC, so its local date can differ
    // from its UTC date.
    EXPECT_EQ(first.date, QDateTime(QDate(2019, 1, 1), QTime(5, 0), QTimeZone::utc()));
    // The range runs from 5 down to 2 and is kept that way. Code that draws it cannot take for
    // granted that the minimum is the smaller number.
    EXPECT_EQ(model.values.at(1).firstValueMinValue, 5);
    EXPECT_EQ(model.values.at(1).firstValueMaxValue, 2);
    EXPECT_EQ(model.values.at(1).formats, (QStringList { "dollar", "dollar" }));
    EXPECT_TRUE(model.hasIndividualMinMaxValues);

    // The last period read decides the shape.
    QJsonArray mixed = fixture("trends_ranged.json").toArray();
    mixed.append(fixture("trends_plain.json").toArray().at(0));
    // The ranged periods are still in the list, but the plain one added at the end sets the flag
    // for the whole model.
    EXPECT_FALSE(TrendsChartModel(mixed).hasIndividualMinMaxValues);
}

// ---- Premiums ----

TEST(PremiumChartModel, MetricsInTheirOrderWithFirstAndLastBuckets)
{
    auto market = withTemplate(std::make_shared<PremiumChartModel>(fixture("premium_market.json")),
        QJsonObject { { "button", "Doorman - Premium" } });
    EXPECT_EQ(market->kind(), ChartKind::premium);
    ASSERT_EQ(market->values.size(), 2) << "the width metric and a fractional figure are left out";
    EXPECT_EQ(market->values.at(0).key, "price");
    EXPECT_EQ(market->values.at(0).firstValue, 100);
    EXPECT_EQ(market->values.at(0).secondValue, 200);
    EXPECT_EQ(market->values.at(0).formats, (QStringList { "dollar", "count" }));
    EXPECT_EQ(market->values.at(1).key, "price_per_br");
    EXPECT_EQ(market->values.at(1).formats, (QStringList { "dollar", "dollar" }));
    EXPECT_TRUE(market->values.at(0).firstTitle.isEmpty());
    EXPECT_TRUE(market->hasNonzeroValues());

    const auto data = market->generateDataModelsForPremiumChart();
    ASSERT_EQ(data.size(), 2);
    // The first bucket, 100, is the side without the feature and the last, 200, the side with it.
    // The market model swaps them so that the bars match the legend order, "DOORMAN" before "NO
    // DOORMAN".
    EXPECT_EQ(ys(*data.at(0)), (QList<double> { 200, 100 })) << "with the feature first";
    // The premium data is returned to the caller and not stored in the model, unlike the pie's, so
    // a caller has to hold on to it.
    EXPECT_FALSE(market->dataModels);
    EXPECT_EQ(texts(market->configureTopLegendViewsForPremium()), (QStringList { "DOORMAN ", "NO DOORMAN " }));
    // Filled by the configure call in the line above; the two lines cannot change places.
    EXPECT_EQ(dots(*market->topLegendViews()), market->colors);
    EXPECT_EQ(texts(market->configureBottomLegendViewsForPremium()), (QStringList { "PRICE", "$ / BED" }));

    // The listing model needs titles inside the detail queries and drops a metric without them. It
    // does not swap its bars: the first bucket is the listing itself and stays first, in step with
    // "THIS LISTING" in the legend.
    auto listing = std::make_shared<PremiumForListingChartModel>(fixture("premium_listing.json"));
    ASSERT_EQ(listing->values.size(), 1) << "a title beside the detail query does not count";
    EXPECT_EQ(ys(*listing->generateDataModelsForPremiumChart().at(0)), (QList<double> { 100, 200 }));
    EXPECT_EQ(texts(listing->configureTopLegendViewsForPremium()), (QStringList { "THIS LISTING", "SIMILAR LISTINGS" }));
    // The market model reads the same answer with empty titles.
    EXPECT_EQ(PremiumChartModel(fixture("premium_listing.json")).values.size(), 2);
}

TEST(PremiumChartModel, LegendsAndEmptiness)
{
    struct Case
    {
        std::optional<const char*> name;
        QStringList expected;
    };
    // The name is cut at the hyphen, and a space before the hyphen stays in the text. "24 Ft+
    // Width-Premium" leaves exactly "24 Ft+ Width", which has its own pair of texts; the spelling
    // above it differs in capitals and in that space, and gets the general pair. With nothing
    // before the hyphen, or no template, there is no legend.
    const Case cases[] {
        { "Doorman-Premium", { "DOORMAN", "NO DOORMAN" } },
        { "24 ft+ width - Premium", { "24 FT+ WIDTH ", "NO 24 FT+ WIDTH " } },
        { "24 Ft+ Width-Premium", { "OVER 24 FT WIDE", "UNDER 24 FT WIDE" } },
        { "Garden", { "GARDEN", "NO GARDEN" } },
        { "-", {} },
        { std::nullopt, {} },
    };
    for (const Case& c : cases) {
        auto model = std::make_shared<PremiumChartModel>(fixture("premium_market.json"));
        if (c.name)
            model->chartSelection = ChartSelection(element(QJsonObject { { "button", *c.name } }));
        EXPECT_EQ(model->topLegendTexts(), c.expected) << c.name.value_or("(no template)");
        EXPECT_EQ(model->configureTopLegendViewsForPremium().size(), c.expected.size());
    }
    const char* firstOnly = R"({"price": [{"key": "a", "value": 5, "detail_query": {"title": "A"}}, {"key": "b", "value": 0, "detail_query": {"title": "B"}}]})";
    // The two models judge the same figures, 5 and 0, differently: one figure other than zero is
    // enough for the market model but not for the listing model.
    EXPECT_TRUE(PremiumChartModel(json(firstOnly)).hasNonzeroValues());
    EXPECT_FALSE(PremiumForListingChartModel(json(firstOnly)).hasNonzeroValues());
    DebugLines lines;
    const PremiumChartModel array(QJsonArray { 1 });
    EXPECT_TRUE(array.values.isEmpty());
    EXPECT_TRUE(lines.contains("init(rawData:)" + kNotAnArray));
    EXPECT_TRUE(PremiumForListingChartModel().topLegendTexts().isEmpty());
    const PremiumChartModel capitals(json(R"({"PRICE_PER_SQFT": [{"key": "a", "value": 1, "detail_query": {}}]})"));
    // The metric is accepted in capitals, but no label is found for that spelling, so the legend
    // shows the key itself. In lower case a known key is translated, as price_per_br is to "$ /
    // BED" above.
    EXPECT_EQ(capitals.bottomLegendTexts(), QStringList { "PRICE_PER_SQFT" });
}

// ---- Location bars ----

TEST(MultipleBarChartModel, PlacesAreOrderedOnceHighestFirstWithTiesInTheAnswersOrder)
{
    auto model = std::make_shared<MultipleBarChartModel>(ChartKind::location, fixture("location.json"));
    ASSERT_EQ(model->values.size(), 7) << "a place without a count is left out";
    QStringList order;
    for (const auto& value : model->values)
        order.append(value.key);
    EXPECT_EQ(order, (QStringList { "Northgate", "Old Mill", "Harbour Point", "Cedar Flats", "Saltmarsh", "Lantern Row", "Fenwick" }));
    const auto data = model->generateDataModelForMultipleBarChart();
    // Seven places are kept and the first five are drawn. Because the window starts at the top of
    // the ordered list, bar i and values.at(i) are the same place, with no offset as in the
    // stacked chart.
    EXPECT_EQ(ys(*data), (QList<double> { 90, 75, 40, 40, 40 }));
    EXPECT_EQ(xs(*data), (QList<double> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(data->dataSets.at(0).colors, UIConstants::Charts::Colors::Location());
    const auto legend = model->configureLegendViewsForMultipleBar();
    EXPECT_EQ(texts(legend), (QStringList { "NORTHGATE", "OLD MILL", "HARBOUR POINT", "CEDAR FLATS", "SALTMARSH" }));
    EXPECT_EQ(legend.at(3)->dataSetIndex, 3);
    // The cell orders again before drawing: nothing moves, so bar i still opens the place it names.
    model->orderElements();
    EXPECT_EQ(model->values.at(3).key, "Cedar Flats");
    EXPECT_EQ(data->valueFormatter->stringForValue(0.2), "NA");
    // Each call builds a new object. The earlier one is still held here, so its address cannot
    // have been used again and the comparison is sound.
    EXPECT_NE(model->generateDataModelForMultipleBarChart(), data);
}

TEST(MultipleBarChartModel, ManyTiedPlacesKeepTheAnswersOrder)
{
    // Forty places on purpose: common versions of std::sort handle short ranges by insertion,
    // which happens to keep ties in order, so a short list could pass even with a sort that makes
    // no such promise.
    QJsonArray tied;
    for (int i = 0; i < 40; ++i) {
        // Places 0, 3, 6 and so on up to 39 have the value 9, the others 4. The number in the
        // detail query identifies a place after the ordering.
        tied.append(QJsonObject { { "key", QStringLiteral("Place %1").arg(i) }, { "value", i % 3 == 0 ? 9 : 4 },
            { "count", 1 }, { "formats", QJsonArray() }, { "detail_query", QJsonObject { { "place", i } } } });
    }
    MultipleBarChartModel model(ChartKind::location, tied);
    QList<int> order;
    for (const auto& value : model.values)
        order.append(value.detailQuery.value("place").toInt());
    QList<int> expected;
    for (int i = 0; i < 40; i += 3)
        expected.append(i);
    for (int i = 0; i < 40; ++i) {
        if (i % 3 != 0)
            expected.append(i);
    }
    EXPECT_EQ(order, expected);
    model.orderElements();
    // Ordering again must not move anything. The 14 places with value 9 fill positions 0 to 13,
    // then come 1, 2, 4, 5, 7, 8 and 10, so position 20 holds place 10.
    EXPECT_EQ(model.values.at(20).detailQuery.value("place").toInt(), expected.at(20));
}

TEST(MultipleBarChartModel, FormatsOfTheFirstPlaceAndEmptyAnswers)
{
    auto formatted = [](const char* formats) {
        // The bytes behind constData() belong to a temporary that lasts until the end of this
        // statement, so the text has to be parsed within it.
        MultipleBarChartModel model(ChartKind::location,
            json(QStringLiteral(R"([{"key": "a", "value": 1500000, "count": 1, "formats": %1, "detail_query": {}}])")
                     .arg(formats)
                     .toUtf8()
                     .constData()));
        return model.generateDataModelForMultipleBarChart()->valueFormatter->stringForValue(1500000);
    };
    EXPECT_EQ(formatted(R"(["dollar"])"), "$1.5M");
    // An empty list of formats is written as dollars, the same as an explicit "dollar"; "count"
    // gives a plain number with separators.
    EXPECT_EQ(formatted("[]"), "$1.5M");
    EXPECT_EQ(formatted(R"(["count"])"), "1,500,000");
    DebugLines lines;
    MultipleBarChartModel object(ChartKind::location, QJsonObject());
    EXPECT_TRUE(object.values.isEmpty());
    EXPECT_TRUE(lines.contains("init(kind:rawData:)" + kNotAnArray));
    // Even an unusable answer gives one data set, so code that reads dataSets.at(0) keeps working.
    EXPECT_EQ(object.generateDataModelForMultipleBarChart()->dataSets.size(), 1);
    EXPECT_TRUE(object.configureLegendViewsForMultipleBar().isEmpty());
}

// ---- Single bars ----

TEST(BarChartModel, ReadsTheFirstTwelveBucketsWithTheirFormats)
{
    QJsonArray fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen.append(QJsonObject { { "key", QString::number(i) }, { "value", i }, { "detail_query", QJsonObject() } });
    EXPECT_EQ(BarChartModel(ChartKind::distribution, fifteen).values.size(), 12);
    // The limit of twelve applies before the buckets are checked. Buckets 0 to 11 are read and
    // bucket 2 is dropped, which leaves 11, with no later bucket moving up to take the free place.
    QJsonArray damaged = fifteen;
    QJsonObject third = damaged.at(2).toObject();
    third.remove("detail_query");
    damaged[2] = third;
    const BarChartModel eleven(ChartKind::distribution, damaged);
    ASSERT_EQ(eleven.values.size(), 11) << "the thirteenth bucket is never read";
    EXPECT_EQ(eleven.values.last().key, "11");

    const BarChartModel widths(ChartKind::distribution, fixture("bar_widths.json"));
    ASSERT_EQ(widths.values.size(), 3) << "a fractional figure is left out";
    EXPECT_EQ(widths.values.at(0).formats, QStringList { "width" }) << "a list holding a list of names";
    EXPECT_EQ(widths.values.at(1).formats, (QStringList { "dollar", "dollar" }));
    EXPECT_EQ(widths.values.at(2).formats, (QStringList { "dollar", "dollar" }));
    EXPECT_EQ(widths.legendTexts(), (QStringList { "<18'", "18'", "24'+" }));
}

TEST(BarChartModel, ColoursByWhatTheKeysAre)
{
    using namespace UIConstants::Charts;
    struct Case
    {
        const char* name;
        QJsonValue answer;
        QList<QColor> expected;
    };
    auto keyed = [](const QStringList& keys) {
        QJsonArray answer;
        for (const QString& key : keys)
            answer.append(QJsonObject { { "key", key }, { "value", 1 }, { "detail_query", QJsonObject() } });
        return QJsonValue(answer);
    };
    const QList<QColor> defaults = Colors::DefaultSequence();
    const auto types = Bar::Colors::ForPropertyType();
    // The order of the tests on the keys matters: a "50.0" among them wins over feet, and a single
    // key in feet, in small letters or capitals, is enough to give the one width colour. Among
    // property types an unknown one takes the default colour of its own position, so the fourth
    // gets defaults.at(3), not the first default.
    const Case cases[] {
        { "percentiles", fixture("bar_percentiles.json"), Bar::Colors::Median() },
        { "three percentiles", keyed({ "25.0", "50.0", "75.0" }), Bar::Colors::Median() },
        { "widths", fixture("bar_widths.json"), { UIConstants::BaseColors::Median() } },
        { "widths in capitals", keyed({ "Condo", "18FT" }), { UIConstants::BaseColors::Median() } },
        { "a median beats the feet", keyed({ "18ft", "50.0" }), Bar::Colors::Median() },
        { "property types", fixture("bar_property_types.json"),
            { types.value("townhouse"), types.value("condo"), types.value("co-op"), defaults.at(3) } },
        { "brokerages", fixture("bar_brokerages.json"), defaults },
    };
    for (const Case& c : cases)
        EXPECT_EQ(BarChartModel(ChartKind::distribution, c.answer).colors(), c.expected) << c.name;
    // A type the table does not know past the fifth place takes the default colours again from the start.
    EXPECT_EQ(BarChartModel(ChartKind::distribution, keyed({ "Townhouse", "a", "b", "c", "d", "e" })).colors().at(5),
        defaults.at(0));

    const auto percentiles = BarChartModel(ChartKind::distribution, fixture("bar_percentiles.json"));
    EXPECT_EQ(percentiles.colors().at(2), Bar::Colors::Median().at(2)) << "the median bar in the median colour";
    EXPECT_EQ(percentiles.legendTexts(), (QStringList { "10%", "25%", "MEDIAN", "75%", "90%" }));
}

TEST(BarChartModel, ChartDataAndTheManagementCutToSix)
{
    auto brokerages = std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_brokerages.json"));
    // Has to be set before the chart data is generated, because that call makes the cut. Reading
    // the answer kept all nine brokerages.
    brokerages->chartListingType = ChartListingType::management;
    EXPECT_EQ(brokerages->values.size(), 9);
    const auto data = brokerages->generateDataModelForBarChart();
    EXPECT_EQ(brokerages->values.size(), 6) << "a management chart keeps six bars for good";
    EXPECT_EQ(data->dataSets.at(0).entries.size(), 6);
    EXPECT_EQ(brokerages->configureLegendViewsForBar().size(), 6);
    // The font is sized for the six bars left after the cut, whereas the stacked chart sizes its
    // font for all its periods, drawn or not.
    EXPECT_EQ(data->valueFont, UIConstants::Charts::Bar::Font::Value(6));
    EXPECT_EQ(data->valueFormatter->stringForValue(0.2), "NA");
    EXPECT_EQ(brokerages->dataModel, data);

    auto unmanaged = std::make_shared<BarChartModel>(ChartKind::distribution, fixture("bar_brokerages.json"));
    EXPECT_EQ(unmanaged->generateDataModelForBarChart()->dataSets.at(0).entries.size(), 9);

    DebugLines lines;
    BarChartModel empty(ChartKind::distribution, QJsonValue("x"));
    EXPECT_TRUE(lines.contains("init(kind:rawData:)" + kNotAnArray));
    const auto none = empty.generateDataModelForBarChart();
    EXPECT_TRUE(none->dataSets.at(0).entries.isEmpty());
    // With no bucket to take formats from, the labels are written as dollars.
    EXPECT_EQ(none->valueFormatter->stringForValue(1500000), "$1.5M");
    EXPECT_FALSE(empty.hasNonzeroValues);
    EXPECT_TRUE(empty.configureLegendViewsForBar().isEmpty());
}

TEST(BetaChartModel, KeepsNothingOfAnyAnswer)
{
    for (const QJsonValue& answer : { QJsonValue(QJsonArray { 1 }), QJsonValue(QJsonObject { { "a", 1 } }), QJsonValue() }) {
        const BetaChartModel model(answer);
        EXPECT_EQ(model.kind(), ChartKind::breakdown);
        EXPECT_TRUE(model.data.isEmpty());
    }
    // Answer and kind are the ones the pie tests use, so it is the cell type that makes the
    // factory choose the beta model. The factory returns a base pointer, which the cast below
    // checks for its real class.
    const auto beta = ChartBaseModel::chartModelFromRawData(CellType("pie", "MustHave", true), fixture("pie_binary.json"), ChartKind::breakdown);
    EXPECT_TRUE(std::dynamic_pointer_cast<BetaChartModel>(beta));
}

// ---- The records behind a piece ----

TEST(ChartDetailList, APageReadsEveryGoodHitWithItsTitleAndTotal)
{
    DebugLines lines;
    const ChartDetailList page(fixture("detail_list.json"));
    EXPECT_EQ(page.title, "Condos in Old Mill");
    // The total is the answer's own figure and not the number of hits on the page, of which 2 were
    // readable.
    EXPECT_EQ(page.total, 3);
    // A hit that is not an object costs that hit only.
    ASSERT_EQ(page.hits.size(), 2);
    EXPECT_EQ(page.hits.at(0).row.keys().size(), 2);
    // Fields arrive as lists, and value() gives the figure already taken out of its list. A field
    // that is an empty list or not a list at all gets no key in the row.
    EXPECT_EQ(page.hits.at(0).value(ChartDetailListItemKey::kAddressKey), QJsonValue("12 Larkspur Lane"));
    EXPECT_EQ(page.hits.at(0).value(ChartDetailListItemKey::kIdKey), QJsonValue(101));
    EXPECT_EQ(page.hits.at(1).row.keys(), QList<ChartDetailListItemKey> { ChartDetailListItemKey::kBBLKey })
        << "an empty list and a bare number give nothing";
    // The test does not rely on the order of the keys, so they are sorted before comparing. They
    // are those of the first hit; the kBBLKey of the second is not added.
    QList<ChartDetailListItemKey> keys = page.keys;
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, (QList<ChartDetailListItemKey> { ChartDetailListItemKey::kAddressKey, ChartDetailListItemKey::kIdKey }));
    EXPECT_TRUE(lines.contains("hits.count: 2"));

    QJsonObject untitled = fixture("detail_list.json").toObject();
    // The title is required: without it the whole page is dropped, including the hits and the
    // total that could be read.
    untitled.remove("title");
    const ChartDetailList empty(untitled);
    EXPECT_TRUE(empty.hits.isEmpty());
    EXPECT_EQ(empty.total, 0);
    EXPECT_TRUE(lines.contains("hits.count: 0"));

    // Keys come from the first hit that has any the app knows.
    const ChartDetailList later(json(R"({"title": "t", "hits": {"total": 2, "hits": [{"fields": {"colour": ["x"]}}, {"fields": {"bbl": [1]}}]}})"));
    EXPECT_EQ(later.keys, QList<ChartDetailListItemKey> { ChartDetailListItemKey::kBBLKey });
    EXPECT_EQ(ChartDetailListItemKey::fromRawValue("address"), ChartDetailListItemKey::kAddressKey);
    // Raw values are matched by exact spelling, capitals included, and an unknown one gives an
    // empty result instead of a default key.
    EXPECT_FALSE(ChartDetailListItemKey::fromRawValue("Address"));
    // A guard on the size of the list: adding or removing a key means changing this number as
    // well.
    EXPECT_EQ(ChartDetailListItemKey::allCases().size(), 24);
    // The raw value is the field name used in the answers and need not resemble the name of the
    // constant, so renaming a constant must leave its raw value alone.
    EXPECT_EQ(ChartDetailListItemKey(ChartDetailListItemKey::kSelvoPricePerSqFtKey).rawValue(), "adjusted_price_per_sqft");
}

} // namespace

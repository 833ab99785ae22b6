// The detail lists' shared values and labels: the sort fields with their "sort" parameters, the field
// labels' texts (checked on their text, never on pixels) and the percentile.

#include "Veltmoor/MarketReports/DetailCellField.h"
#include "Veltmoor/MarketReports/DetailQueryField.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListUITableViewCell.h"
#include "Veltmoor/MarketReports/MarketReportResultDetailListViewController.h"
#include "platform/ui/Layer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

using F = DetailQueryField;

// Gives the array as one line of text, so an expectation can be written as a plain literal. Array
// order is kept, so swapping two sort keys makes a comparison fail.
QString compact(const QJsonArray& array)
{
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// A hit from its fields, each value wrapped in its one-element list as the service sends it.
ChartDetailListItem hitOf(const QJsonObject& plain)
{
    QJsonObject fields;
    // A plain { "sale_price": 0 } becomes { "sale_price": [0] }, which leaves the tables below
    // free of the one-element lists. A field not named stays absent and is not turned into an
    // empty list.
    for (auto it = plain.begin(); it != plain.end(); ++it)
        fields.insert(it.key(), QJsonArray { it.value() });
    return ChartDetailListItem(fields);
}

// Runs one field through a fresh label and gives back its text. The whole hit goes along with the
// field's own value, because many texts are put together from neighbouring fields, such as the
// price per foot behind an asking price.
QString shown(const QString& field, const QJsonObject& plain)
{
    DetailCellField label(field, true);
    const ChartDetailListItem hit = hitOf(plain);
    // A name that is no hit key gives an empty optional. Such a name, or a key the hit does not
    // hold, reaches the label as Undefined. The width case without a width depends on this and
    // still expects the area to be shown.
    const auto key = ChartDetailListItemKey::fromRawValue(field);
    label.format(key && hit.row.contains(*key) ? hit.value(*key) : QJsonValue(QJsonValue::Undefined), hit);
    return label.text();
}

TEST(DetailQueryField, NamesEveryFieldAndReadsItBackExactly)
{
    // Without a second argument the direction is "asc".
    EXPECT_EQ(F::fromField("address"), F(F::address, "asc"));
    EXPECT_EQ(F::fromField("listing_price", "desc"), F(F::askingPrice, "desc"));
    EXPECT_EQ(F::fromField("adjusted_price_per_sqft")->value(), F::selvoPricePerSqFt);
    EXPECT_EQ(F::fromField("adjusted_price_per_br")->value(), F::selvoPricePerBr);
    // Names match with their case, so "Address" is refused. "bbl" is refused too, although the
    // address order sorts by it: it is a key of the request and no sort field of its own.
    for (const char* unknown : { "Address", "", "price", "bbl" })
        EXPECT_FALSE(F::fromField(unknown)) << unknown;
    // Every case and direction survives the way through a sort item and back.
    for (int i = 0; i < F::caseCount; ++i) {
        // "sideways" shows that the direction is carried as given and not checked against the two
        // known words.
        for (const char* direction : { "asc", "desc", "sideways" }) {
            const F field(F::Value(i), direction);
            EXPECT_EQ(F::fromField(field.toField(), field.toDirection()), field);
        }
    }
    // Equality covers the direction as well as the field. Without this, the round trip above could
    // pass while the direction was ignored.
    EXPECT_NE(F(F::salePrice, "asc"), F(F::salePrice, "desc"));
}

TEST(DetailQueryField, SortParameterPerSearchIndex)
{
    // One sort field, the search index it is asked for, and the exact "sort" array expected.
    struct Case
    {
        F field;
        std::optional<QString> index;
        QString sort;
    };
    // Address sorts by building and then by unit, and the chosen direction reaches the building
    // alone: "desc" on listings gives bbl desc, unit_number asc. The unit key is apartment_number
    // for historicals, and houses have none. Without an index the answer is the ascending building
    // order, whatever the field and direction were. Fields that cannot be sorted by give an empty
    // array, and an unknown direction such as "up" passes through unchanged.
    const Case cases[] = {
        { F(F::sqFt, "desc"), std::nullopt, R"([{"bbl":{"order":"asc"}},{"unit_number":{"order":"asc"}}])" },
        { F(F::address, "desc"), "listings", R"([{"bbl":{"order":"desc"}},{"unit_number":{"order":"asc"}}])" },
        { F(F::address, "asc"), "historicals", R"([{"bbl":{"order":"asc"}},{"apartment_number":{"order":"asc"}}])" },
        { F(F::address, "desc"), "houses", R"([{"bbl":{"order":"desc"}}])" },
        { F(F::neighborhood, "asc"), "houses", R"([{"neighborhood":{"order":"asc"}}])" },
        { F(F::width, "desc"), "houses", R"([{"width":{"order":"desc"}}])" },
        { F(F::sqFt, "desc"), "historicals", R"([{"above_area_square_ft":{"order":"desc"}}])" },
        { F(F::saleDate, "desc"), "historicals", R"([{"sale_date":{"order":"desc"}}])" },
        { F(F::yearAltered, "desc"), "houses", R"([{"year_last_altered":{"order":"desc"}}])" },
        { F(F::askingPrice, "up"), "listings", R"([{"listing_price":{"order":"up"}}])" },
        { F(F::propertyTypeCode, "asc"), "listings", "[]" },
        { F(F::selvoPricePerSqFt, "asc"), "listings", "[]" },
        { F(F::unitNumber, "asc"), "listings", "[]" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(compact(c.field.detailQueryRequestParameter(c.index)), c.sort) << c.field.toField().toStdString();
}

TEST(DetailCellField, FieldTexts)
{
    // A label's field, the hit in its plain form and the text the label should show.
    struct Case
    {
        const char* field;
        QJsonObject hit;
        QString text;
    };
    // The superscript two is written as an escape, so the expected texts do not depend on the
    // encoding of the source.
    const QString ft = QStringLiteral("FT\u00B2");
    // A zero amount or count mostly counts as absent, and a number sent as a string is not read as
    // one. Zero bedrooms are the exception: they read STUDIO unless the type is exactly
    // "Townhouse", case included. A combined text drops an absent part together with its
    // separator. In addresses the street type is shortened when it is the last word and nothing
    // follows it, even a space. A blank unit_number still keeps apartment_number from being used.
    const Case cases[] = {
        { "bbl", { { "bbl", 10010079 } }, "" },
        { "unit_number", { { "unit_number", "4b" } }, "4B" },
        { "property_type", { { "property_type", "Condo" } }, "CONDO" },
        { "sale_price", { { "sale_price", 0 } }, "" },
        { "sale_price", { { "sale_price", 1250000 } }, "$1,250,000" },
        { "sale_price", { { "sale_price", "1250000" } }, "" },
        // Per bedroom is said, as per foot is: a bare amount read as another price.
        { "adjusted_price_per_br", { { "adjusted_price_per_br", 750000 } }, "($750,000/BR)" },
        { "listing_price_per_br", { { "listing_price_per_br", 412500 } }, "($412,500/BR)" },
        { "listing_price_per_br", { { "listing_price_per_br", 0 } }, "" },
        { "sale_price_per_sqft", { { "sale_price_per_sqft", 1500 } }, "($1,500/" + ft + ")" },
        { "adjusted_price_per_sqft", { { "adjusted_price_per_sqft", 980.4 } }, "($980/" + ft + ")" },
        { "above_area_square_ft", { { "above_area_square_ft", 1500 } }, "1,500" + ft },
        { "listing_price", { { "listing_price", 0 }, { "listing_price_per_sqft", 1500 } }, "($1,500/" + ft + ")" },
        { "listing_price", { { "listing_price", 1250000 }, { "listing_price_per_sqft", 1500.5 } }, "$1,250,000" },
        { "listing_price", { { "listing_price", 1250000 }, { "listing_price_per_sqft", 1500 } },
            "$1,250,000 ($1,500/" + ft + ")" },
        { "num_baths", { { "num_baths", 0 } }, "" },
        { "num_baths", { { "num_baths", 1.5 } }, "" },
        { "num_baths", { { "num_baths", 2 } }, "2 BA" },
        { "num_bedrooms", { { "num_bedrooms", 2 }, { "num_baths", 2 }, { "above_area_square_ft", 1500 } },
            "2 BD | 2 BA | 1,500" + ft },
        { "num_bedrooms", { { "num_bedrooms", 0 }, { "num_baths", 1 }, { "above_area_square_ft", 500 } },
            "STUDIO | 1 BA | 500" + ft },
        { "num_bedrooms", { { "num_bedrooms", 0 }, { "property_type", "Townhouse" } }, "" },
        { "num_bedrooms", { { "num_bedrooms", 0 }, { "property_type", "Townhouse" }, { "num_baths", 3 }, { "above_area_square_ft", 2000 } },
            "3 BA | 2,000" + ft },
        { "num_bedrooms", { { "num_bedrooms", 0 }, { "property_type", "townhouse" } }, "STUDIO" },
        { "width", { { "width", 20 }, { "above_area_square_ft", 2000 } }, "20' WIDE | 2,000" + ft },
        { "width", { { "above_area_square_ft", 2000 } }, "2,000" + ft },
        { "year_built", { { "year_built", 1910 }, { "year_last_altered", 1999 } }, "BUILT 1910 | ALTERED 1999" },
        { "year_built", { { "year_last_altered", 1999 } }, "ALTERED 1999" },
        // A year of 0 is no year: nothing, or the alteration alone.
        { "year_built", { { "year_built", 0 } }, "" },
        { "year_built", { { "year_built", 0 }, { "year_last_altered", 1999 } }, "ALTERED 1999" },
        { "year_last_altered", { { "year_last_altered", 0 } }, "" },
        { "year_last_altered", { { "year_last_altered", 2017 } }, "ALTERED 2017" },
        { "property_type_code", { { "property_type_code", 550 } }, "CO-OP" },
        { "property_type_code", { { "property_type_code", 999 } }, "OTHER" },
        { "neighborhood", { { "neighborhood", "North Park" }, { "property_type", "Condo" } }, "NORTH PARK CONDO" },
        { "neighborhood", { { "property_type", "Condo" } }, "CONDO" },
        { "neighborhood", { { "neighborhood", "North Park" }, { "property_type_code", 560 } }, "NORTH PARK 1 FAMILY" },
        { "sale_date", { { "sale_date", "2018-03-15" }, { "sale_price", 1250000 } }, "SOLD MAR '18 FOR $1,250,000" },
        { "sale_date", { { "sale_date", "2018-03-15" }, { "sale_price", 1250000 }, { "sale_price_per_sqft", 1500 } },
            "SOLD MAR '18 FOR $1,250,000 ($1,500/" + ft + ")" },
        // A date that is no year-month-day with a month of 1 to 12 is left out with its blank.
        { "sale_date", { { "sale_date", "2018-03" }, { "sale_price", 1250000 } }, "SOLD FOR $1,250,000" },
        { "sale_date", { { "sale_date", "2018-13-01" }, { "sale_price", 1250000 } }, "SOLD FOR $1,250,000" },
        { "sale_date", { { "sale_date", "2018-03-15" } }, "" },
        { "sale_date", { { "sale_price_per_sqft", 1500 } }, "($1,500/" + ft + ")" },
        { "address", { { "address", "350 East 52nd Street" }, { "unit_number", "4b" } }, "350 EAST 52ND ST. #4B" },
        { "address", { { "address", "100 5 Avenue" } }, "100 FIFTH AVE." },
        { "address", { { "address", "1 Fifth Avenue" } }, "1 FIFTH AVE." },
        { "address", { { "address", "200 13 Avenue" } }, "200 13 AVE." },
        { "address", { { "address", "15 West 5 Avenue" } }, "15 WEST FIFTH AVE." },
        { "address", { { "address", "350  East 52nd Street" } }, "350 EAST 52ND ST." },
        { "address", { { "address", "350 East 52nd Street " } }, "350 EAST 52ND STREET" },
        { "address", { { "address", "1 Main Street Ext" } }, "1 MAIN STREET EXT" },
        { "address", { { "address", "5 Avenue" } }, "5 AVE." },
        { "address", { { "address", "9 Elm Street" }, { "unit_number", "  " }, { "apartment_number", "3" } }, "9 ELM ST." },
        { "address", { { "address", "9 Elm Street" }, { "apartment_number", "3" } }, "9 ELM ST. #3" },
        { "address", { { "address", 12 } }, "" },
    };
    // Many cases share a field name, so the message prints the hit too and tells which one failed.
    for (const Case& c : cases)
        EXPECT_EQ(shown(c.field, c.hit), c.text) << c.field << " " << QJsonDocument(c.hit).toJson(QJsonDocument::Compact).toStdString();
}

// The raised suffix of an address, as the runs of the shown text have it.
QString raisedPart(DetailCellField& label)
{
    QString raised;
    // A run's range counts characters of the shown, upper-cased text. The cut is therefore made
    // from that text and not from the address that was passed in.
    for (const auto& run : label.attributedText().runs()) {
        // The comparison is exact: a suffix raised by any other amount is not collected, and the
        // expectations then fail with an empty string.
        if (run.attributes.baselineOffset == 5.0)
            raised += label.attributedText().string().mid(run.range.location, run.range.length);
    }
    return raised;
}

TEST(DetailCellField, RaisesTheFirstOrdinalOfTheShownText)
{
    struct Case
    {
        QString address;
        QString text;
        QString raised;
    };
    // Just the first ordinal is raised, so "2ND" stays on the line in the second case, and an
    // ordinal that ends the text, as in "21ST", is not raised. Upper-casing can lengthen the text:
    // in "ßßß 1st Way" the suffix starts at 5, but in "SSSSSS 1ST WAY" at 8. A range measured on
    // the original would raise the wrong letters.
    const Case cases[] = {
        { "350 East 52nd Street", "350 EAST 52ND ST.", "ND" },
        { "1st Avenue and 2nd Street", "1ST AVENUE AND 2ND ST.", "ST" },
        { "Top Floor 21st", "TOP FLOOR 21ST", "" },
        // "ß" becomes "SS": the suffix is still the one raised, and nothing runs past the text.
        { QStringLiteral("Stra\u00DFe 3rd Place"), "STRASSE 3RD PLACE", "RD" },
        { QStringLiteral("\u00DF\u00DF\u00DF 1st Way"), "SSSSSS 1ST WAY", "ST" },
    };
    for (const Case& c : cases) {
        DetailCellField label(QStringLiteral("address"), false);
        // The label gets the address twice, as its own value and within the hit, just as a row
        // would pass it.
        label.format(QJsonValue(c.address), hitOf({ { "address", c.address } }));
        EXPECT_EQ(label.text(), c.text);
        EXPECT_EQ(raisedPart(label), c.raised) << c.address.toStdString();
    }
}

TEST(DetailCellField, KeepsOneDividerAndRecoloursIt)
{
    DetailCellField label(QStringLiteral("sale_price"), true);
    label.setFrame(QRectF(0, 0, 120, 20));
    const ChartDetailListItem priced = hitOf({ { "sale_price", 1250000 } });
    const ChartDetailListItem empty = hitOf({});
    // Formats one label again and again, as a reused row does, going between a shown price and
    // nothing. If a divider were added on each format, the layers would pile up to 100 here.
    for (int i = 0; i < 50; ++i) {
        label.format(priced.value(ChartDetailListItemKey::kSalePriceKey), priced);
        ASSERT_TRUE(label.borderLayer());
        EXPECT_EQ(label.borderLayer()->backgroundColor(), QColor(Qt::gray));
        // Emptying the label keeps its divider and turns it white, so the line vanishes on the
        // white row without a layer being removed.
        label.format(QJsonValue(QJsonValue::Undefined), empty);
        EXPECT_EQ(label.borderLayer()->backgroundColor(), QColor(Qt::white));
    }
    // The 100 formats above share one divider layer.
    EXPECT_EQ(label.sublayers().size(), 1);
    EXPECT_EQ(label.textInsets().left, 5);

    // Without a divider the label only ever draws the white line, and its text is not inset.
    DetailCellField plain(QStringLiteral("bbl"), false);
    // The bbl label shows no text even when it is given a value, so an empty string is expected
    // here.
    plain.format(QJsonValue(1), priced);
    EXPECT_EQ(plain.text(), QString());
    ASSERT_TRUE(plain.borderLayer());
    EXPECT_EQ(plain.borderLayer()->backgroundColor(), QColor(Qt::white));
    EXPECT_EQ(plain.textInsets().left, 0);
}

TEST(DetailListRow, FindsNestedLabelsAndLeavesOthersAlone)
{
    auto* row = MarketReportResultDetailListUITableViewCell::make(MarketReportResultDetailListUITableViewCell::PropertyPropertyCellId);
    // A label placed by hand inside the content view, with a field that is no hit key. It has to
    // be there before display() so that the row comes across it while filling its labels.
    auto* stray = new DetailCellField(QStringLiteral("not_a_field"), false, row->contentView());
    stray->setText(QStringLiteral("KEEP"));
    row->setFrame(QRectF(0, 0, 390, 75));
    // Fills the labels from one hit. The checks below read the address label, which also takes in
    // the unit number.
    row->display(hitOf({ { "address", "196 Norland Place" }, { "unit_number", "10D" }, { "listing_price", 1603000 },
        { "num_bedrooms", 2 }, { "num_baths", 1 } }));
    QStringList fields;
    for (DetailCellField* label : row->fieldLabels())
        fields << label->field;
    // The address label comes first in this layout, and the check of the text further down relies
    // on that order.
    EXPECT_EQ(fields.first(), QStringLiteral("address"));
    EXPECT_TRUE(fields.contains(QStringLiteral("not_a_field")));
    EXPECT_EQ(stray->text(), QStringLiteral("KEEP"));
    // "Place" is written out in capitals while "Street" and "Avenue" are shortened, and the unit
    // follows behind "#".
    EXPECT_EQ(row->fieldLabels().first()->text(), QStringLiteral("196 NORLAND PLACE #10D"));
    // make() hands the row to its caller, so the test deletes it; the next loop does the same with
    // its cells.
    delete row;

    // Every field a label can show is shown by some layout.
    QSet<QString> used;
    // Gathers the fields of all layouts into one set, since a single layout shows just some of
    // them.
    for (const QString& id : MarketReportResultDetailListUITableViewCell::layoutIdentifiers()) {
        auto* cell = MarketReportResultDetailListUITableViewCell::make(id);
        for (DetailCellField* label : cell->fieldLabels())
            used.insert(label->field);
        delete cell;
    }
    // Walks the enumeration by number, so a sort field added later without a label in some layout
    // fails here by its name.
    for (int i = 0; i < F::caseCount; ++i)
        EXPECT_TRUE(used.contains(F::fieldName(F::Value(i)))) << F::fieldName(F::Value(i)).toStdString();
}

TEST(DetailList, Percentile)
{
    using Screen = MarketReportResultDetailListViewController;
    // The value is interpolated between neighbours: a share of 0.5 over four values gives rank 0.5
    // * 3 = 1.5, halfway from 20 to 30, which is 25.
    EXPECT_DOUBLE_EQ(*Screen::getPercentile({ 10, 20, 30, 40 }, 0.5), 25);
    // The input need not be sorted. Rank 0.9 * 3 = 2.7 lies seven tenths of the way from 30 to 40,
    // which is 37.
    EXPECT_DOUBLE_EQ(*Screen::getPercentile({ 40, 10, 30, 20 }, 0.9), 37);
    EXPECT_DOUBLE_EQ(*Screen::getPercentile({ 7 }, 0.3), 7);
    // No values give no percentile, and neither do shares of exactly 0 or 1. Callers have to test
    // the result before they read it.
    EXPECT_FALSE(Screen::getPercentile({}, 0.5));
    EXPECT_FALSE(Screen::getPercentile({ 1, 2 }, 0));
    EXPECT_FALSE(Screen::getPercentile({ 1, 2 }, 1));
}

TEST(DetailList, LayoutsAndHeightsPerDataSet)
{
    using Screen = MarketReportResultDetailListViewController;
    using Cell = MarketReportResultDetailListUITableViewCell;
    // The key is the search index and the category joined by a colon. Management has a key of its
    // own but shares the layout and height of the listed properties.
    const std::tuple<QString, QString, double> rows[] = {
        { "listings:properties", Cell::PropertyPropertyCellId, 75 },
        { "listings:houses", Cell::PropertyHouseCellId, 75 },
        { "historicals:historicals", Cell::HistoricalHistoricalCellId, 54 },
        { "historicals:houses", Cell::HistoricalHouseCellId, 75 },
        { "houses:houses", Cell::HouseHouseCellId, 54 },
        { "listings:management", Cell::PropertyPropertyCellId, 75 },
    };
    // With six different keys below, this count shows that the table names all the layouts, so a
    // new data set has to be added here as well.
    EXPECT_EQ(Screen::cellIds().size(), 6);
    for (const auto& [key, id, height] : rows) {
        EXPECT_EQ(Screen::cellIds().value(key), id);
        EXPECT_EQ(Screen::cellHeights().value(key), height);
    }
}

} // namespace

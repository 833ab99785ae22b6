// How a listing's status is worded: one rule (Property::shownStatus()) for every badge, banner, caption
// and report section, so that no closed listing is ever worded against its own kind, and a check of the
// sources that no screen words the record's raw code past it.
#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/ListingViewModel.h"
#include "Veltmoor/Tags/TagsViewModel.h"

#include "support/SourceScan.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

bool isClosed(ListingStatusCode code)
{
    switch (code) {
    case ListingStatusCode::rented:
    case ListingStatusCode::sold:
    case ListingStatusCode::adminOrphanedRented:
    case ListingStatusCode::adminOrphanedSold:
        return true;
    default:
        return false;
    }
}

} // namespace

// Every status on either side of the market: the texts each screen takes (the list's and the tags' badge,
// the cards' banner caption, the search's match text, the report's section) name the listing's own side
// closed, never the other; a status that is no closing stands as the record has it.
TEST(ListingStatusWording, NoClosedListingIsWordedAgainstItsKind)
{
    const ListingViewModel results;
    const TagsViewModel tags;
    for (const ListingStatusCode& code : ListingStatusCode::allCases()) {
        for (const bool rental : { false, true }) {
            SCOPED_TRACE(std::to_string(code.rawValue()) + (rental ? " rental" : " sale"));
            auto listing = std::make_shared<Property>(QJsonObject {
                { "id", 7 }, { "status_code", code.rawValue() }, { "sale_or_rental", rental ? "R" : "S" } });
            ASSERT_EQ(listing->statusCode, code);
            ASSERT_EQ(listing->isRental, rental);
            const ListingStatusCode shown = listing->shownStatus();
            if (!isClosed(code)) {
                EXPECT_EQ(shown, code);
                continue;
            }
            EXPECT_TRUE(isClosed(shown));
            const QString otherSide = rental ? QStringLiteral("sold") : QStringLiteral("rent");
            const QStringList words { shown.toString(), shown.bannerText(), shown.labelText().value_or(QString()),
                shown.accessibilityIdentifier(), results.status(*listing), listing->statusCodeString(),
                std::get<0>(tags.status(Entity(listing))).value_or(QString()) };
            for (const QString& word : words)
                EXPECT_FALSE(word.contains(otherSide, Qt::CaseInsensitive)) << word.toStdString();
            const std::optional<ReportListingStatus> section = Entity(listing).reportStatus();
            EXPECT_NE(section, rental ? ReportListingStatus::sold : ReportListingStatus::rented);
            if (code == ListingStatusCode::rented || code == ListingStatusCode::sold)
                EXPECT_EQ(section, rental ? ReportListingStatus::rented : ReportListingStatus::sold);
        }
    }
}

// A screen that words the record's raw code (its texts, colours, banner or report section) would word a
// sale coded rented as rented again. The one exception is the history screen's rows: each entry is a
// record of its own, dated, and shows the status it recorded.
TEST(ListingStatusWording, EveryScreenWordsTheShownStatus)
{
    static const QRegularExpression rawWording(QStringLiteral(
        R"(\bstatusCode\s*(\.|->)\s*(toString|bannerText|labelText|accessibilityIdentifier|bannerImage|bannerImageName|)"
        R"(textColor|backgroundColor|visibleListingStatus|reportListingStatus|toVisibleStatus)\s*\(|)"
        R"(\bListingStatusCode\s+\w+\s*=\s*[^;]*\bstatusCode\s*;|\?\s*[\w>.\-]*\bstatusCode\s*:)"));
    ASSERT_TRUE(testsupport::appSourcesFound());
    const QStringList found = testsupport::appSourceLinesMatching(rawWording, QStringLiteral("Veltmoor/Detail/ListingHistoryTableViewCell.cpp"));
    EXPECT_TRUE(found.isEmpty()) << "worded from the raw status code, not Property::shownStatus():\n"
                                 << found.join(u'\n').toStdString();
}

// A listing off the market with a record of its closing is worded closed as its kind closes, on every view
// (the badge, the banner, the price's word, the tags' badge), whatever code the record has; one on the market
// keeps its code, the record then being of an earlier deal of the home. A blank record is no record.
TEST(ListingStatusWording, ARecordedClosingOffTheMarketReadsClosed)
{
    const ListingViewModel results;
    const TagsViewModel tags;
    const QString record = QStringLiteral("https://records.example/closings/15614");
    for (const ListingStatusCode& code : ListingStatusCode::allCases()) {
        for (const bool rental : { false, true }) {
            SCOPED_TRACE(std::to_string(code.rawValue()) + (rental ? " rental" : " sale"));
            for (const QString& closing : { record, QStringLiteral(" ") }) {
                auto listing = std::make_shared<Property>(QJsonObject { { "id", 15614 },
                    { "address_with_unit", "53 Dunmere Lane #16E" }, { "status_code", code.rawValue() },
                    { "sale_or_rental", rental ? "R" : "S" }, { "recorded_closing_url", closing } });
                const ListingStatusCode closed = rental ? ListingStatusCode::rented : ListingStatusCode::sold;
                const bool onTheMarket = code == ListingStatusCode::lead || code == ListingStatusCode::future
                    || code == ListingStatusCode::active || code == ListingStatusCode::acceptedOffer
                    || code == ListingStatusCode::underContract;
                const ListingStatusCode expected = closing.trimmed().isEmpty() || onTheMarket
                    ? code.forKind(rental ? ListingTypeClass::rentals : ListingTypeClass::sales)
                    : closed;
                EXPECT_EQ(listing->shownStatus(), expected);
                if (expected != closed)
                    continue;
                EXPECT_EQ(listing->priceWord(), rental ? QStringLiteral("RENTED") : QStringLiteral("SOLD"));
                EXPECT_EQ(results.status(*listing), closed.bannerText());
                EXPECT_EQ(std::get<0>(tags.status(Entity(listing))), closed.labelText().value_or(QString()).toUpper());
                EXPECT_EQ(Entity(listing).reportStatus(), closed.reportListingStatus());
                // A cluster's search-index hit carries the record as a list of texts: the same word.
                Property hit(QJsonObject { { "id", QJsonArray { 15614 } }, { "status_code", QJsonArray { code.rawValue() } },
                                 { "sale_or_rental", QJsonArray { rental ? "R" : "S" } },
                                 { "recorded_closing_url", QJsonArray { closing } } },
                    true);
                EXPECT_EQ(hit.shownStatus(), closed);
            }
        }
    }
}

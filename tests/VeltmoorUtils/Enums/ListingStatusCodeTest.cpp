/*
 * Ties the numeric status codes to the two groupings built on them, one with seven statuses and
 * one with five. The tables here are written out by hand and compared with the enums position by
 * position, so a new case, a new order or a code moved to another group shows as a failure. Tests
 * that load banner images use a fixture that points the process-wide catalogue folders at the
 * source tree and puts the old ones back afterwards; the others are plain value checks.
 */
#include "VeltmoorUtils/Enums/ListingStatusCode.h"
#include "VeltmoorUtils/Enums/ReportListingStatus.h"
#include "VeltmoorUtils/Enums/VisibleListingStatus.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <QDir>

#include <memory>

namespace {

using Code = ListingStatusCode;
using Visible = VisibleListingStatus;
using Report = ReportListingStatus;
using Banner = UIImage::StatusBanner;

// The codes the server sends and a saved search keeps, in declaration order.
QList<std::pair<Code::Value, int>> expectedRows()
{
    // These numbers are stored and sent, so an existing one must not be changed or reused. They
    // have gaps and cannot be worked out from a case's position: active is fourth in the list but
    // 100.
    return { { Code::unknown, 0 }, { Code::lead, 25 }, { Code::future, 50 }, { Code::active, 100 },
        { Code::acceptedOffer, 200 }, { Code::underContract, 240 }, { Code::expired, 300 }, { Code::rented, 400 },
        { Code::sold, 500 }, { Code::permanentlyOffMarket, 600 }, { Code::temporarilyOffMarket, 640 },
        { Code::adminOrphanedActive, 810 }, { Code::adminOrphanedAcceptedOffer, 820 },
        { Code::adminOrphanedUnderContract, 824 }, { Code::adminOrphanedExpired, 830 },
        { Code::adminOrphanedRented, 840 }, { Code::adminOrphanedSold, 850 }, { Code::adminOrphanedWithdrawn, 860 },
        { Code::listhubDeleted, 999 } };
}

class ListingStatusCodeTest : public ::testing::Test
{
protected:
    // The banner images come straight from the source tree's catalogue.
    void SetUp() override
    {
        // Read the old folders before replacing them, or there would be nothing left to restore.
        m_saved = UIImage::catalogFolders();
        UIImage::setCatalogFolders(
            { QDir::cleanPath(testsupport::testDataPath(u"/../../resources/images")) });
    }
    // GoogleTest runs this even after a failed ASSERT in the test body, so changed folders do not
    // leak into later tests.
    void TearDown() override { UIImage::setCatalogFolders(m_saved); }

private:
    QStringList m_saved;
};

TEST_F(ListingStatusCodeTest, EveryCaseMatchesItsRow)
{
    const QList<std::pair<Code::Value, int>> rows = expectedRows();
    // The loop indexes both lists with one i, so a difference in length has to stop the test here.
    ASSERT_EQ(rows.size(), Code::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const auto& [code, raw] = rows[i];
        SCOPED_TRACE(raw);
        EXPECT_EQ(Code::allCases().at(i), code) << "declaration order";
        EXPECT_EQ(Code(code).rawValue(), raw);
        EXPECT_EQ(Code::fromRawValue(raw), code);
    }
}

// Every banner a status names is in the image catalogue.
TEST_F(ListingStatusCodeTest, EveryBannerNamedIsInTheCatalogue)
{
    for (const Code& code : Code::allCases()) {
        SCOPED_TRACE(code.rawValue());
        // The two optionals must agree: a name without an image means the file is not in the
        // catalogue, and an image without a name should not occur.
        EXPECT_EQ(code.bannerImage().has_value(), code.bannerImageName().has_value());
        if (code.bannerImage()) {
            EXPECT_FALSE(code.bannerImage()->isNull());
        }
    }
}

TEST_F(ListingStatusCodeTest, UnknownCodesHaveNoStatus)
{
    // Mostly direct neighbours of real codes, such as 26 beside 25, 641 beside 640 and 811 beside
    // 810. An unlisted number gives an empty optional and is not turned into Code::unknown, which
    // is the real code 0.
    for (int raw : { 811, 1, -1, 1000, 26, 641 }) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(Code::fromRawValue(raw).has_value());
    }
}

TEST_F(ListingStatusCodeTest, BannerImageIsAbsentWhenTheCatalogueLacksIt)
{
    // Replaces the folders set by the fixture, whose TearDown still restores the saved ones. An
    // image loaded by an earlier test in the same process must not be handed out after this
    // change.
    UIImage::setCatalogFolders({ QStringLiteral("/nonexistent-catalogue") });
    EXPECT_FALSE(Code(Code::sold).bannerImage().has_value());
    EXPECT_FALSE(Code(Code::unknown).bannerImage().has_value());
}

TEST(VisibleListingStatusTest, TextsAndCodeSets)
{
    struct Row
    {
        Visible::Value status;
        const char* text;
        QSet<Code> codes;
    };
    // A visible status can cover several codes: active takes both 100 and 200. The codes are
    // compared as sets, so their order within a row does not matter.
    const QList<Row> rows {
        { Visible::lead, "Lead", { Code::lead } },
        { Visible::future, "Future", { Code::future } },
        { Visible::active, "Active", { Code::active, Code::acceptedOffer } },
        { Visible::inContract, "In Contract", { Code::underContract } },
        { Visible::offMarket, "Off Market", { Code::permanentlyOffMarket, Code::unknown, Code::temporarilyOffMarket } },
        { Visible::expired, "Expired", { Code::expired } },
        { Visible::soldOrRented, "Sold/Rented", { Code::sold, Code::rented } },
    };
    ASSERT_EQ(rows.size(), Visible::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const Visible status = rows[i].status;
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(Visible::allCases().at(i), status);
        EXPECT_EQ(status.toString(), QString::fromUtf8(rows[i].text));
        EXPECT_EQ(status.listingStatusCodes(), rows[i].codes);
    }
}

TEST(VisibleListingStatusTest, DefaultCodesInDisplayOrder)
{
    // Display order differs from declaration order: soldOrRented comes before expired here and
    // after it in allCases().
    const QList<Visible> some { Visible::active, Visible::inContract, Visible::offMarket, Visible::soldOrRented,
        Visible::expired };
    EXPECT_EQ(Visible::DefaultCodes(false), some);
    // With true, future and lead go at the end, in that order. The parentheses are needed because
    // the preprocessor would otherwise split the macro's arguments at the comma inside the braces.
    EXPECT_EQ(Visible::DefaultCodes(true), (some + QList<Visible> { Visible::future, Visible::lead }));
}

TEST(ReportListingStatusTest, TextsCodeSetsAndSections)
{
    struct Row
    {
        Report::Value status;
        const char* text;
        QSet<Code> codes;
        ListingSection::Value section;
    };
    // This grouping differs from the visible one: expired counts as off market instead of standing
    // alone, and sold and rented are two statuses with a section each.
    const QList<Row> rows {
        { Report::active, "Active", { Code::active, Code::acceptedOffer }, ListingSection::active },
        { Report::inContract, "In Contract", { Code::underContract }, ListingSection::inContract },
        { Report::offMarket, "Off Market",
            { Code::permanentlyOffMarket, Code::unknown, Code::temporarilyOffMarket, Code::expired },
            ListingSection::offMarket },
        { Report::sold, "Sold", { Code::sold }, ListingSection::sold },
        { Report::rented, "Rented", { Code::rented }, ListingSection::rented },
    };
    // The rows follow DefaultCodes(), not allCases(), so it is the default order that is fixed
    // here.
    ASSERT_EQ(rows.size(), Report::DefaultCodes().size());
    for (int i = 0; i < rows.size(); ++i) {
        const Report status = rows[i].status;
        SCOPED_TRACE(rows[i].text);
        EXPECT_EQ(Report::DefaultCodes().at(i), status);
        EXPECT_EQ(status.toString(), QString::fromUtf8(rows[i].text));
        EXPECT_EQ(status.listingStatusCodes(), rows[i].codes);
        EXPECT_EQ(status.toListingSection(), rows[i].section);
        // The status sections map back to the status.
        EXPECT_EQ(status.toListingSection().toReportListingStatus(), status);
    }
}

TEST(ReportListingStatusTest, CodeSetsAreDisjoint)
{
    // One set per grouping, because both groupings hold the same codes; Code::active, for one, is
    // in each, and a shared set would report it as a clash.
    QSet<Code> seenVisible;
    for (const Visible& status : Visible::allCases()) {
        const QSet<Code> codes = status.listingStatusCodes();
        // Test before uniting: once its codes are added, any non-empty set would intersect with
        // itself.
        EXPECT_FALSE(seenVisible.intersects(codes)) << status.toString().toStdString();
        seenVisible.unite(codes);
    }
    QSet<Code> seenReport;
    for (const Report& status : Report::allCases()) {
        const QSet<Code> codes = status.listingStatusCodes();
        EXPECT_FALSE(seenReport.intersects(codes)) << status.toString().toStdString();
        seenReport.unite(codes);
    }
}

TEST(SearchSelectionElementTest, SelectionControlsShowTheText)
{
    // The elements are called and deleted through the base class, which therefore needs a virtual
    // toString() and a virtual destructor.
    std::vector<std::unique_ptr<SearchSelectionElement>> elements;
    elements.push_back(std::make_unique<Visible>(Visible::soldOrRented));
    elements.push_back(std::make_unique<Report>(Report::inContract));
    EXPECT_EQ(elements[0]->toString(), QStringLiteral("Sold/Rented"));
    EXPECT_EQ(elements[1]->toString(), QStringLiteral("In Contract"));
}

TEST(ListingStatusCodeValueTest, SwitchEqualityAndHashing)
{
    const Code code = Code::underContract;
    int branch = 0;
    // The switch compiles only because a Code converts implicitly to its enum value. branch starts
    // at 0, so 1 proves that the matching label was taken, not the default.
    switch (code) {
    case Code::underContract:
        branch = 1;
        break;
    default:
        branch = 2;
        break;
    }
    EXPECT_EQ(branch, 1);
    EXPECT_TRUE(code == Code::underContract);
    EXPECT_FALSE(code == Code::sold);
    // Three entries leave two: the repeated sold is dropped only if equality and hashing agree.
    const QSet<Code> set { Code::sold, Code::sold, Code::rented };
    EXPECT_EQ(set.size(), 2);
}

} // namespace

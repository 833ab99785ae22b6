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

struct Expected
{
    Code::Value code;
    int raw;
    const char* name;
    const char* banner;
    const char* label; // nullptr: none
    const char* identifier;
    std::optional<Banner::Value> image;
    const QColor* text;
    const QColor* background;
    std::optional<Visible::Value> visible;
    Visible::Value toVisible;
    std::optional<Report::Value> report;
};

QList<Expected> expectedRows()
{
    const QColor* pomText = &UIColor::pomTextColor();
    const QColor* pomBg = &UIColor::pomBgColor();
    const QColor* ohText = &UIColor::openHouseTextColor();
    const QColor* ohBg = &UIColor::openHouseBgColor();
    QList<Expected> rows {
        { Code::unknown, 0, "Permanently Off Market", "OFF MARKET", "POM", "OffMarketBanner", Banner::OffMarket,
            pomText, pomBg, Visible::offMarket, Visible::offMarket, Report::offMarket },
        { Code::lead, 25, "Lead", "LEAD", "Lead", "OffMarketBanner", Banner::Lead, &UIColor::leadTextColor(),
            &UIColor::leadBgColor(), Visible::lead, Visible::offMarket, std::nullopt },
        { Code::future, 50, "Future", "FUTURE", "Future", "OffMarketBanner", Banner::Future,
            &UIColor::futureTextColor(), &UIColor::futureBgColor(), Visible::future, Visible::offMarket, std::nullopt },
        { Code::active, 100, "Active", "", nullptr, "", std::nullopt, &UIColor::listedTextColor(),
            &UIColor::listedBgColor(), Visible::active, Visible::active, Report::active },
        { Code::acceptedOffer, 200, "Accepted Offer", "Accepted Offer", nullptr, "", std::nullopt,
            &UIColor::listedTextColor(), &UIColor::listedBgColor(), Visible::active, Visible::inContract,
            Report::active },
        { Code::underContract, 240, "In Contract", "IN CONTRACT", "Contract", "InContractBanner", Banner::InContract,
            &UIColor::contractTextColor(), &UIColor::contractBgColor(), Visible::inContract, Visible::inContract,
            Report::inContract },
        { Code::expired, 300, "Expired", "PERM OFF MKT", "POM", "POMBanner", Banner::POM, pomText, pomBg,
            Visible::expired, Visible::expired, Report::offMarket },
        { Code::rented, 400, "Rented", "RENTED", "Rented", "RentedBanner", Banner::Rented, &UIColor::rentedTextColor(),
            &UIColor::rentedBgColor(), Visible::soldOrRented, Visible::soldOrRented, Report::rented },
        { Code::sold, 500, "Sold", "SOLD", "Sold", "SoldBanner", Banner::Sold, &UIColor::soldTextColor(),
            &UIColor::soldBgColor(), Visible::soldOrRented, Visible::soldOrRented, Report::sold },
        { Code::permanentlyOffMarket, 600, "Permanently Off Market", "PERM OFF MKT", "POM", "POMBanner", Banner::POM,
            pomText, pomBg, Visible::offMarket, Visible::offMarket, Report::offMarket },
        { Code::temporarilyOffMarket, 640, "Temporarily Off Market", "TEMP OFF MKT", "TOM", "TOMBanner", Banner::TOM,
            &UIColor::tomTextColor(), &UIColor::tomBgColor(), Visible::offMarket, Visible::offMarket,
            Report::offMarket },
    };
    const std::pair<Code::Value, int> offMarketOnly[] = { { Code::adminOrphanedActive, 810 },
        { Code::adminOrphanedAcceptedOffer, 820 }, { Code::adminOrphanedUnderContract, 824 },
        { Code::adminOrphanedExpired, 830 }, { Code::adminOrphanedRented, 840 }, { Code::adminOrphanedSold, 850 },
        { Code::adminOrphanedWithdrawn, 860 }, { Code::listhubDeleted, 999 } };
    for (const auto& [code, raw] : offMarketOnly) {
        rows.append({ code, raw, "", "OFF MARKET", nullptr, "OffMarketBanner", Banner::OffMarket, ohText, ohBg,
            std::nullopt, Visible::offMarket, std::nullopt });
    }
    return rows;
}

class ListingStatusCodeTest : public ::testing::Test
{
protected:
    // The banner images come straight from the source tree's catalogue.
    void SetUp() override
    {
        m_saved = UIImage::catalogFolders();
        UIImage::setCatalogFolders(
            { QDir::cleanPath(testsupport::testDataPath(u"/../../resources/images")) });
    }
    void TearDown() override { UIImage::setCatalogFolders(m_saved); }

private:
    QStringList m_saved;
};

TEST_F(ListingStatusCodeTest, EveryCaseMatchesItsRow)
{
    const QList<Expected> rows = expectedRows();
    ASSERT_EQ(rows.size(), Code::allCases().size());
    for (int i = 0; i < rows.size(); ++i) {
        const Expected& e = rows[i];
        const Code code = e.code;
        SCOPED_TRACE(e.raw);
        EXPECT_EQ(Code::allCases().at(i), e.code) << "declaration order";
        EXPECT_EQ(code.rawValue(), e.raw);
        EXPECT_EQ(Code::fromRawValue(e.raw), code);
        EXPECT_EQ(code.toString(), QString::fromUtf8(e.name));
        EXPECT_EQ(code.bannerText(), QString::fromUtf8(e.banner));
        EXPECT_EQ(code.labelText(), e.label ? std::optional<QString>(QString::fromUtf8(e.label)) : std::nullopt);
        EXPECT_EQ(code.accessibilityIdentifier(), QString::fromUtf8(e.identifier));
        EXPECT_EQ(code.bannerImageName().has_value(), e.image.has_value());
        if (e.image) {
            EXPECT_EQ(*code.bannerImageName(), *e.image);
            ASSERT_TRUE(code.bannerImage().has_value());
            EXPECT_FALSE(code.bannerImage()->isNull());
        } else {
            EXPECT_FALSE(code.bannerImage().has_value());
        }
        // The badge colours are the palette's own objects.
        EXPECT_EQ(&code.textColor(), e.text);
        EXPECT_EQ(&code.backgroundColor(), e.background);
        const auto visible = code.visibleListingStatus();
        EXPECT_EQ(visible.has_value(), e.visible.has_value());
        if (visible && e.visible) {
            EXPECT_EQ(*visible, *e.visible);
        }
        EXPECT_EQ(code.toVisibleStatus(), e.toVisible);
        const auto report = code.reportListingStatus();
        EXPECT_EQ(report.has_value(), e.report.has_value());
        if (report && e.report) {
            EXPECT_EQ(*report, *e.report);
        }
    }
}

TEST_F(ListingStatusCodeTest, UnknownCodesHaveNoStatus)
{
    for (int raw : { 811, 1, -1, 1000, 26, 641 }) {
        SCOPED_TRACE(raw);
        EXPECT_FALSE(Code::fromRawValue(raw).has_value());
    }
}

TEST_F(ListingStatusCodeTest, BannerImageIsAbsentWhenTheCatalogueLacksIt)
{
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
    const QList<Visible> some { Visible::active, Visible::inContract, Visible::offMarket, Visible::soldOrRented,
        Visible::expired };
    EXPECT_EQ(Visible::DefaultCodes(false), some);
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
    const QList<Row> rows {
        { Report::active, "Active", { Code::active, Code::acceptedOffer }, ListingSection::active },
        { Report::inContract, "In Contract", { Code::underContract }, ListingSection::inContract },
        { Report::offMarket, "Off Market",
            { Code::permanentlyOffMarket, Code::unknown, Code::temporarilyOffMarket, Code::expired },
            ListingSection::offMarket },
        { Report::sold, "Sold", { Code::sold }, ListingSection::sold },
        { Report::rented, "Rented", { Code::rented }, ListingSection::rented },
    };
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
    QSet<Code> seenVisible;
    for (const Visible& status : Visible::allCases()) {
        const QSet<Code> codes = status.listingStatusCodes();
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
    const QSet<Code> set { Code::sold, Code::sold, Code::rented };
    EXPECT_EQ(set.size(), 2);
}

} // namespace

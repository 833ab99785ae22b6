// The wording of a listing's "More Info" rows (the detail's view model) beside its building rules (the record).
#include "Veltmoor/Detail/ListingDetailViewModel.h"
#include "Veltmoor/Models/Property.h"

#include "../Models/ModelFixtures.h"
#include "../User/UserTestEnvironment.h"

#include <gtest/gtest.h>

using modelfixtures::object;
using Item = Property::InfoItem;

namespace {

// The rows depend on who is signed in to the shared UserManager, so a test picks its viewer with
// signIn before asking for them. A test that has not called it yet gets the rows of a visitor,
// which one case below relies on.
class PropertyMoreInfo : public usertest::UserTestEnvironment
{
protected:
    // Signs in a user of `role` at the brokerage named `brokerage`.
    void signIn(const QString& role, const QString& brokerage = QStringLiteral("Moor Realty"))
    {
        // The default brokerage name equals the brokerage_name in `everything`, letter case
        // included. That match lets the broker see TOTAL COMMISSION; a listing of "Other Realty"
        // or "MOOR REALTY" gives no such row.
        auto user = std::make_shared<User>(QJsonObject { { "id", 7 }, { "email", "ann@example.com" },
            { "first_name", "Ann" }, { "role", role }, { "login_method", "email" },
            { "brokerage", QJsonObject { { "id", 3 }, { "name", brokerage }, { "aliases", QJsonArray {} } } } });
        // A role text other than "broker" has to become Client, so "user" signs in a client. A
        // failed assertion leaves this helper before the user is installed, but the calling test
        // still goes on.
        ASSERT_EQ(user->role(), role == QLatin1String("broker") ? Role::Broker : Role::Client);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
    }

    static QStringList titles(const QList<Item>& items)
    {
        // Order and repeats are kept, so comparing two of these lists shows a missing, extra or
        // moved row by its title before the values come into it.
        QStringList list;
        for (const Item& item : items)
            list.append(item.itemTitle);
        return list;
    }
};

// Every field these rows come from, as a co-op answer for an agent would carry it.
const char* everything = R"({"hoa_fee": 1234, "property_type_code": 550, "pct_tax_deductable": 40,
    "real_estate_tax": 987, "num_rooms": 5, "tax_benefit_desc": "", "commission_amount": 2.5,
    "commission_remarks": "Call first", "commission_total": 6, "brokerage_name": "Moor Realty",
    "commission_type": "Owner Pays", "must_allow_pets": true, "max_financing_pct": 80, "flip_tax_pct": 2,
    "flip_tax_amount": 15000, "flip_tax_description": "Paid by buyer", "number_of_shares": 0,
    "parents_for_kids": false, "subletting_allowed": true, "renting_allowed": false, "sponsored": false,
    "live_in_super": true, "board_approval": true, "galley_kitchen": true, "north_exposure": true,
    "east_exposure": true, "park_view": true, "floor_number": 0})";

} // namespace

TEST_F(PropertyMoreInfo, NothingGivesNoRows)
{
    signIn(QStringLiteral("broker"));
    Property p(object(R"({"id": 1})"));
    EXPECT_TRUE(ListingDetailViewModel::moreInfoItemsOf(p).isEmpty());
    EXPECT_TRUE(p.buildingRules().isEmpty());
}

TEST_F(PropertyMoreInfo, AgentsSeeEveryRowInOrder)
{
    signIn(QStringLiteral("broker"));
    Property p(object(everything));
    // Number formats differ by row: the commission 2.5 gets two decimals and reads "2.50%", while
    // the flip tax 2 stays "2%". "Owner Pays" is reworded to "LANDLORD". Zero shares and floor 0
    // still have rows, unlike a zero fee or room count.
    const QList<Item> expected {
        { "MONTHLY MAINTENANCE", "$1,234" },
        { "TAX DEDUCTIBLE", "40%" },
        { "MONTHLY PROPERTY TAX", "$987" },
        { "Number of Rooms", "5" },
        { "TAX BENEFIT", "" },
        { "BUYER'S AGENT COMMISSION", "2.50%" },
        { "COMMISSION NOTES", "Call first" },
        { "TOTAL COMMISSION", "6.00%" },
        { "COMMISSION TYPE", "LANDLORD" },
        { "Pets Allowed", "Yes" },
        { "Maximum Financing", "80%" },
        { "Flip Tax Percent", "2%" },
        { "Flip Tax Amount", "$15,000" },
        { "Flip Tax", "Paid by buyer" },
        { "Number of Shares", "0" },
        { "Parents For Kids", "No" },
        { "Subletting Allowed", "Yes" },
        { "Renting Allowed", "No" },
        { "Resale", "YES" },
        { "Board Approval Required", "Yes" },
        { "Kitchen", "Galley" },
        { "Exposures", "North, East" },
        { "Views", "Park" },
        { "Floor", "0" },
    };
    // Titles are compared first, so that a failure names the row that is gone or out of place; the
    // next check then covers the values too.
    EXPECT_EQ(titles(ListingDetailViewModel::moreInfoItemsOf(p)), titles(expected));
    EXPECT_EQ(ListingDetailViewModel::moreInfoItemsOf(p), expected);

    // The same listing as building rules. The percentage row is called "Flip Tax" here and "Flip
    // Tax Percent" above, and the live-in super appears in this list although the rows above leave
    // it out.
    const QList<Item> rules {
        { "Pets Allowed", "Yes" },
        { "Maximum Financing", "80%" },
        { "Flip Tax", "2%" },
        { "Flip Tax Amount", "$15,000" },
        { "Number of Shares", "0" },
        { "Parents For Kids", "No" },
        { "Subletting Allowed", "Yes" },
        { "Renting Allowed", "No" },
        { "Resale", "YES" },
        { "Live-In Super", "Yes" },
        { "Board Approval Required", "Yes" },
    };
    EXPECT_EQ(p.buildingRules(), rules);
}

TEST_F(PropertyMoreInfo, ClientsAndVisitorsSeeOnlyTheFirstSixKinds)
{
    const QStringList firstSix { "MONTHLY MAINTENANCE", "TAX DEDUCTIBLE", "MONTHLY PROPERTY TAX", "Number of Rooms",
        "TAX BENEFIT" };
    {
        // Has to come before signIn, because this half checks the rows while nobody is signed in.
        Property nobody(object(everything));
        EXPECT_EQ(titles(ListingDetailViewModel::moreInfoItemsOf(nobody)), firstSix);
    }
    signIn(QStringLiteral("user"));
    Property client(object(everything));
    EXPECT_EQ(titles(ListingDetailViewModel::moreInfoItemsOf(client)), firstSix);
    // The building rules are for everyone.
    EXPECT_EQ(client.buildingRules().size(), 11);
}

TEST_F(PropertyMoreInfo, TitlesValuesAndConditions)
{
    signIn(QStringLiteral("broker"));
    struct Case {
        const char* json;
        QString title;
        std::optional<QString> value; // nothing: no row with that title
    };
    // Each entry carries just the fields its row depends on. The type code picks the wording: 550
    // gives "MONTHLY MAINTENANCE" and "Flip Tax", no code gives "MONTHLY COMMON CHARGES" and
    // "Transfer Fee". A description that amounts to "none" or "no" drops its row whatever its
    // letter case or punctuation.
    const Case cases[] = {
        { R"({"hoa_fee": 1234, "property_type_code": 550})", "MONTHLY MAINTENANCE", "$1,234" },
        { R"({"hoa_fee": 1234, "property_type_code": 540})", "MONTHLY COMMON CHARGES", "$1,234" },
        { R"({"hoa_fee": 1234})", "MONTHLY COMMON CHARGES", "$1,234" },
        { R"({"hoa_fee": 0, "property_type_code": 550})", "MONTHLY MAINTENANCE", std::nullopt },
        { R"({"pct_tax_deductable": 0})", "TAX DEDUCTIBLE", std::nullopt },
        { R"({"commission_amount": 0})", "BUYER'S AGENT COMMISSION", std::nullopt },
        { R"({"commission_amount": -1})", "BUYER'S AGENT COMMISSION", std::nullopt },
        { R"({"commission_total": 6, "brokerage_name": "Other Realty"})", "TOTAL COMMISSION", std::nullopt },
        { R"({"commission_total": 6, "brokerage_name": "MOOR REALTY"})", "TOTAL COMMISSION", std::nullopt },
        { R"({"commission_total": 6})", "TOTAL COMMISSION", std::nullopt },
        { R"({"commission_type": "Variable"})", "COMMISSION TYPE", "Variable" },
        { R"({"flip_tax_description": "nOnE."})", "Transfer Fee", std::nullopt },
        { R"({"flip_tax_description": "--no--", "property_type_code": 550})", "Flip Tax", std::nullopt },
        { R"({"flip_tax_description": "2% of price"})", "Transfer Fee", "2% of price" },
        { R"({"flip_tax_description": "2% of price", "property_type_code": 530})", "Flip Tax", "2% of price" },
        { R"({"flip_tax_pct": 2, "property_type_code": 550})", "Flip Tax Percent", "2%" },
        { R"({"flip_tax_pct": 2.5})", "Transfer Fee Percent", "2.5%" },
        { R"({"flip_tax_pct": 0})", "Transfer Fee Percent", std::nullopt },
        { R"({"flip_tax_amount": 1500.4})", "Transfer Fee Amount", "$1,500" },
        { R"({"sponsored": true})", "Sponsor Unit", "YES" },
        { R"({"sponsored": false})", "Resale", "YES" },
        { R"({"live_in_super": true})", "Live-In Super", std::nullopt },
        { R"({"floor_number": 12})", "Floor", "12" },
        { R"({"num_rooms": 0})", "Number of Rooms", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        Property p(object(c.json));
        // Stays empty when no row has the title, and two empty optionals compare equal, so one
        // check covers both the expected value and the expected absence.
        std::optional<QString> found;
        for (const Item& item : ListingDetailViewModel::moreInfoItemsOf(p))
            if (item.itemTitle == c.title)
                found = item.itemValue;
        EXPECT_EQ(found, c.value);
    }

    // A zero flip tax still has its building-rule row.
    Property zero(object(R"({"flip_tax_pct": 0, "flip_tax_amount": 0})"));
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(zero.buildingRules(), (QList<Item> { { "Flip Tax", "0%" }, { "Flip Tax Amount", "$0" } }));
}

TEST_F(PropertyMoreInfo, DaysOnMarketAndKitchensBothKinds)
{
    signIn(QStringLiteral("broker"));
    Property p(object(R"({"galley_kitchen": true, "eat_in_kitchen": true})"));
    // Zero is a known number of days and has its row, first in the list. A count that was never
    // set gives none, as the tests above show.
    p.setDaysOnMarket(0);
    const QList<Item> rows = ListingDetailViewModel::moreInfoItemsOf(p);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0], (Item { "DAYS ON MARKET", "0" }));
    // Either order of the two kitchen kinds is accepted, so the rows make no promise about it.
    EXPECT_TRUE(rows[1].itemValue == QStringLiteral("Galley, Eat-In") || rows[1].itemValue == QStringLiteral("Eat-In, Galley"));
}

TEST_F(PropertyMoreInfo, RowsStayUntilRecalculatedAndPresetRulesWin)
{
    signIn(QStringLiteral("broker"));
    auto p = std::make_shared<Property>(object(R"({"num_rooms": 4})"));
    // The view model keeps the rows it worked out for a listing. Changing rooms from 4 to 6 and
    // the floor to 3 leaves "4" standing until recalculateMoreInfoItems is called, so code that
    // changes a shown listing has to make that call.
    ListingDetailViewModel detail(p, {}, {});
    EXPECT_EQ(detail.moreInfoItems(p), (QList<Item> { { "Number of Rooms", "4" } }));
    p->rooms = 6;
    p->floorNumber = 3;
    EXPECT_EQ(detail.moreInfoItems(p), (QList<Item> { { "Number of Rooms", "4" } }));
    detail.recalculateMoreInfoItems(p);
    EXPECT_EQ(detail.moreInfoItems(p), (QList<Item> { { "Number of Rooms", "6" }, { "Floor", "3" } }));
    // Another listing has its own rows, and none has none.
    auto other = std::make_shared<Property>(object(R"({"floor_number": 9})"));
    EXPECT_EQ(detail.moreInfoItems(other), (QList<Item> { { "Floor", "9" } }));
    EXPECT_TRUE(detail.moreInfoItems(nullptr).isEmpty());

    // A preset list replaces the computed rules as a whole. The live-in super set next would
    // otherwise add a row of its own, but the result stays the single "House Rules" row.
    p->buildingRulesList = QList<Item> { { "House Rules", "Strict" } };
    p->hasLiveInSuper = true;
    EXPECT_EQ(p->buildingRules(), *p->buildingRulesList);
}

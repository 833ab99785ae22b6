/*
 * Checks the conversions between enum values and server texts in both directions: the RawValue
 * functions give the text, and the FromRawValue functions give a value or a result that tests
 * false. Literal texts pin the wire format, and round trips over the enum values check that the
 * two directions agree.
 */
#include "Veltmoor/User/Privilege.h"
#include "Veltmoor/User/LoginMethod.h"
#include "Veltmoor/User/Role.h"
#include "Veltmoor/User/UserManager.h"

#include <gtest/gtest.h>

// The raw texts are what the server sends and what older archives hold: every case must read
// back from its own text, and nothing else may match (letter case counts).
TEST(PrivilegeTest, EveryPrivilegeReadsBackFromItsServerText)
{
    // The texts are spelled out because a round trip alone would still pass if both directions
    // shared the same wrong text.
    const std::pair<Privilege, const char*> cases[] = {
        { Privilege::TownhouseCharts, "townhouse_charts" },
        { Privilege::ListingManagement, "manage_listings" },
        { Privilege::GlobalListingManagement, "manage_all_listings" },
        { Privilege::ManagementCharts, "management_charts" },
        { Privilege::CanSearchInBrokerage, "search_in_brokerage" },
    };
    for (const auto& [privilege, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(privilegeRawValue(privilege), QString::fromLatin1(text));
        EXPECT_EQ(privilegeFromRawValue(QString::fromLatin1(text)), privilege);
    }
}

TEST(PrivilegeTest, TextsThatAreNoRawValueGiveNothing)
{
    // Wrong case, a space at either end, the empty text and a feature's text: the lookup neither
    // trims nor folds case, and privileges and features do not share texts.
    for (const char* text : { "Manage_all_listings", "MANAGE_LISTINGS", " manage_listings", "manage_listings ", "",
             "search_alert_feature" }) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(privilegeFromRawValue(QString::fromLatin1(text)));
    }
}

TEST(PrivilegeTest, FeaturesReadFromExactTextsOnly)
{
    EXPECT_EQ(featureFromRawValue(QStringLiteral("search_alert_feature")), UserManager::Feature::SearchAlerts);
    EXPECT_EQ(featureFromRawValue(QStringLiteral("detail_modal_charts")), UserManager::Feature::EntityDetailCharts);
    EXPECT_EQ(featureRawValue(UserManager::Feature::SearchAlerts), QStringLiteral("search_alert_feature"));
    EXPECT_EQ(featureRawValue(UserManager::Feature::EntityDetailCharts), QStringLiteral("detail_modal_charts"));
    EXPECT_FALSE(featureFromRawValue(QStringLiteral("Search_alert_feature")));
    // The reverse of the check above: a privilege's text is no feature.
    EXPECT_FALSE(featureFromRawValue(QStringLiteral("manage_listings")));
}

TEST(PrivilegeTest, RolesAndLoginMethodsUseTheServerTexts)
{
    // A client is "user" on the wire, not "client".
    EXPECT_EQ(roleFromRawValue(QStringLiteral("user")), Role::Client);
    EXPECT_EQ(roleFromRawValue(QStringLiteral("broker")), Role::Broker);
    // "unknown" is a text of its own that yields Role::Unknown; an unrecognised text such as
    // "client" yields no value at all, not Unknown.
    EXPECT_EQ(roleFromRawValue(QStringLiteral("unknown")), Role::Unknown);
    EXPECT_FALSE(roleFromRawValue(QStringLiteral("client")));
    EXPECT_FALSE(roleFromRawValue(QStringLiteral("Broker")));
    for (auto role : { Role::Client, Role::Broker, Role::Unknown })
        EXPECT_EQ(roleFromRawValue(roleRawValue(role)), role);

    EXPECT_EQ(loginMethodFromRawValue(QStringLiteral("google")), LoginMethod::Google);
    EXPECT_EQ(loginMethodFromRawValue(QStringLiteral("email")), LoginMethod::Email);
    EXPECT_FALSE(loginMethodFromRawValue(QStringLiteral("Email")));
    // LoginMethod::Unknown is covered by this round trip only; its text is not pinned here.
    for (auto method : { LoginMethod::Google, LoginMethod::Email, LoginMethod::Unknown })
        EXPECT_EQ(loginMethodFromRawValue(loginMethodRawValue(method)), method);
}

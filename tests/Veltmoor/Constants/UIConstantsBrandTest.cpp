/*
 * Checks that the brand colour functions answer from the signed-in user's brokerage scheme and
 * fall back to fixed colours when there is no user, no firm or no entry for a key. The fixture
 * signs users in through the shared user manager with a scheme built as JSON, and the tests then
 * call the colour functions, which read that shared state afresh, so the sign-in has to come
 * before the call. Chart, pie, calculator and header palettes are checked as compositions of the
 * same brand colours. The last test takes its scheme from a server's login answer instead.
 */
#include "Veltmoor/Constants/UIConstants.h"

#include "Veltmoor/User/UserTestEnvironment.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Network/APIClient.h"

#include "support/StandInServer.h"

#include <gtest/gtest.h>

using namespace UIConstants;

namespace {

class UIConstantsBrandTest : public usertest::UserTestEnvironment
{
protected:
    // Signs in a user of a firm with `colors` as its scheme (no scheme when null, no firm when
    // `withFirm` is false).
    static void signInWithScheme(const QJsonValue& colors, bool withFirm = true)
    {
        // A null `colors` leaves the key out altogether, while an empty object is inserted as it
        // is, so a missing scheme and an empty one stay two separate cases.
        QJsonObject firm { { "id", 7 } };
        if (!colors.isNull())
            firm.insert(QStringLiteral("colors"), colors);
        QJsonObject raw { { "id", 1 }, { "email", "a@example.com" }, { "first_name", "A" } };
        if (withFirm)
            raw.insert(QStringLiteral("brokerage"), firm);
        // Replaces whoever was signed in before, so a test can call this repeatedly without
        // logging out in between.
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(std::make_shared<User>(raw));
    }

    // Drops the alpha, so two colours that differ just in opacity give the same text; checks that
    // care about opacity read alphaF() themselves. Upper case because QColor::name() writes its
    // hex digits in lower case.
    static QString hex(const QColor& color) { return color.name(QColor::HexRgb).toUpper(); }

    // First and FirstChart part ways here: without a scheme the accent is bright green and the
    // first chart colour #05C7F2, though one scheme key feeds both. Some fallbacks are shared,
    // such as #FF3C64 for Third and FirstTownhouse, so telling those two apart is left to the
    // per-key test.
    static void expectFallbacks()
    {
        EXPECT_EQ(BaseColors::First(), Constants::Colors::brightGreen());
        EXPECT_EQ(hex(BaseColors::FirstChart()), QStringLiteral("#05C7F2"));
        EXPECT_EQ(hex(BaseColors::Second()), QStringLiteral("#FFD000"));
        EXPECT_EQ(hex(BaseColors::Third()), QStringLiteral("#FF3C64"));
        EXPECT_EQ(hex(BaseColors::Fourth()), QStringLiteral("#98FF6B"));
        EXPECT_EQ(BaseColors::Fifth(), Constants::Colors::tradewindColor());
        EXPECT_EQ(hex(BaseColors::Median()), QStringLiteral("#9768D1"));
        EXPECT_EQ(hex(BaseColors::Normal()), QStringLiteral("#BCBEC0"));
        EXPECT_EQ(hex(BaseColors::FirstTownhouse()), QStringLiteral("#FF3C64"));
        EXPECT_EQ(hex(BaseColors::Odd()), QStringLiteral("#BCBEC0"));
        EXPECT_EQ(hex(BaseColors::Even()), QStringLiteral("#98FF6B"));
        EXPECT_EQ(hex(BaseColors::Condo()), QStringLiteral("#FFD000"));
        EXPECT_EQ(hex(BaseColors::Coop()), QStringLiteral("#05C7F2"));
    }
};

} // namespace

TEST_F(UIConstantsBrandTest, FixedColours)
{
    EXPECT_EQ(QColor(Constants::Colors::brightGreen()), QColor(14, 232, 160));
    EXPECT_EQ(hex(Charts::Colors::Tradewind), QStringLiteral("#37D2BE"));
    EXPECT_EQ(hex(BaseColors::StandardRed), QStringLiteral("#BC6464"));
    EXPECT_EQ(BaseColors::StandardRed.value().alphaF(), 1.0f);
}

TEST_F(UIConstantsBrandTest, GuestsAndFirmsWithoutASchemeGetTheFallbacks)
{
    {
        // Has to stay ahead of the other cases, since their sign-ins leave a user behind.
        SCOPED_TRACE("guest");
        expectFallbacks();
    }
    {
        SCOPED_TRACE("no firm");
        signInWithScheme(QJsonValue::Null, false);
        expectFallbacks();
    }
    {
        SCOPED_TRACE("firm without a scheme");
        signInWithScheme(QJsonValue::Null);
        expectFallbacks();
    }
    {
        SCOPED_TRACE("empty scheme");
        signInWithScheme(QJsonObject {});
        expectFallbacks();
    }
}

TEST_F(UIConstantsBrandTest, EachFunctionReadsItsOwnSchemeKey)
{
    using Function = QColor (*)();
    // color0 is not in the table because First and FirstChart both read it, which would break the
    // rule checked here that one key changes one function; the next test covers it.
    const std::pair<const char*, Function> cases[] = {
        { "color1", BaseColors::Second },
        { "color2", BaseColors::Third },
        { "color3", BaseColors::Fourth },
        { "color4", BaseColors::Fifth },
        { "median", BaseColors::Median },
        { "normal", BaseColors::Normal },
        { "townhouse1", BaseColors::FirstTownhouse },
        { "odd", BaseColors::Odd },
        { "even", BaseColors::Even },
        { "condo", BaseColors::Condo },
        { "coop", BaseColors::Coop },
    };
    for (const auto& [key, function] : cases) {
        SCOPED_TRACE(key);
        // A scheme with a single key, replacing that of the pass before. Were the old key to
        // linger, its function would still answer #123456 and fail the inner loop.
        signInWithScheme(QJsonObject { { QString::fromLatin1(key), "#123456" } });
        // #123456 equals none of the fallbacks, so seeing it proves that the value came from the
        // scheme.
        EXPECT_EQ(hex(function()), QStringLiteral("#123456"));
        // Every other function still answers its fallback.
        for (const auto& [otherKey, other] : cases) {
            // Function addresses are compared to skip the function under test; the other ten must
            // be untouched by this key.
            if (other != function) {
                EXPECT_NE(hex(other()), QStringLiteral("#123456")) << otherKey;
            }
        }
    }
}

TEST_F(UIConstantsBrandTest, FirstColourIsBothTheAccentAndTheFirstChartColour)
{
    // The fallback works key by key: Second and Normal are not in this scheme and keep #FFD000 and
    // #BCBEC0, although the firm has one.
    signInWithScheme(QJsonObject { { "color0", "#112233" }, { "median", "#445566" } });
    EXPECT_EQ(hex(BaseColors::First()), QStringLiteral("#112233"));
    EXPECT_EQ(hex(BaseColors::FirstChart()), QStringLiteral("#112233"));
    EXPECT_EQ(hex(BaseColors::Second()), QStringLiteral("#FFD000"));
    EXPECT_EQ(hex(BaseColors::Median()), QStringLiteral("#445566"));
    EXPECT_EQ(hex(BaseColors::Normal()), QStringLiteral("#BCBEC0"));
    EXPECT_EQ(Charts::Colors::DefaultSequence().first(), QColor(0x11, 0x22, 0x33));
    EXPECT_EQ(Analytics::ChartCreation::Header::Color(), QColor(0x11, 0x22, 0x33));

    // Asked at every call: signing out brings the fallbacks back at once.
    UserManager::sharedManager().logoutCurrentUser();
    expectFallbacks();
    EXPECT_EQ(Analytics::ChartCreation::Header::Color(), Constants::Colors::brightGreen());
}

TEST_F(UIConstantsBrandTest, ColourSequencesFollowTheBrandColours)
{
    const QList<QColor> guestDefault = Charts::Colors::DefaultSequence();
    ASSERT_EQ(guestDefault.size(), 5);
    QStringList names;
    for (const auto& color : guestDefault)
        names.append(hex(color));
    EXPECT_EQ(names, QStringList({ "#05C7F2", "#FFD000", "#FF3C64", "#98FF6B", "#37D2BE" }));
    EXPECT_EQ(Charts::Pie::Multiple::Colors(), guestDefault);

    // Each key gets its own blue value from 1 to 8, so a colour's place in a sequence tells which
    // key it came from: #000004 is QColor(0, 0, 4), the median.
    signInWithScheme(QJsonObject { { "coop", "#000001" }, { "condo", "#000002" }, { "townhouse1", "#000003" },
        { "median", "#000004" }, { "normal", "#000005" }, { "even", "#000006" }, { "odd", "#000007" },
        { "color0", "#000008" } });
    const QColor coop(0, 0, 1), condo(0, 0, 2), townhouse(0, 0, 3), median(0, 0, 4), normal(0, 0, 5), even(0, 0, 6),
        odd(0, 0, 7), first(0, 0, 8);
    // The order matters: the legend names checked next pair with these colours by position, co-op
    // first, then condo, then townhouse.
    EXPECT_EQ(Charts::StackedBar::Colors::Sequence(), QList<QColor>({ coop, condo, townhouse }));
    EXPECT_EQ(Charts::StackedBar::Legend::Sequence.value(), QStringList({ "CO-OP", "CONDO", "TOWNHOUSE" }));
    // Five bars with the median in the middle and two normal ones on either side.
    EXPECT_EQ(Charts::Bar::Colors::Median(), QList<QColor>({ normal, normal, median, normal, normal }));
    EXPECT_EQ(Charts::Colors::Location(), QList<QColor>({ even, odd }));
    EXPECT_EQ(Charts::Median::Colors::Sequence(), QList<QColor>({ first }));
    EXPECT_EQ(Charts::MultipleBar::Colors::Sequence(), QList<QColor>({ first, normal }));
    EXPECT_EQ(Charts::Pie::Binary::Colors(), QList<QColor>({ first, normal }));
    // Looked up by property type, not by position; the key here is co-op with a hyphen, unlike the
    // scheme's coop.
    const auto byType = Charts::Bar::Colors::ForPropertyType();
    EXPECT_EQ(byType.size(), 3);
    EXPECT_EQ(byType.value("townhouse"), townhouse);
    EXPECT_EQ(byType.value("condo"), condo);
    EXPECT_EQ(byType.value("co-op"), coop);

    const auto monthly = Calculator::Colors::Monthly();
    ASSERT_EQ(monthly.size(), 3);
    EXPECT_EQ(monthly[0], first);
    // rgb() reports a colour as opaque, so this compares red, green and blue alone, and the fade
    // is checked by itself. The tolerance of 0.01 allows for QColor storing alpha as an integer.
    EXPECT_EQ(monthly[1].rgb(), first.rgb());
    EXPECT_NEAR(monthly[1].alphaF(), 0.55, 0.01);
    EXPECT_NEAR(monthly[2].alphaF(), 0.3, 0.01);
    const auto overall = Calculator::Colors::Overall();
    ASSERT_EQ(overall.size(), 2);
    EXPECT_EQ(overall[0], first);
    EXPECT_NEAR(overall[1].alphaF(), 0.55, 0.01);
}

// The demo agent signed in on a seeded stand-in brings its brokerage's palette, and the app draws in it.
TEST_F(UIConstantsBrandTest, TheStandInsDemoAgentBringsItsBrokeragesColours)
{
    const QString password = QStringLiteral("palette-test-password");
    testsupport::StandInServer server({ "--seed", "--seed-size", "20", "--demo-password", password });
    ASSERT_TRUE(server.isRunning());
    // Must precede the request, which would otherwise go to whatever root URL was set before.
    APIClient::setRootURL(server.rootURL());
    bool answered = false;
    APIClient::sharedClient().authenticateUser(
        { { QStringLiteral("user"),
            QJsonObject { { QStringLiteral("email"), "agent@veltmoor.example" }, { QStringLiteral("password"), password } } } },
        std::nullopt, APIClient::AuthType::login, [&answered](APIResponse<AuthenticationResponse> response) {
            // Set for a failed answer too, so a refused login ends the wait at once and is caught
            // by the user checks instead of running into the 5-second limit.
            answered = true;
            if (const auto* value = response.valueIfSuccess(); value && value->authenticatedUser)
                UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(value->authenticatedUser);
        });
    ASSERT_TRUE(testsupport::waitUntil([&] { return answered; }, 5000));
    const auto user = UserManager::sharedManager().currentUser();
    ASSERT_NE(user, nullptr);
    ASSERT_NE(user->brokerage(), nullptr);
    const std::shared_ptr<ColorModel> scheme = user->brokerage()->colors();
    ASSERT_NE(scheme, nullptr);
    for (const auto& color : { scheme->oddColor, scheme->coopColor, scheme->evenColor, scheme->condoColor,
             scheme->firstColor, scheme->secondColor, scheme->thirdColor, scheme->fourthColor, scheme->fifthColor,
             scheme->sixthColor, scheme->medianColor, scheme->normalColor, scheme->firstTownhouseColor,
             scheme->secondTownhouseColor })
        EXPECT_TRUE(color.has_value());
    EXPECT_EQ(BaseColors::First(), *scheme->firstColor);
    // Equality with the scheme would also hold if the palette happened to use the fallback green;
    // this rules that out.
    EXPECT_NE(BaseColors::First(), Constants::Colors::brightGreen());
    EXPECT_EQ(BaseColors::Coop(), *scheme->coopColor);
}

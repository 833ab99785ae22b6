#include "Veltmoor/Models/ServiceTimestamp.h"

#include "ModelFixtures.h"
#include "Veltmoor/Search/ElasticsearchDateFormatter.h"

#include <gtest/gtest.h>

namespace {

class ServiceTimestampTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(modelfixtures::devicePinned); }
};

} // namespace

// The common form is read directly and everything else by the general formatter: both must
// name the same instant, or nothing, for every text.
TEST_F(ServiceTimestampTest, ReadsEveryTextAsTheGeneralFormatterDoes)
{
    const ElasticsearchDateFormatter general;
    const char* texts[] = {
        "2018-06-16T13:05:00.000-0400",
        "2018-06-16T13:05:00.250+0000",
        "2026-03-08T02:30:00.000-0500", // inside the spring-forward gap of the device's zone
        "2026-11-01T01:30:00.000-0400", // the repeated autumn hour
        "2024-02-29T23:59:59.999+1345",
        "1970-01-01T00:00:00.000+0000",
        "1969-12-31T23:59:59.999-0000",
        "2023-02-29T10:00:00.000-0500", // no such day
        "2018-13-01T10:00:00.000-0500",
        "2018-06-16T24:00:00.000-0400",
        "2018-06-16T13:60:00.000-0400",
        "2018-06-16T13:05:60.000-0400",
        "2018-06-16T13:05:00.000-2400",
        "2018-06-16T13:05:00.000-0460",
        "2018-06-16 13:05:00.000-0400",
        "2018-06-16T13:05:00.000Z",
        "2018-06-16T13:05:00.000-04:00",
        "2018-06-16T13:05:00-0400",
        "1582-10-10T12:00:00.000+0000", // before the Gregorian reform
        "0000-01-01T00:00:00.000+0000",
        "2018-0６-16T13:05:00.000-0400", // a full-width digit
        "",
    };
    for (const char* raw : texts) {
        const QString text = QString::fromUtf8(raw);
        SCOPED_TRACE(raw);
        const auto expected = general.date(text);
        const auto read = ServiceTimestamp::fromText(text);
        ASSERT_EQ(read.has_value(), expected.has_value() && expected->isValid());
        if (read) {
            EXPECT_EQ(read->toMSecsSinceEpoch(), expected->toMSecsSinceEpoch());
            // Dates show in the device's zone.
            EXPECT_EQ(read->date(), expected->toLocalTime().date());
            EXPECT_EQ(read->time(), expected->toLocalTime().time());
        }
    }
}

TEST_F(ServiceTimestampTest, TextsGoBackToTheSameInstant)
{
    const QDateTime instant = modelfixtures::newYork(2018, 6, 16, 13, 5).addMSecs(250);
    const auto back = ServiceTimestamp::fromText(ServiceTimestamp::text(instant));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, instant);
    EXPECT_TRUE(ServiceTimestamp::text(QDateTime()).isEmpty());
    EXPECT_EQ(ServiceTimestamp::read(modelfixtures::object(R"({"d": 5})"), u"d"), std::nullopt);
}

// Texts the general formatter reads to years no archive or answer can write back (found by fuzzing
// the listing readers): nothing, so that no record holds a date it cannot store.
TEST_F(ServiceTimestampTest, YearsBeyondFourDigitsAreNoDates)
{
    for (const char* raw : { "15112-09-16T13:08:00.000+0000", "99999-01-01T00:00:00.000+0000" }) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(ServiceTimestamp::fromText(QString::fromUtf8(raw)), std::nullopt);
    }
    const auto last = ServiceTimestamp::fromText(QStringLiteral("9999-12-31T00:00:00.000+0000"));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->toUTC().date(), QDate(9999, 12, 31));
}

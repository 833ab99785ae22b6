/*
 * Covers how an open house is read from JSON, worded as a time range and carried through an
 * archive. A complete sample fixes the expected fields, while others omit values or mistype them,
 * which mostly leaves the field absent instead of giving it a default. The archive tests compare a
 * record with its restored copy, then read an archive filled by hand with values of the wrong
 * type.
 */
#include "Veltmoor/Models/OpenHouse.h"

#include "ModelFixtures.h"
#include "Veltmoor/Extension/VeltmoorDateFormatter.h"

#include <gtest/gtest.h>

using namespace modelfixtures;

namespace {

// The -0400 offset is New York's summer time, so 13:00 here is the same instant as the 13:00 that
// newYork() builds for that June day.
const char* const fullOpenHouse = R"({
    "id": 555, "listing_agent_id": "a-17", "start_time": "2018-06-16T13:00:00.000-0400",
    "end_time": "2018-06-16T15:30:00.000-0400", "date": "Sat, Jun 16", "start_string": "1:00 PM",
    "end_string": "3:30 PM", "public": true, "by_appointment_only": false, "remarks": "Bring ID",
    "listing_id": "77", "property_id": 9, "rets_open_house_id": "r", "mls_id": "m", "rebny_id": "x",
    "created_at": "2018-06-01T09:00:00.000-0400", "updated_at": "2018-06-02T09:00:00.000-0400"})";

// Two absent optionals compare equal, so this also shows that a missing field stayed missing. A
// field added to the record goes unchecked by the archive tests until it is compared here.
void expectSameFields(const OpenHouse& a, const OpenHouse& b)
{
    EXPECT_EQ(a.objectId(), b.objectId());
    EXPECT_EQ(a.listingAgentID, b.listingAgentID);
    EXPECT_EQ(a.startTime, b.startTime);
    EXPECT_EQ(a.endTime, b.endTime);
    EXPECT_EQ(a.dateString, b.dateString);
    EXPECT_EQ(a.startString, b.startString);
    EXPECT_EQ(a.endString, b.endString);
    EXPECT_EQ(a.isPublic, b.isPublic);
    EXPECT_EQ(a.byAppointmentOnly, b.byAppointmentOnly);
    EXPECT_EQ(a.remarks, b.remarks);
    EXPECT_EQ(a.listingID, b.listingID);
}

} // namespace

TEST(OpenHouse, ReadsEveryField)
{
    ASSERT_TRUE(devicePinned);
    const OpenHouse openHouse(object(fullOpenHouse));
    // The numeric id becomes text, whereas numbers given as agent and listing ids are dropped, as
    // the mistyped sample below shows.
    EXPECT_EQ(openHouse.objectId(), QStringLiteral("555"));
    EXPECT_EQ(openHouse.listingAgentID, QStringLiteral("a-17"));
    EXPECT_EQ(openHouse.startTime, newYork(2018, 6, 16, 13, 0));
    EXPECT_EQ(openHouse.endTime, newYork(2018, 6, 16, 15, 30));
    EXPECT_EQ(openHouse.dateString, QStringLiteral("Sat, Jun 16"));
    EXPECT_EQ(openHouse.startString, QStringLiteral("1:00 PM"));
    EXPECT_EQ(openHouse.endString, QStringLiteral("3:30 PM"));
    EXPECT_EQ(openHouse.isPublic, true);
    EXPECT_EQ(openHouse.byAppointmentOnly, false);
    EXPECT_EQ(openHouse.remarks, QStringLiteral("Bring ID"));
    EXPECT_EQ(openHouse.listingID, QStringLiteral("77"));
    // Full hours lose their minutes and a shared PM is written once: 1:00 PM to 3:30 PM reads 1 -
    // 3:30 PM.
    EXPECT_EQ(VeltmoorDateFormatter().openHouseTimeFormat(openHouse), QStringLiteral("Sat, Jun 16, 1 - 3:30 PM"));
}

TEST(OpenHouse, MissingOrMistypedValuesStayAbsent)
{
    const OpenHouse empty(QJsonObject {});
    EXPECT_EQ(empty.objectId(), QStringLiteral("NA"));
    expectSameFields(empty, OpenHouse(object(R"({"id": "NA"})")));
    EXPECT_EQ(empty.isPublic, std::nullopt);

    const OpenHouse odd(object(R"({
        "listing_agent_id": 17, "listing_id": 77, "start_time": "2018-06-16", "end_time": 1529168400,
        "date": "Sat, Jun 16", "start_string": "1:00 PM", "end_string": null, "public": "true",
        "by_appointment_only": 1, "remarks": ["x"]})"));
    EXPECT_EQ(odd.listingAgentID, std::nullopt);
    EXPECT_EQ(odd.listingID, std::nullopt);
    EXPECT_EQ(odd.startTime, std::nullopt); // a bare day is no timestamp
    EXPECT_EQ(odd.endTime, std::nullopt);
    EXPECT_EQ(odd.dateString, QStringLiteral("Sat, Jun 16"));
    EXPECT_EQ(odd.startString, QStringLiteral("1:00 PM"));
    EXPECT_EQ(odd.endString, std::nullopt);
    // The text "true" is not taken for a flag, but the number 1 below is.
    EXPECT_EQ(odd.isPublic, std::nullopt);
    EXPECT_EQ(odd.byAppointmentOnly, true);
    EXPECT_EQ(odd.remarks, std::nullopt);
}

TEST(OpenHouse, OneTimestampForBothEnds)
{
    // How a listing's "open_house_dates" become open houses.
    for (const char* text : { "2018-06-16T13:00:00.000-0400", "June 16" }) {
        SCOPED_TRACE(text);
        const QString value = QString::fromLatin1(text);
        const OpenHouse openHouse(
            QJsonObject { { OpenHouse::kStartTimeKey, value }, { OpenHouse::kEndTimeKey, value } });
        // Only agreement is required, so two absent times would pass as well.
        EXPECT_EQ(openHouse.startTime, openHouse.endTime);
    }
}

TEST(OpenHouse, ArchiveKeepsFieldsInstantsAndAbsentFlags)
{
    const OpenHouse full(object(fullOpenHouse));
    const auto restored = roundTrip(full);
    ASSERT_TRUE(restored);
    expectSameFields(*restored, full);

    // 13:00:00.123 at +0200 is 11:00:00.123 UTC. Start times compare to the millisecond, so an
    // archive that rounded them to whole seconds would fail.
    const OpenHouse sparse(object(R"({"id": 9, "public": false, "start_time": "2018-06-16T13:00:00.123+0200"})"));
    const auto restoredSparse = roundTrip(sparse);
    ASSERT_TRUE(restoredSparse);
    expectSameFields(*restoredSparse, sparse);
    // A flag has three states: false must come back as false, and one that was not given must come
    // back absent.
    EXPECT_EQ(restoredSparse->isPublic, false);
    EXPECT_EQ(restoredSparse->byAppointmentOnly, std::nullopt);

    // Nothing but the identifier is written for an empty open house.
    const auto reader = platform::KeyedUnarchiver::rootReader(
        platform::KeyedArchiver::archivedData(OpenHouse(object(R"({"id": 3})"))), OpenHouse::codingClassName());
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->allKeys(), QStringList { QStringLiteral("id") });
}

TEST(OpenHouse, DamagedArchiveLeavesFieldsAbsent)
{
    // The archive carries the expected class name, so a record is still restored, and a mistyped
    // value costs only its own field.
    const auto restored = fromArchiveValues<OpenHouse>([](platform::KeyedArchiver& archive) {
        archive.encodeString(QStringLiteral("8"), QStringLiteral("id"));
        archive.encodeString(QStringLiteral("2018-06-16T13:00:00.000-0400"), QStringLiteral("start_time"));
        archive.encodeNull(QStringLiteral("end_time"));
        archive.encodeString(QStringLiteral("yes"), QStringLiteral("public"));
        archive.encodeInteger(1, QStringLiteral("by_appointment_only"));
        archive.encodeDate(newYork(2018, 6, 16), QStringLiteral("remarks"));
    });
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->objectId(), QStringLiteral("8"));
    // The JSON reader accepts this timestamp text and takes the number 1 for a true flag; the
    // archive reader does neither.
    EXPECT_EQ(restored->startTime, std::nullopt);
    EXPECT_EQ(restored->endTime, std::nullopt);
    EXPECT_EQ(restored->isPublic, std::nullopt);
    EXPECT_EQ(restored->byAppointmentOnly, std::nullopt);
    EXPECT_EQ(restored->remarks, std::nullopt);
}

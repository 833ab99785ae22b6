/*
 * Checks that a colour scheme reads its colours from JSON by key, writes them to a keyed archive
 * and comes back the same. The fields table ties JSON keys to ColorModel members, so one loop can
 * test them all in the same way. Values pass from parse() or a hand-built QJsonObject into the
 * model, and in the archive tests on through roundTrip(). hex() and presentCount() turn the
 * optional colours into plain values that print well when a check fails.
 */
#include "Veltmoor/Constants/ColorModel.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

namespace {

// Malformed JSON yields an empty object rather than an error, so a typing slip in a test's text
// shows up as absent colours.
QJsonObject parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

using Member = std::optional<QColor> ColorModel::*;

struct Field
{
    const char* key;
    Member member;
};

// A new colour needs a row here, or presentCount() misses it and the loops leave it untested.
const QList<Field> fields = {
    { "odd", &ColorModel::oddColor },
    { "coop", &ColorModel::coopColor },
    { "even", &ColorModel::evenColor },
    { "condo", &ColorModel::condoColor },
    { "color0", &ColorModel::firstColor },
    { "color1", &ColorModel::secondColor },
    { "color2", &ColorModel::thirdColor },
    { "color3", &ColorModel::fourthColor },
    { "color4", &ColorModel::fifthColor },
    { "color5", &ColorModel::sixthColor },
    { "median", &ColorModel::medianColor },
    { "normal", &ColorModel::normalColor },
    { "townhouse1", &ColorModel::firstTownhouseColor },
    { "townhouse2", &ColorModel::secondTownhouseColor },
};

// has_value() adds 0 or 1, so a stray colour set by the wrong key raises the count even where a
// test doesn't name that member.
int presentCount(const ColorModel& model)
{
    int count = 0;
    for (const Field& field : fields)
        count += (model.*field.member).has_value();
    return count;
}

// The text leaves out opacity: a colour at alpha 0.4 and its opaque twin give the same string.
QString hex(const std::optional<QColor>& color)
{
    return color ? UIColor::toHexString(*color) : QStringLiteral("absent");
}

std::shared_ptr<ColorModel> roundTrip(const ColorModel& model)
{
    return platform::KeyedUnarchiver::unarchivedObject<ColorModel>(platform::KeyedArchiver::archivedData(model));
}

} // namespace

TEST(ColorModel, EveryKeyFillsItsOwnMember)
{
    int index = 0;
    for (const Field& field : fields) {
        SCOPED_TRACE(field.key);
        QJsonObject colors;
        // The position is written as two hex digits, which gives each key its own colour: index 3
        // makes #0a0b03 and index 13 makes #0a0b0d. Two swapped members could not pass unseen.
        colors.insert(QString::fromLatin1(field.key), QStringLiteral("#0a0b%1").arg(index, 2, 16, QChar('0')));
        const ColorModel model(colors);
        EXPECT_EQ(presentCount(model), 1);
        EXPECT_EQ(hex(model.*field.member), QStringLiteral("#0a0b%1").arg(index, 2, 16, QChar('0')));
        ++index;
    }
}

TEST(ColorModel, ParsesTheServersColourTexts)
{
    const ColorModel empty(QJsonObject {});
    EXPECT_EQ(presentCount(empty), 0);
    EXPECT_EQ(empty.objectId(), QStringLiteral("NA"));

    const ColorModel first(parse(R"({"color0": "#05C7F2"})"));
    EXPECT_EQ(presentCount(first), 1);
    ASSERT_TRUE(first.firstColor);
    // The hex pairs in decimal: 05 is 5, C7 is 12 * 16 + 7 = 199, F2 is 15 * 16 + 2 = 242.
    EXPECT_EQ(first.firstColor->red(), 5);
    EXPECT_EQ(first.firstColor->green(), 199);
    EXPECT_EQ(first.firstColor->blue(), 242);
    EXPECT_DOUBLE_EQ(first.firstColor->alphaF(), 1.0);

    // A missing hash sign and a trailing space are tolerated. A number, null, object or array in
    // place of a text leaves the colour absent, while a numeric id becomes text.
    const ColorModel mixed(parse(R"({"id": 9, "odd": "05c7f2 ", "median": "#FFF", "normal": 16777215,
        "even": null, "condo": {"r": 1}, "coop": ["#000000"], "extra": "#123456"})"));
    EXPECT_EQ(mixed.objectId(), QStringLiteral("9"));
    EXPECT_EQ(hex(mixed.oddColor), QStringLiteral("#05c7f2"));
    // Three digits are not a colour: grey, not absent.
    ASSERT_TRUE(mixed.medianColor);
    EXPECT_EQ(*mixed.medianColor, UIColor::standardGray());
    EXPECT_FALSE(mixed.normalColor);
    EXPECT_FALSE(mixed.evenColor);
    EXPECT_FALSE(mixed.condoColor);
    EXPECT_FALSE(mixed.coopColor);
    // The two are odd and median; the unknown key "extra" adds nothing.
    EXPECT_EQ(presentCount(mixed), 2);
}

TEST(ColorModel, ArchiveRestoresTheSameScheme)
{
    ColorModel model(parse(R"({"id": "b1", "coop": "#FFD000", "color0": "#05C7F2", "townhouse2": "#010203"})"));
    // Set on the member directly, to bring in an opacity that the six-digit texts used here do not
    // carry.
    QColor translucent(10, 20, 30);
    translucent.setAlphaF(0.4);
    model.normalColor = translucent;

    const QByteArray data = platform::KeyedArchiver::archivedData(model);
    auto reader = platform::KeyedUnarchiver::rootReader(data);
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->decodeString("coop"), QStringLiteral("#ffd000"));
    EXPECT_EQ(reader->decodeString("id"), QStringLiteral("b1"));
    // Absent colours get no key at all, and 10, 20, 30 is stored as #0a141e with its opacity
    // dropped.
    EXPECT_EQ(ColorModel::decodeToDict(*reader),
        parse(R"({"id": "b1", "coop": "#ffd000", "color0": "#05c7f2", "normal": "#0a141e", "townhouse2": "#010203"})"));

    auto restored = roundTrip(model);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->objectId(), QStringLiteral("b1"));
    for (const Field& field : fields) {
        SCOPED_TRACE(field.key);
        EXPECT_EQ(hex((*restored).*field.member), hex(model.*field.member));
    }
    // Restored colours are opaque.
    ASSERT_TRUE(restored->normalColor);
    EXPECT_DOUBLE_EQ(restored->normalColor->alphaF(), 1.0);
    // Equality holds although normalColor has alpha 0.4 on one side and 1.0 on the other.
    EXPECT_EQ(*restored, model);
}

TEST(ColorModel, AnEmptySchemeArchivesOnlyItsIdentifier)
{
    const ColorModel empty(QJsonObject {});
    auto reader = platform::KeyedUnarchiver::rootReader(platform::KeyedArchiver::archivedData(empty));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->allKeys(), QStringList({ "id" }));
    auto restored = roundTrip(empty);
    ASSERT_TRUE(restored);
    EXPECT_EQ(presentCount(*restored), 0);
    EXPECT_EQ(restored->objectId(), QStringLiteral("NA"));
}

TEST(ColorModel, ArchivedValuesOfTheWrongKindAreSkipped)
{
    // A scheme written by something else: numbers where texts belong leave those colours out.
    class Odd : public ColorModel
    {
    public:
        Odd()
            : ColorModel(QJsonObject {})
        {
        }
        // Replaces what the model writes, while roundTrip() still reads the result back as a plain
        // ColorModel.
        void encode(platform::KeyedArchiver& archiver) const override
        {
            archiver.encodeString("x", "id");
            archiver.encodeInteger(16777215, "odd");
            archiver.encodeString("#00ff00", "even");
        }
    };
    auto restored = roundTrip(Odd());
    ASSERT_TRUE(restored);
    EXPECT_FALSE(restored->oddColor);
    // The wrongly typed "odd" does not stop the reading: the valid colour beside it still arrives.
    EXPECT_EQ(hex(restored->evenColor), QStringLiteral("#00ff00"));
}

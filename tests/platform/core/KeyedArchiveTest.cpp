/*
 * Checks that records written by KeyedArchiver come back whole through KeyedUnarchiver, and that
 * bytes which are not a sound archive give no object. Writing calls a record's encode, which
 * stores values under text keys and recurses into nested records. Reading checks the envelope of
 * format, version and root, then either builds a record from its constructor or fromCoder, or
 * hands out a reader for looking up single keys. The fixture registers the three sample classes
 * first, because objects are built only for class names that are known.
 */
#include "platform/core/KeyedArchiver.h"
#include "platform/core/KeyedUnarchiver.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCborArray>
#include <QCborMap>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTimeZone>

using namespace platform;

namespace {

// Three records nested the way the app's records are: a user holding a brokerage holding a
// colour scheme.
struct Colors : Coding
{
    QString primary;
    QStringList accents;

    // This static name can be asked for without an instance, as when decoding, while the virtual
    // one below names a live object as it is written. Both must return the same text, or a record
    // would be archived under a name it is not looked up by.
    static QString codingClassName() { return QStringLiteral("Colors"); }
    QString archivedClassName() const override { return codingClassName(); }
    void encode(KeyedArchiver& coder) const override
    {
        coder.encodeString(primary, QStringLiteral("primary"));
        coder.encodeList(accents, QStringLiteral("accents"));
    }
    Colors() = default;
    // A record can be rebuilt by a constructor like this one or by a static fromCoder, as the
    // other two do. A constructor cannot refuse, so missing keys fall back to empty values. A key
    // spelt differently here and in encode would therefore lose its value without an error.
    explicit Colors(KeyedUnarchiver& coder)
        : primary(coder.decodeString(QStringLiteral("primary")).value_or(QString()))
        , accents(coder.decodeStringList(QStringLiteral("accents")).value_or(QStringList()))
    {
    }
};

struct Brokerage : Coding
{
    QString name;
    std::shared_ptr<Colors> colors;

    static QString codingClassName() { return QStringLiteral("Brokerage"); }
    QString archivedClassName() const override { return codingClassName(); }
    void encode(KeyedArchiver& coder) const override
    {
        coder.encodeString(name, QStringLiteral("name"));
        // Without colours the key is left out altogether. User instead passes its brokerage on
        // unchecked, and a null pointer there is written as a null entry, so both ways of being
        // absent are covered.
        if (colors)
            coder.encodeObject(colors, QStringLiteral("colors"));
    }
    static std::shared_ptr<Brokerage> fromCoder(KeyedUnarchiver& coder)
    {
        auto result = std::make_shared<Brokerage>();
        result->name = coder.decodeString(QStringLiteral("name")).value_or(QString());
        // When the key is missing or holds another class this gives a null pointer, so the
        // brokerage still loads, just without colours.
        result->colors = coder.decodeObject<Colors>(QStringLiteral("colors"));
        return result;
    }
};

struct User : Coding
{
    QString email;
    // These defaults match what decodeBool, decodeInteger and decodeDouble give for a missing key.
    bool active = false;
    qint64 count = 0;
    double score = 0;
    std::optional<QString> phone; // written as a null entry when absent
    QUrl picture;
    QDateTime created;
    QByteArray avatar;
    std::shared_ptr<Brokerage> brokerage;
    QStringList privileges;
    QList<QUrl> images;
    QList<double> location;
    QList<qint64> ids;
    QList<QDateTime> visits;
    QList<std::shared_ptr<Colors>> palettes;

    static QString codingClassName() { return QStringLiteral("User"); }
    QString archivedClassName() const override { return codingClassName(); }
    void encode(KeyedArchiver& coder) const override
    {
        coder.encodeString(email, QStringLiteral("email"));
        coder.encodeBool(active, QStringLiteral("active"));
        coder.encodeInteger(count, QStringLiteral("count"));
        coder.encodeDouble(score, QStringLiteral("score"));
        // The null entry keeps the key present in the archive. decodeString gives nothing for a
        // null, so phone comes back empty just as it would for a missing key.
        if (phone)
            coder.encodeString(*phone, QStringLiteral("phone"));
        else
            coder.encodeNull(QStringLiteral("phone"));
        coder.encodeUrl(picture, QStringLiteral("picture"));
        coder.encodeDate(created, QStringLiteral("created"));
        coder.encodeData(avatar, QStringLiteral("avatar"));
        coder.encodeObject(brokerage, QStringLiteral("brokerage"));
        // The overload is picked by element type, but reading has to name the type: privileges
        // needs decodeStringList, images decodeUrlList, ids decodeIntegerList. A new list field
        // needs the matching pair.
        coder.encodeList(privileges, QStringLiteral("privileges"));
        coder.encodeList(images, QStringLiteral("images"));
        coder.encodeList(location, QStringLiteral("location"));
        coder.encodeList(ids, QStringLiteral("ids"));
        coder.encodeList(visits, QStringLiteral("visits"));
        coder.encodeList(palettes, QStringLiteral("palettes"));
    }
    // Refuses an archive without an e-mail, as a record with a required key does.
    static std::shared_ptr<User> fromCoder(KeyedUnarchiver& coder)
    {
        // The required key is read first, so a refused archive costs no further decoding.
        // Returning null makes the whole record decode as absent.
        auto email = coder.decodeString(QStringLiteral("email"));
        if (!email)
            return nullptr;
        auto user = std::make_shared<User>();
        user->email = *email;
        user->active = coder.decodeBool(QStringLiteral("active"));
        user->count = coder.decodeInteger(QStringLiteral("count"));
        user->score = coder.decodeDouble(QStringLiteral("score"));
        user->phone = coder.decodeString(QStringLiteral("phone"));
        // An invalid URL is written as null, so falling back to QUrl() restores the same invalid
        // value. The date below works the same way.
        user->picture = coder.decodeUrl(QStringLiteral("picture")).value_or(QUrl());
        user->created = coder.decodeDate(QStringLiteral("created")).value_or(QDateTime());
        user->avatar = coder.decodeData(QStringLiteral("avatar")).value_or(QByteArray());
        user->brokerage = coder.decodeObject<Brokerage>(QStringLiteral("brokerage"));
        user->privileges = coder.decodeStringList(QStringLiteral("privileges")).value_or(QStringList());
        user->images = coder.decodeUrlList(QStringLiteral("images")).value_or(QList<QUrl>());
        user->location = coder.decodeNumberList(QStringLiteral("location")).value_or(QList<double>());
        user->ids = coder.decodeIntegerList(QStringLiteral("ids")).value_or(QList<qint64>());
        user->visits = coder.decodeDateList(QStringLiteral("visits")).value_or(QList<QDateTime>());
        // The fallback covers a missing list and also one refused because an element has another
        // class. Either way the user loads with no palettes.
        user->palettes
            = coder.decodeObjectList<Colors>(QStringLiteral("palettes")).value_or(QList<std::shared_ptr<Colors>>());
        return user;
    }
};

// A record that writes whatever it is given, for building odd archives.
struct Raw : Coding
{
    // Changing this name lets an archive claim to hold another class, such as a User that lacks
    // its e-mail.
    QString name = QStringLiteral("Raw");
    std::function<void(KeyedArchiver&)> body;
    QString archivedClassName() const override { return name; }
    void encode(KeyedArchiver& coder) const override
    {
        // Calling an empty std::function throws, so a Raw without a body writes a record with no
        // values.
        if (body)
            body(coder);
    }
};

// A record that holds itself: encoding must stop instead of recursing forever.
struct Loop : Coding
{
    QString archivedClassName() const override { return QStringLiteral("Loop"); }
    void encode(KeyedArchiver& coder) const override { coder.encodeObject(this, QStringLiteral("self")); }
};

// The values are picked so that a lossy step shows up: integers beyond double precision, a date
// with an offset and milliseconds, bytes that include zero, and URLs with escapes. The phone stays
// unset, which exercises the null entry.
std::shared_ptr<User> sampleUser()
{
    // This one object is reached twice, from the brokerage and from the first palette. Both places
    // must be written, since sharing is not a cycle and must not be refused as one.
    auto colors = std::make_shared<Colors>();
    colors->primary = QStringLiteral("#123456");
    // The empty text sits between two others, so dropping it would shift the last accent and
    // change the length from 3 to 2.
    colors->accents = { QStringLiteral("#ff0000"), QString(), QStringLiteral("ünïcode") };
    auto brokerage = std::make_shared<Brokerage>();
    brokerage->name = QStringLiteral("Brick & Co");
    brokerage->colors = colors;

    auto user = std::make_shared<User>();
    user->email = QStringLiteral("ann@example.com");
    user->active = true;
    user->count = -9007199254740993LL; // not representable as a double
    user->score = 4.25;
    // %20 and %2F must stay escaped. Decoding %2F to a slash, for example, would change the query
    // on the way back.
    user->picture = QUrl(QStringLiteral("https://img.example.com/a%20b/c?x=1&y=%2F#top"));
    user->created = QDateTime(QDate(2018, 3, 5), QTime(14, 22, 10, 123), QTimeZone(-5 * 3600));
    // The length is given because the first byte is zero; measured as a C string, the data would
    // be empty.
    user->avatar = QByteArray("\x00\xff\x10", 3);
    user->brokerage = brokerage;
    user->privileges = { QStringLiteral("read"), QStringLiteral("write") };
    user->images = { QUrl(QStringLiteral("https://a.example/1.jpg")), QUrl(QStringLiteral("file:///tmp/2.png")) };
    user->location = { 40.75, -73.99 };
    // The largest qint64 rounds up to 2^63 as a double, so these values survive only if the list
    // keeps true integers.
    user->ids = { 1, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min() };
    user->visits
        = { QDateTime::fromMSecsSinceEpoch(0, Qt::UTC), QDateTime::fromMSecsSinceEpoch(1700000000123, Qt::UTC) };
    auto second = std::make_shared<Colors>();
    second->primary = QStringLiteral("#000");
    user->palettes = { colors, second };
    return user;
}

class KeyedArchiveTest : public ::testing::Test
{
protected:
    // This runs before each test, so registering the same class again must be harmless. Raw and
    // Loop are left unregistered: a Raw archive is read through rootReader, which does not need a
    // known class.
    void SetUp() override
    {
        KeyedUnarchiver::registerClass<Colors>();
        KeyedUnarchiver::registerClass<Brokerage>();
        KeyedUnarchiver::registerClass<User>();
    }
};

TEST_F(KeyedArchiveTest, NestedRecordsRoundTrip)
{
    auto original = sampleUser();
    const QByteArray data = KeyedArchiver::archivedData(*original);
    // Encoding reports failure by an empty array, so this stops the test before it tries to decode
    // nothing.
    ASSERT_FALSE(data.isEmpty());

    auto restored = KeyedUnarchiver::unarchivedObject<User>(data);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->email, original->email);
    EXPECT_TRUE(restored->active);
    EXPECT_EQ(restored->count, original->count);
    EXPECT_EQ(restored->score, 4.25);
    EXPECT_FALSE(restored->phone.has_value());
    EXPECT_EQ(restored->picture, original->picture);
    // QDateTime compares instants, so this holds even if the time comes back in another zone. The
    // next line states the instant in milliseconds.
    EXPECT_EQ(restored->created, original->created);
    EXPECT_EQ(restored->created.toMSecsSinceEpoch(), original->created.toMSecsSinceEpoch());
    EXPECT_EQ(restored->avatar, original->avatar);
    ASSERT_TRUE(restored->brokerage);
    EXPECT_EQ(restored->brokerage->name, QStringLiteral("Brick & Co"));
    ASSERT_TRUE(restored->brokerage->colors);
    EXPECT_EQ(restored->brokerage->colors->primary, QStringLiteral("#123456"));
    EXPECT_EQ(restored->brokerage->colors->accents, original->brokerage->colors->accents);
    EXPECT_EQ(restored->privileges, original->privileges);
    EXPECT_EQ(restored->images, original->images);
    EXPECT_EQ(restored->location, original->location);
    EXPECT_EQ(restored->ids, original->ids);
    EXPECT_EQ(restored->visits, original->visits);
    // The size is asserted first because the lines below index into the list.
    ASSERT_EQ(restored->palettes.size(), 2);
    EXPECT_EQ(restored->palettes[0]->accents, original->palettes[0]->accents);
    EXPECT_EQ(restored->palettes[1]->primary, QStringLiteral("#000"));

    // The generic entry point builds the same class through the registry.
    auto generic = KeyedUnarchiver::unarchivedObject(data, User::codingClassName());
    // The result is typed only as the common base, so its class is checked through the virtual
    // name.
    ASSERT_TRUE(generic);
    EXPECT_EQ(generic->archivedClassName(), QStringLiteral("User"));
}

TEST_F(KeyedArchiveTest, EmptyListsAndAbsentNestedObjectsStayDistinct)
{
    auto user = std::make_shared<User>();
    user->email = QStringLiteral("e");
    auto reader = KeyedUnarchiver::rootReader(KeyedArchiver::archivedData(*user), QStringLiteral("User"));
    ASSERT_TRUE(reader);
    // The result holds an empty list, which is not the same as an empty optional. A caller can
    // thus tell "stored with no items" from "not stored".
    EXPECT_EQ(reader->decodeStringList(QStringLiteral("privileges")), QStringList());
    EXPECT_EQ(reader->decodeUrlList(QStringLiteral("images")), QList<QUrl>());
    // The null brokerage pointer was written as a null entry, so the key is known to be null, yet
    // decoding an object from it gives nothing.
    EXPECT_TRUE(reader->decodeIsNull(QStringLiteral("brokerage")));
    EXPECT_FALSE(reader->decodeObject<Brokerage>(QStringLiteral("brokerage")));
    // An invalid URL or date is stored as null rather than as a value that reads back differently.
    EXPECT_TRUE(reader->decodeIsNull(QStringLiteral("picture")));
    EXPECT_TRUE(reader->decodeIsNull(QStringLiteral("created")));
    EXPECT_FALSE(reader->decodeUrl(QStringLiteral("picture")));
}

TEST_F(KeyedArchiveTest, KeysKeepTheirWrittenOrderAndTheLastWriteWins)
{
    Raw raw;
    raw.body = [](KeyedArchiver& c) {
        // The key is written twice with different types, so the second write has to replace the
        // value and its type together.
        c.encodeInteger(1, QStringLiteral("zeta"));
        c.encodeInteger(2, QStringLiteral("alpha"));
        c.encodeString(QStringLiteral("again"), QStringLiteral("zeta"));
    };
    auto reader = KeyedUnarchiver::rootReader(KeyedArchiver::archivedData(raw));
    ASSERT_TRUE(reader);
    EXPECT_EQ(reader->className(), QStringLiteral("Raw"));
    // Sorting would put alpha first, and moving a rewritten key to the end would do so too. The
    // expected order shows that zeta keeps its first place.
    EXPECT_EQ(reader->allKeys(), (QStringList { QStringLiteral("zeta"), QStringLiteral("alpha") }));
    EXPECT_EQ(reader->decodeString(QStringLiteral("zeta")), QStringLiteral("again"));
}

TEST_F(KeyedArchiveTest, MissingAndMistypedPrimitivesGiveDefaults)
{
    Raw raw;
    raw.body = [](KeyedArchiver& c) {
        // The text spells a boolean on purpose: decodeBool must still give false for it, because
        // texts are not parsed.
        c.encodeString(QStringLiteral("true"), QStringLiteral("text"));
        c.encodeInteger(7, QStringLiteral("int"));
        c.encodeDouble(2.5, QStringLiteral("double"));
        c.encodeBool(true, QStringLiteral("bool"));
        c.encodeNull(QStringLiteral("null"));
        c.encodeList(QList<double> { 1.5, 2 }, QStringLiteral("numbers"));
    };
    auto reader = KeyedUnarchiver::rootReader(KeyedArchiver::archivedData(raw));
    ASSERT_TRUE(reader);

    // A null entry counts as contained, so containsValueForKey tells whether a key was written,
    // not whether it has a usable value.
    EXPECT_TRUE(reader->containsValueForKey(QStringLiteral("null")));
    EXPECT_TRUE(reader->containsValueForKey(QStringLiteral("int")));
    EXPECT_FALSE(reader->containsValueForKey(QStringLiteral("missing")));
    EXPECT_FALSE(reader->containsValueForKey(QStringLiteral("Int"))); // keys are case-sensitive

    // An integer reads as a double; nothing else converts.
    EXPECT_EQ(reader->decodeDouble(QStringLiteral("int")), 7.0);
    EXPECT_EQ(reader->decodeDouble(QStringLiteral("double")), 2.5);
    EXPECT_EQ(reader->decodeInteger(QStringLiteral("int")), 7);
    EXPECT_TRUE(reader->decodeBool(QStringLiteral("bool")));

    // A missing key, a text, a null and a list all give the same default. A stored zero looks no
    // different, so callers who care must ask containsValueForKey first.
    for (const char* key : { "missing", "text", "null", "numbers" }) {
        SCOPED_TRACE(key);
        const QString k = QString::fromLatin1(key);
        EXPECT_FALSE(reader->decodeBool(k));
        EXPECT_EQ(reader->decodeInteger(k), 0);
        EXPECT_EQ(reader->decodeDouble(k), 0.0);
    }
    // Booleans and integers do not stand in for each other in either direction, and a double is
    // not cut down to an integer.
    EXPECT_FALSE(reader->decodeBool(QStringLiteral("int")));
    EXPECT_EQ(reader->decodeInteger(QStringLiteral("double")), 0);
    EXPECT_EQ(reader->decodeInteger(QStringLiteral("bool")), 0);
    EXPECT_FALSE(reader->decodeString(QStringLiteral("int")));
    EXPECT_FALSE(reader->decodeString(QStringLiteral("null")));
    // QUrl would take this text as a relative address, so the refusal shows that URLs are stored
    // as their own kind, apart from plain text.
    EXPECT_FALSE(reader->decodeUrl(QStringLiteral("text")));
    EXPECT_FALSE(reader->decodeDate(QStringLiteral("text")));
    EXPECT_FALSE(reader->decodeData(QStringLiteral("text")));
    EXPECT_FALSE(reader->decodeStringList(QStringLiteral("numbers")));
    EXPECT_FALSE(reader->decodeIntegerList(QStringLiteral("numbers"))); // 1.5 is no integer
    EXPECT_EQ(reader->decodeNumberList(QStringLiteral("numbers")), (QList<double> { 1.5, 2.0 }));
    EXPECT_FALSE(reader->decodeNumberList(QStringLiteral("text")));
    // Null and missing differ here too: a key that was not written is not null.
    EXPECT_FALSE(reader->decodeIsNull(QStringLiteral("missing")));
}

TEST_F(KeyedArchiveTest, ObjectsDecodeOnlyAsTheirOwnClass)
{
    const QByteArray data = KeyedArchiver::archivedData(*sampleUser());
    // With no class name given, the reader accepts whatever class the root has.
    auto reader = KeyedUnarchiver::rootReader(data);
    ASSERT_TRUE(reader);

    // A brokerage asked for as a colour scheme, and the reverse, give nothing.
    EXPECT_FALSE(reader->decodeObject<Colors>(QStringLiteral("brokerage")));
    // A nested reader is asked for by key and expected class, and gives access to single values
    // without building the object.
    auto brokerageReader = reader->objectReader(QStringLiteral("brokerage"), QStringLiteral("Brokerage"));
    ASSERT_TRUE(brokerageReader);
    EXPECT_FALSE(brokerageReader->decodeObject<Brokerage>(QStringLiteral("colors")));
    EXPECT_TRUE(brokerageReader->decodeObject<Colors>(QStringLiteral("colors")));
    // A list holding records of another class is refused as a whole.
    EXPECT_FALSE(reader->decodeObjectList<Brokerage>(QStringLiteral("palettes")));
    // A text under an object key is not an object.
    EXPECT_FALSE(reader->decodeObject<Colors>(QStringLiteral("email")));

    // The root: another class, an unregistered class name, no class name.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject<Brokerage>(data));
    // The data is sound and holds a User, so in these calls the refusal comes from the requested
    // name alone.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(data, QStringLiteral("Brokerage")));
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(data, QStringLiteral("Unregistered")));
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(data, QString()));
}

TEST_F(KeyedArchiveTest, UnknownClassesDecodeAsAbsent)
{
    // A root written under a class name this build does not know (e.g. by another build).
    Raw foreign;
    foreign.name = QStringLiteral("OtherModule.User");
    // The required e-mail is present, so the class name is what makes this record unreadable.
    foreign.body = [](KeyedArchiver& c) { c.encodeString(QStringLiteral("a@b"), QStringLiteral("email")); };
    const QByteArray data = KeyedArchiver::archivedData(foreign);
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject<User>(data));
    // Naming the stored class exactly does not help either, since nothing is registered under that
    // name to build it.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(data, QStringLiteral("OtherModule.User")));

    // A nested object of an unknown class is left out of the dictionary (null inside a list).
    Raw holder;
    // The body keeps a reference to foreign, which must therefore outlive the encoding below.
    holder.body = [&foreign](KeyedArchiver& c) {
        c.encodeString(QStringLiteral("x"), QStringLiteral("id"));
        c.encodeObject(&foreign, QStringLiteral("brokerage"));
        c.encodeObjectList({ &foreign }, QStringLiteral("list"));
    };
    auto reader = KeyedUnarchiver::rootReader(KeyedArchiver::archivedData(holder));
    ASSERT_TRUE(reader);
    const QVariantMap dict = reader->decodeToDict();
    EXPECT_EQ(dict.value(QStringLiteral("id")), QStringLiteral("x"));
    EXPECT_FALSE(dict.contains(QStringLiteral("brokerage")));
    ASSERT_EQ(dict.value(QStringLiteral("list")).toList().size(), 1);
    // A list keeps a null in the place of the unknown object, so its length and the positions of
    // its neighbours hold.
    EXPECT_EQ(dict.value(QStringLiteral("list")).toList().at(0).typeId(), QMetaType::Nullptr);

    // A record whose factory refuses decodes as absent.
    Raw refusing;
    // This archive claims to be a User but has no e-mail, so User::fromCoder returns null.
    refusing.body = [](KeyedArchiver& c) { c.encodeBool(true, QStringLiteral("active")); };
    refusing.name = QStringLiteral("User");
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObject<User>(KeyedArchiver::archivedData(refusing)));
}

TEST_F(KeyedArchiveTest, DecodeToDictGivesJsonLikeValues)
{
    auto user = sampleUser();
    auto reader = KeyedUnarchiver::rootReader(KeyedArchiver::archivedData(*user), QStringLiteral("User"));
    ASSERT_TRUE(reader);
    const QVariantMap dict = reader->decodeToDict();

    EXPECT_EQ(dict.value(QStringLiteral("email")).typeId(), QMetaType::QString);
    EXPECT_EQ(dict.value(QStringLiteral("active")).typeId(), QMetaType::Bool);
    // The count must stay a 64-bit integer, because as a double it would lose its last digit.
    EXPECT_EQ(dict.value(QStringLiteral("count")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(dict.value(QStringLiteral("count")).toLongLong(), user->count);
    EXPECT_EQ(dict.value(QStringLiteral("score")).typeId(), QMetaType::Double);
    // The null entry is kept as a null.
    ASSERT_TRUE(dict.contains(QStringLiteral("phone")));
    EXPECT_EQ(dict.value(QStringLiteral("phone")).typeId(), QMetaType::Nullptr);
    // URLs become their encoded text; dates stay dates.
    EXPECT_EQ(dict.value(QStringLiteral("picture")).toString(), user->picture.toString(QUrl::FullyEncoded));
    EXPECT_EQ(dict.value(QStringLiteral("created")).toDateTime(), user->created);
    const QVariantList images = dict.value(QStringLiteral("images")).toList();
    ASSERT_EQ(images.size(), 2);
    EXPECT_EQ(images[1].toString(), QStringLiteral("file:///tmp/2.png"));
    // Nested records become nested dictionaries of their own values.
    const QVariantMap brokerage = dict.value(QStringLiteral("brokerage")).toMap();
    EXPECT_EQ(brokerage.value(QStringLiteral("name")).toString(), QStringLiteral("Brick & Co"));
    EXPECT_EQ(brokerage.value(QStringLiteral("colors")).toMap().value(QStringLiteral("primary")).toString(),
        QStringLiteral("#123456"));
    EXPECT_EQ(dict.value(QStringLiteral("palettes")).toList().size(), 2);

    const QJsonObject json = reader->decodeToJson();
    EXPECT_EQ(json.value(QStringLiteral("email")).toString(), user->email);
    EXPECT_TRUE(json.value(QStringLiteral("phone")).isNull());
    EXPECT_EQ(json.value(QStringLiteral("count")).toInteger(), user->count);
    // JSON has no date type, so the date becomes UTC text: 14:22:10.123 at five hours behind UTC
    // is 19:22:10.123Z.
    EXPECT_EQ(json.value(QStringLiteral("created")).toString(), QStringLiteral("2018-03-05T19:22:10.123Z"));
    // Bytes become Base64: 00 ff 10 splits into the six-bit groups 0, 15, 60 and 16, which are A,
    // P, 8 and Q.
    EXPECT_EQ(json.value(QStringLiteral("avatar")).toString(), QStringLiteral("AP8Q"));
    EXPECT_EQ(json.value(QStringLiteral("location")).toArray(), (QJsonArray { 40.75, -73.99 }));
    EXPECT_EQ(json.value(QStringLiteral("brokerage"))
                  .toObject()
                  .value(QStringLiteral("colors"))
                  .toObject()
                  .value(QStringLiteral("accents"))
                  .toArray()
                  .size(),
        3);

    EXPECT_EQ(reader->decodeValue(QStringLiteral("email")).toString(), user->email);
    // A missing key gives an invalid variant, whereas a stored null comes out as a variant of type
    // Nullptr.
    EXPECT_FALSE(reader->decodeValue(QStringLiteral("missing")).isValid());
}

TEST_F(KeyedArchiveTest, MixedListsRoundTripThroughTheGenericForm)
{
    Raw raw;
    const QDateTime when = QDateTime::fromMSecsSinceEpoch(1234567890123, Qt::UTC);
    raw.body = [&when](KeyedArchiver& c) {
        // One element of each supported kind, with a nested list at the end. The empty QVariant is
        // written as a null and comes back with type Nullptr.
        c.encodeList(QVariantList { true, 3, 2.5, QStringLiteral("t"), QUrl(QStringLiteral("https://x.example/")), when,
                         QVariant(), QVariantList { 1, QStringLiteral("nested") } },
            QStringLiteral("mixed"));
    };
    auto reader = KeyedUnarchiver::rootReader(KeyedArchiver::archivedData(raw));
    ASSERT_TRUE(reader);
    const QVariantList mixed = reader->decodeValue(QStringLiteral("mixed")).toList();
    ASSERT_EQ(mixed.size(), 8);
    EXPECT_EQ(mixed[0], QVariant(true));
    EXPECT_EQ(mixed[1].toLongLong(), 3);
    EXPECT_EQ(mixed[2].toDouble(), 2.5);
    EXPECT_EQ(mixed[3].toString(), QStringLiteral("t"));
    // In the generic form a URL comes back as text, while a date keeps its type. Code that needs a
    // QUrl must use the typed read.
    EXPECT_EQ(mixed[4].toString(), QStringLiteral("https://x.example/"));
    EXPECT_EQ(mixed[5].toDateTime(), when);
    EXPECT_EQ(mixed[6].typeId(), QMetaType::Nullptr);
    EXPECT_EQ(mixed[7].toList().size(), 2);
}

TEST_F(KeyedArchiveTest, CyclesAndDeepNestingAreRefused)
{
    Loop loop;
    // The failure reaches the caller as an empty array, not as an archive cut off at some depth.
    EXPECT_TRUE(KeyedArchiver::archivedData(loop).isEmpty());
    testsupport::TempDir dir;
    // A refused record must leave no file either, so a failed save cannot be mistaken later for an
    // archive.
    EXPECT_FALSE(KeyedArchiver::archiveToFile(loop, dir.filePath(QStringLiteral("loop.archive"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("loop.archive"))));

    // A hand-made archive nested far deeper than any record: reading stops at the limit.
    QCborMap inner;
    inner.insert(QStringLiteral("class"), QStringLiteral("Colors"));
    inner.insert(QStringLiteral("values"), QCborMap());
    // The chain is built from the inside out: each pass wraps the previous object under "next",
    // giving 201 objects in the end. The archiver would not write such a chain, so it is put
    // together as plain CBOR.
    for (int i = 0; i < 200; ++i) {
        QCborMap values;
        values.insert(QStringLiteral("next"), inner);
        QCborMap object;
        object.insert(QStringLiteral("class"), QStringLiteral("Colors"));
        object.insert(QStringLiteral("values"), values);
        inner = object;
    }
    QCborMap archive;
    archive.insert(QStringLiteral("$format"), KeyedArchiver::formatName());
    archive.insert(QStringLiteral("$version"), KeyedArchiver::formatVersion);
    archive.insert(QStringLiteral("root"), inner);
    auto reader = KeyedUnarchiver::rootReader(archive.toCborValue().toCbor());
    ASSERT_TRUE(reader);
    std::optional<KeyedUnarchiver> current = reader;
    int levels = 0;
    // The cap of 1000 keeps the test finite even if the reader were to go on without end.
    while (current && levels < 1000) {
        current = current->objectReader(QStringLiteral("next"), QStringLiteral("Colors"));
        ++levels;
    }
    // The count includes the last call, which gave no reader, so at most maximumDepth - 1 nested
    // readers were handed out below the root.
    EXPECT_LE(levels, KeyedArchiver::maximumDepth);
    const QVariantMap dict = reader->decodeToDict(); // bounded, and does not crash
    EXPECT_TRUE(dict.contains(QStringLiteral("next")));

    // CBOR nested deeper than the parser allows is refused outright.
    QByteArray deep(100000, '\x81'); // arrays of one element, nested
    // A zero byte is the CBOR integer 0. It fills the innermost array, so the bytes are well
    // formed and their depth is what gets them refused.
    deep.append('\x00');
    EXPECT_FALSE(KeyedUnarchiver::rootReader(deep));
}

TEST_F(KeyedArchiveTest, DamagedOrForeignArchivesGiveNoObject)
{
    const QByteArray valid = KeyedArchiver::archivedData(*sampleUser());
    ASSERT_TRUE(KeyedUnarchiver::unarchivedObject<User>(valid));

    // The change is applied last, to a complete small archive, so a case differs from a readable
    // one in just the part it touches.
    auto archiveWith = [](const std::function<void(QCborMap&)>& change) {
        QCborMap archive;
        archive.insert(QStringLiteral("$format"), KeyedArchiver::formatName());
        archive.insert(QStringLiteral("$version"), KeyedArchiver::formatVersion);
        QCborMap root;
        root.insert(QStringLiteral("class"), QStringLiteral("User"));
        QCborMap values;
        values.insert(QStringLiteral("email"), QStringLiteral("a@b"));
        root.insert(QStringLiteral("values"), values);
        archive.insert(QStringLiteral("root"), root);
        change(archive);
        return archive.toCborValue().toCbor();
    };
    // The hand-made archive itself is readable, so each change below is what breaks it.
    ASSERT_TRUE(KeyedUnarchiver::unarchivedObject<User>(archiveWith([](QCborMap&) {})));

    struct Case
    {
        const char* name;
        QByteArray data;
    };
    // The extra byte in "trailing bytes" is itself a valid CBOR item, so a reader that stopped
    // after the first item would accept it. The version cases show that both the number and its
    // type must match.
    std::vector<Case> cases = {
        { "empty", QByteArray() },
        { "text", QByteArray("not an archive") },
        { "json", QByteArray(R"({"root":{"class":"User","values":{"email":"a"}}})") },
        { "cbor integer", QCborValue(42).toCbor() },
        { "cbor array", QCborArray { 1, 2 }.toCborValue().toCbor() },
        { "cbor map, not ours", QCborMap { { QStringLiteral("root"), 1 } }.toCborValue().toCbor() },
        { "trailing bytes", valid + QByteArray("\x00", 1) },
        { "wrong version",
            archiveWith([](QCborMap& a) { a.insert(QStringLiteral("$version"), KeyedArchiver::formatVersion + 1); }) },
        { "version as text",
            archiveWith([](QCborMap& a) { a.insert(QStringLiteral("$version"), QStringLiteral("1")); }) },
        { "no version", archiveWith([](QCborMap& a) { a.remove(QStringLiteral("$version")); }) },
        { "other format", archiveWith([](QCborMap& a) { a.insert(QStringLiteral("$format"), QStringLiteral("x")); }) },
        { "no root", archiveWith([](QCborMap& a) { a.remove(QStringLiteral("root")); }) },
        { "root not an object",
            archiveWith([](QCborMap& a) { a.insert(QStringLiteral("root"), QStringLiteral("User")); }) },
        { "root values not a map", archiveWith([](QCborMap& a) {
             QCborMap root;
             root.insert(QStringLiteral("class"), QStringLiteral("User"));
             root.insert(QStringLiteral("values"), QCborArray { 1 });
             a.insert(QStringLiteral("root"), root);
         }) },
        { "class not text", archiveWith([](QCborMap& a) {
             // toMap returns a copy, so the altered root has to be inserted again to take effect.
             QCborMap root = a.value(QStringLiteral("root")).toMap();
             root.insert(QStringLiteral("class"), 7);
             a.insert(QStringLiteral("root"), root);
         }) },
    };
    // Truncated at many points of a valid archive, including one byte short.
    for (qsizetype cut = 1; cut < valid.size(); cut += qMax<qsizetype>(1, valid.size() / 40))
        cases.push_back({ "truncated", valid.left(cut) });
    // The loop steps by about a fortieth of the size and can jump over this last cut, so it is
    // added by hand.
    cases.push_back({ "truncated by one", valid.left(valid.size() - 1) });
    // Random bytes, and a valid archive with bytes flipped.
    QRandomGenerator random(20240601);
    for (int i = 0; i < 50; ++i) {
        // Lengths run from 1 to 399, since the upper bound is exclusive. The bytes start
        // uninitialized and are filled in just below.
        QByteArray noise(int(random.bounded(1, 400)), Qt::Uninitialized);
        for (auto& byte : noise)
            byte = char(random.bounded(256));
        cases.push_back({ "random", noise });
    }

    // The typed read, the read by class name and the bare reader must agree, so that none of them
    // is a way around the envelope checks.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(KeyedUnarchiver::unarchivedObject<User>(c.data));
        EXPECT_FALSE(KeyedUnarchiver::unarchivedObject(c.data, QStringLiteral("User")));
        EXPECT_FALSE(KeyedUnarchiver::rootReader(c.data));
    }

    // Flipped bytes may still parse; whatever comes out, reading it must not crash.
    for (int i = 0; i < 300; ++i) {
        QByteArray damaged = valid;
        // The new byte can equal the old one, and a change inside a text may still decode, so the
        // loop does not demand a refusal.
        damaged[int(random.bounded(int(valid.size())))] = char(random.bounded(256));
        if (auto user = KeyedUnarchiver::unarchivedObject<User>(damaged)) {
            // A User is not built without a decoded e-mail, so a null one here would mean that
            // check had been passed over.
            EXPECT_FALSE(user->email.isNull());
        }
        if (auto reader = KeyedUnarchiver::rootReader(damaged))
            (void)reader->decodeToJson();
    }
}

TEST_F(KeyedArchiveTest, FilesAreWrittenWholeOrNotAtAll)
{
    testsupport::TempDir dir;
    const QString path = dir.filePath(QStringLiteral("user.archive"));
    auto user = sampleUser();
    ASSERT_TRUE(KeyedArchiver::archiveToFile(*user, path));
    auto restored = KeyedUnarchiver::unarchivedObjectFromFile<User>(path);
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->email, user->email);

    // Replacing an archive leaves no temporary file beside it.
    user->email = QStringLiteral("second@example.com");
    ASSERT_TRUE(KeyedArchiver::archiveToFile(*user, path));
    EXPECT_EQ(KeyedUnarchiver::unarchivedObjectFromFile<User>(path)->email, QStringLiteral("second@example.com"));
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be seen.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { QStringLiteral("user.archive") });

    // A missing folder: nothing written, nothing left behind.
    const QString missing = dir.filePath(QStringLiteral("absent/user.archive"));
    // Saving does not create the missing parent folder; a caller has to make it beforehand.
    EXPECT_FALSE(KeyedArchiver::archiveToFile(*user, missing));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_FALSE(QDir(dir.filePath(QStringLiteral("absent"))).exists());

    // Missing and unreadable files give no object.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectFromFile<User>(missing));
    // This path exists but is a folder, so opening it for reading fails and must give no object,
    // as a missing file does.
    EXPECT_FALSE(KeyedUnarchiver::unarchivedObjectFromFile<User>(dir.path()));
}

} // namespace

#include "Veltmoor/Extension/Angles.h"
#include "Veltmoor/Extension/Collections.h"
#include "Veltmoor/Extension/Location.h"
#include "Veltmoor/Extension/StringHelpers.h"

#include "Veltmoor/Network/APIClient.h"

#include "platform/core/FileLocations.h"
#include "platform/core/PreferenceStore.h"
#include "platform/map/MapPoint.h"

#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <QImage>
#include <QLocale>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

TEST(DictionaryExtensionTest, UpdateReplacesAndKeeps)
{
    QVariantMap receiver { { "a", 1 }, { "b", 2 } };
    // Key b is in both maps and takes the incoming 3; a is untouched and c is added. The receiver
    // is changed in place.
    DictionaryExtension::update(receiver, QVariantMap { { "b", 3 }, { "c", 4 } });
    EXPECT_EQ(receiver, (QVariantMap { { "a", 1 }, { "b", 3 }, { "c", 4 } }));
}

TEST(DictionaryExtensionTest, QueryStringEncodesEachKeyAndValueOnce)
{
    EXPECT_EQ(DictionaryExtension::queryString(QVariantMap { { "a", 1 } }), QStringLiteral("a=1"));
    // No parameters give an empty string, with no stray separator.
    EXPECT_EQ(DictionaryExtension::queryString(QVariantMap {}), QString());
    // A value cannot add or override parameters.
    EXPECT_EQ(DictionaryExtension::queryString(QVariantMap { { "label", "Smith & Co=1+2" } }),
        QStringLiteral("label=Smith%20%26%20Co%3D1%2B2"));
    // A raw tag name sent as a list, one pair per element.
    EXPECT_EQ(DictionaryExtension::queryString(QVariantMap { { "tags[]", QStringList { "A&B Lofts" } } }),
        QStringLiteral("tags%5B%5D=A%26B%20Lofts"));
    // A list value repeats its key once per element, in list order. The brackets in the key are
    // percent-encoded like any other reserved character.
    EXPECT_EQ(DictionaryExtension::queryString(QVariantMap { { "tags[]", QStringList { "One", "Two" } } }),
        QStringLiteral("tags%5B%5D=One&tags%5B%5D=Two"));
    // Already-encoded text is encoded once more, as text: callers pass raw values.
    EXPECT_EQ(DictionaryExtension::queryString(QVariantMap { { "q", "a%20b" } }), QStringLiteral("q=a%2520b"));
    // Encoding works on UTF-8 bytes, so the single letter é becomes the two escapes C3 and A9.
    EXPECT_EQ(DictionaryExtension::queryString(QVariantMap { { "name", QStringLiteral("Café") } }),
        QStringLiteral("name=Caf%C3%A9"));
    // A list of pairs keeps the caller's order, where a QVariantMap is sorted by key: k would come
    // first there, not page. A whole double keeps its ".0", so 1.0 does not turn into the integer
    // text 1.
    EXPECT_EQ(DictionaryExtension::queryString(QList<std::pair<QString, QVariant>> {
                  { "page", 2 }, { "k", 1.0 }, { "on", true }, { "rate", 0.25 } }),
        QStringLiteral("page=2&k=1.0&on=true&rate=0.25"));
}

TEST(DictionaryExtensionTest, QueryStringRoundTripsThroughAQueryParser)
{
    const QString nasty = QStringLiteral("x&y=z+w #?/%");
    // The parser splits at raw & and = signs, so one left unencoded in the value would change the
    // text read back or the number of pairs. The count of two below guards the latter.
    QUrlQuery query(DictionaryExtension::queryString(QVariantMap { { "v", nasty }, { "w", "plain" } }));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("v"), QUrl::FullyDecoded), nasty);
    EXPECT_EQ(query.queryItems().size(), 2);
}

TEST(CollectionExtensionTest, MatchElementsAndStopwords)
{
    // Elements are looked up as keys and the matching values returned. "missing" is dropped, and
    // so is the number 5: it is not converted to match the string key "5", or 3 would be in the
    // result.
    const QVariantList set { "a", 5, "missing", "b" };
    EXPECT_EQ(
        SetExtension::matchElements(set, QVariantMap { { "a", 1 }, { "b", 2 }, { "5", 3 } }), (QVariantList { 1, 2 }));
    // The size and both ends pin the list, so adding or removing a word means changing these
    // numbers too. The article "a" is not in it.
    EXPECT_EQ(ArrayExtension::stopwords().size(), 32);
    EXPECT_EQ(ArrayExtension::stopwords().first(), QStringLiteral("an"));
    EXPECT_EQ(ArrayExtension::stopwords().last(), QStringLiteral("with"));
    EXPECT_FALSE(ArrayExtension::stopwords().contains(QStringLiteral("a")));
}

TEST(StringExtensionTest, CleanUp)
{
    using namespace StringExtension;
    EXPECT_EQ(filterSpecialCharacters(QStringLiteral("$1,250,000")), QStringLiteral("1250000"));
    const QString spaced = QStringLiteral("  new   york ");
    // Runs of spaces shrink to one and the ends are trimmed. Only the space character counts: in
    // the next case the tab stays, and the single space after it is no run.
    EXPECT_EQ(removeExtraSpaces(spaced), QStringLiteral("new york"));
    EXPECT_EQ(removeExtraSpaces(QStringLiteral("a\t b")), QStringLiteral("a\t b"));
    // This capitalises every word and also collapses the spacing, unlike titleCased below, which
    // raises only the first letter of the whole text and lowers the rest.
    EXPECT_EQ(capitalizingFirstLetter(spaced), QStringLiteral("New York"));
    EXPECT_EQ(titleCased(QStringLiteral("hELLO wORLD")), QStringLiteral("Hello world"));
    EXPECT_EQ(titleCased(QString()), QString());
    // One letter becomes two here, so callers can't assume that the result has the length of the
    // input.
    EXPECT_EQ(titleCased(QStringLiteral("ßtraße")), QStringLiteral("SStraße")); // locale-free full mapping
    EXPECT_EQ(trimmingTrailingSpaces(QStringLiteral("  abc   ")), QStringLiteral("  abc"));
    // A trailing tab survives, because only spaces are trimmed at the end; trimWhiteSpaces also
    // removes tabs and line breaks, at both ends.
    EXPECT_EQ(trimmingTrailingSpaces(QStringLiteral("abc\t")), QStringLiteral("abc\t"));
    EXPECT_EQ(trimWhiteSpaces(QStringLiteral("\n\t abc \r\n")), QStringLiteral("abc"));
    QString text = QStringLiteral("hELLO  wORLD ");
    // The in-place forms are chained on one variable. titleCase leaves the double and trailing
    // spaces alone, and the following capitalizeFirstLetter is what removes them.
    titleCase(text);
    EXPECT_EQ(text, QStringLiteral("Hello  world "));
    capitalizeFirstLetter(text);
    EXPECT_EQ(text, QStringLiteral("Hello World"));
    text = QStringLiteral("x  ");
    trimmedTrailingSpaces(text);
    EXPECT_EQ(text, QStringLiteral("x"));
}

TEST(AngleExtensionTest, Conversions)
{
    EXPECT_DOUBLE_EQ(AngleExtension::degreesToRadians(90), std::numbers::pi / 2);
    // A float argument must give exactly the float value of pi; the double value differs from it
    // and would fail this comparison.
    EXPECT_EQ(AngleExtension::degreesToRadians(180.0f), std::numbers::pi_v<float>);
    EXPECT_DOUBLE_EQ(AngleExtension::radiansToDegrees(std::numbers::pi), 180);
}

TEST(CoordinateExtensionTest, TitleAndEquality)
{
    EXPECT_EQ(CoordinateExtension::titleFromCoordinate({ 40.7237558, -74.0026127 }),
        QStringLiteral("40.7237558_-74.0026127"));
    EXPECT_EQ(CoordinateExtension::titleFromCoordinate({ 40.7, -74 }), QStringLiteral("40.7_-74.0"));
    // Equality is exact, with no tolerance: a difference of 0.0000001 degrees, about a centimetre
    // on the ground, already makes two coordinates unequal.
    EXPECT_NE((platform::map::Coordinate { 40, 1.0 }), (platform::map::Coordinate { 40, 1.0000001 }));

    // Each number is its shortest round-trip text, ".0" added to whole ones: checked against that rule
    // over the edges of plain decimals and a spread of positions.
    const auto shortest = [](double value) {
        QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
        // The suffix is added only to plain whole numbers: 180 becomes 180.0. A point or an
        // exponent rules it out, and the letters n and i catch nan and inf.
        if (!text.contains(u'.') && !text.contains(u'e') && !text.contains(u'n') && !text.contains(u'i'))
            text += QStringLiteral(".0");
        return text;
    };
    QList<double> values { 0.0, -0.0, 1e-3, 9.99e-4, 0.00123, -0.001, 1e-4, 99999.99, 1e5, -1e5, 123456.0, 1e21,
        5e-324, 180.0, -90.0, 0.1, 1.0 / 3, 40.7237558, -74.0026127, std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity() };
    // A linear congruential generator with a fixed start gives the same positions on every run, so
    // a failure can be repeated. The unsigned multiplication wraps by definition of the type.
    std::uint64_t state = 42;
    for (int i = 0; i < 2000; ++i) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        // The top 53 bits fit a double exactly. Divided by 2^53 they give a fraction from 0 up to
        // but not including 1, which is then stretched to -180 up to 180: a fraction of 0.5 gives
        // 0 degrees.
        const double degrees = double(state >> 11) / double(1ull << 53) * 360.0 - 180.0;
        // Each draw adds four values: full precision, seven decimals, two decimals and whole
        // degrees, so long texts, short ones and the ".0" suffix are all covered.
        values << degrees << std::round(degrees * 1e7) / 1e7 << std::round(degrees * 100) / 100 << std::round(degrees);
    }
    for (double latitude : values) {
        // Using the negated value as longitude tests both signs of each number. The comparison is
        // between texts, so NaN can be checked as well, although it never equals itself as a
        // number.
        const platform::map::Coordinate coordinate { latitude, -latitude };
        // An assertion rather than an expectation stops at the first bad value instead of printing
        // thousands of failures.
        ASSERT_EQ(CoordinateExtension::titleFromCoordinate(coordinate), shortest(latitude) + u'_' + shortest(-latitude))
            << latitude;
    }
}

TEST(CoordinateExtensionTest, StaticMapAddressFromSettings)
{
    CoordinateExtension::StaticMapSettings settings { QStringLiteral("https://maps.example.test"),
        QStringLiteral("test-key"), QStringLiteral("https://cdn.example.test/pin.png") };
    const auto url = CoordinateExtension::googlePreviewImageFromLocation({ 40.7, -74 }, settings);
    ASSERT_TRUE(url);
    const QString text = url->toString(QUrl::FullyEncoded);
    // The numbers follow the same text rule as the title, so -74 appears as -74.0. The space after
    // the comma and the | separators are percent-encoded, while the colons stay as they are.
    EXPECT_TRUE(
        text.startsWith(QStringLiteral("https://maps.example.test/maps/api/staticmap?center=40.7,%20-74.0&key=test-key"
                                       "&size=640x640&zoom=16&scale=2&style=feature:water%7Ccolor:0xcccccc")))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("&markers=icon:https://cdn.example.test/pin.png%7C40.7,%20-74.0")))
        << text.toStdString();
    EXPECT_EQ(text.count(QStringLiteral("&style=")), 7);

    settings.apiKey.clear(); // no key: no request at all
    EXPECT_FALSE(CoordinateExtension::googlePreviewImageFromLocation({ 40.7, -74 }, settings));
}

TEST(CoordinateExtensionTest, SettingsComeFromPreferences)
{
    testsupport::TempDir dir;
    platform::PreferenceStore store(dir.path() + QStringLiteral("/prefs.cbor"));
    // An empty store yields an empty key, the state in which no preview address is made.
    EXPECT_TRUE(CoordinateExtension::StaticMapSettings::fromPreferences(store).apiKey.isEmpty());
    store.setString(
        CoordinateExtension::StaticMapSettings::baseAddressKey, QStringLiteral("https://maps.example.test"));
    store.setString(CoordinateExtension::StaticMapSettings::apiKeyKey, QStringLiteral("k"));
    store.setString(
        CoordinateExtension::StaticMapSettings::markerIconAddressKey, QStringLiteral("https://x.test/p.png"));
    const auto settings = CoordinateExtension::StaticMapSettings::fromPreferences(store);
    EXPECT_EQ(settings.baseAddress, QStringLiteral("https://maps.example.test"));
    EXPECT_EQ(settings.apiKey, QStringLiteral("k"));
    EXPECT_EQ(settings.markerIconAddress, QStringLiteral("https://x.test/p.png"));
}

// The map's pictures with nothing set come from the API root, the stand-in server: its tile under
// the app's default centre (found with the app's own projection), and the detail screens' preview
// once the test fixture has pointed the static map settings at it.
TEST(CoordinateExtensionTest, MapPicturesComeFromTheStandInServer)
{
    testsupport::TempDir dir;
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    testsupport::StandInServer server({ "--seed", "--seed-size", "100" });
    ASSERT_TRUE(server.isRunning());
    // The root must be set before the tile settings are read, because the default tile address is
    // built on it.
    APIClient::setRootURL(server.rootURL());

    const auto tiles = CoordinateExtension::MapTileSettings::current();
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->text(), server.rootURL() + QStringLiteral("/tiles/{z}/{x}/{y}.png"));
    const platform::map::Coordinate centre { 40.7237558, -74.0026127 };
    const platform::map::MapPoint point = platform::map::mapPointForCoordinate(centre);
    const int zoom = 15;
    // At zoom 15 the world is 2^15 = 32768 tiles wide. Dividing the point by the tile width and
    // cutting off the fraction gives column and row; in the usual web Mercator tiling, longitude
    // -74.0026127 lies at 9648.1, hence column 9648.
    const double tileWidth = platform::map::mapWorldWidth / std::ldexp(1.0, zoom);
    const QUrl tileURL = tiles->url(zoom, static_cast<int>(point.x / tileWidth), static_cast<int>(point.y / tileWidth));
    // The request takes only the part after the server's root, so the root is cut off by its
    // length.
    const auto tile = server.request("GET", tileURL.toString(QUrl::FullyEncoded).mid(server.rootURL().size()));
    ASSERT_EQ(tile.status, 200) << tileURL.toString().toStdString();
    EXPECT_EQ(QImage::fromData(tile.body, "PNG").size(), QSize(256, 256));

    EXPECT_FALSE(CoordinateExtension::googlePreviewImageFromLocation(centre)); // no key yet: no preview
    server.useForStaticMaps();
    const auto preview = CoordinateExtension::googlePreviewImageFromLocation(centre);
    ASSERT_TRUE(preview);
    const QString address = preview->toString(QUrl::FullyEncoded);
    // The cut by length below is right only if the address really begins with the root, hence an
    // assertion.
    ASSERT_TRUE(address.startsWith(server.rootURL())) << address.toStdString();
    const auto picture = server.request("GET", address.mid(server.rootURL().size()));
    ASSERT_EQ(picture.status, 200) << picture.body.toStdString();
    const QImage image = QImage::fromData(picture.body, "PNG");
    EXPECT_EQ(image.size(), QSize(1280, 1280)); // 640 × 640 at scale 2
}

TEST(CoordinateExtensionTest, TheTileSourceIsASettingTheEnvironmentOverrides)
{
    testsupport::TempDir dir;
    platform::FileLocations::setRoot(dir.path());
    platform::PreferenceStore::resetStandard();
    // The root ends in a slash here and had none before; the tile address must come out with a
    // single slash either way.
    APIClient::setRootURL(QStringLiteral("https://api.example.test/v2/"));
    // A missing source becomes an empty text, so a failure shows up as a mismatch instead of a
    // dereferenced empty optional.
    auto current = [] {
        const auto source = CoordinateExtension::MapTileSettings::current();
        return source ? source->text() : QString();
    };
    EXPECT_EQ(current(), QStringLiteral("https://api.example.test/v2/tiles/{z}/{x}/{y}.png"));

    auto& preferences = platform::PreferenceStore::standard();
    preferences.setString(
        CoordinateExtension::MapTileSettings::tileURLKey, QStringLiteral("https://tiles.example/{z}/{x}/{y}.png"));
    EXPECT_EQ(current(), QStringLiteral("https://tiles.example/{z}/{x}/{y}.png"));
    // The preference is still stored, yet the environment wins. The placeholder order and the
    // query are kept as written.
    qputenv("VELTMOOR_MAP_TILE_URL", "https://other.example/{z}/{y}/{x}?key=abc");
    EXPECT_EQ(current(), QStringLiteral("https://other.example/{z}/{y}/{x}?key=abc"));
    // A setting that is no tile address gives way to the API's own tiles.
    qputenv("VELTMOOR_MAP_TILE_URL", "https://other.example/tiles.png");
    // The fallback skips the valid address still stored in the preferences and goes straight to
    // the API's tiles.
    EXPECT_EQ(current(), QStringLiteral("https://api.example.test/v2/tiles/{z}/{x}/{y}.png"));
    // The environment outlives this test, so each variable set here is removed again.
    qunsetenv("VELTMOOR_MAP_TILE_URL");

    preferences.setString(CoordinateExtension::StaticMapSettings::apiKeyKey, QStringLiteral("from-preferences"));
    EXPECT_EQ(CoordinateExtension::StaticMapSettings::current().apiKey, QStringLiteral("from-preferences"));
    // The settings are read afresh on each call: the key just returned from the preferences is
    // replaced at once.
    qputenv("VELTMOOR_STATIC_MAP_API_KEY", "from-environment");
    qputenv("VELTMOOR_STATIC_MAP_BASE_ADDRESS", "http://127.0.0.1:9");
    EXPECT_EQ(CoordinateExtension::StaticMapSettings::current().apiKey, QStringLiteral("from-environment"));
    EXPECT_EQ(CoordinateExtension::StaticMapSettings::current().baseAddress, QStringLiteral("http://127.0.0.1:9"));
    qunsetenv("VELTMOOR_STATIC_MAP_API_KEY");
    qunsetenv("VELTMOOR_STATIC_MAP_BASE_ADDRESS");
}

/*
 * Checks how colours are built from components and hex text, how they are written back, and the
 * values and identity of the shared palette. Two hex readers are compared: fromHexString takes
 * whatever leading hex digits it finds, while fromHex first demands six characters and otherwise
 * falls back to standardGray. The palette accessors return references, so the tests can compare
 * addresses as well as values.
 */
#include "VeltmoorUtils/Extension/UIColor.h"

#include <gtest/gtest.h>

#include <QRgba64>

namespace {

// The 0-255 components a colour was made from (exact for colours made from integers).
std::tuple<int, int, int> bytes(const QColor& color)
{
    // Channels are held in 16 bits, where 255 becomes 65535, a factor of 257. A component of 55 is
    // stored as 14135, and 14135 * 255 / 65535 gives 55 again. The multiplication must come first,
    // since dividing first would give 0 for everything below full intensity.
    const QRgba64 c = color.rgba64();
    return { int(c.red() * 255u / 65535u), int(c.green() * 255u / 65535u), int(c.blue() * 255u / 65535u) };
}

TEST(UIColorTest, ComponentsAreDividedBy255)
{
    const QColor c = UIColor::rgb(55, 210, 190, 0.5);
    // The tolerance allows for rounding to 16-bit channels, whose steps are about 0.000015.
    EXPECT_NEAR(c.redF(), 55 / 255.0, 1e-4);
    EXPECT_NEAR(c.greenF(), 210 / 255.0, 1e-4);
    EXPECT_NEAR(c.blueF(), 190 / 255.0, 1e-4);
    EXPECT_NEAR(c.alphaF(), 0.5, 1e-4);
    // Without a fourth argument the colour is opaque.
    EXPECT_NEAR(UIColor::rgb(1, 2, 3).alphaF(), 1.0, 1e-6);
    const QColor g = UIColor::gray(96, 0.25);
    EXPECT_EQ(bytes(g), std::make_tuple(96, 96, 96));
    EXPECT_NEAR(g.alphaF(), 0.25, 1e-4);
}

TEST(UIColorTest, HexStringReadsLikeTheScanner)
{
    // The text is read as one number and its low 24 bits are the colour. "#FFF" is therefore
    // 0x000FFF, which gives 0, 15, 255 and not white, and "12345678" loses its top byte. Reading
    // stops at the first character that is not a hex digit: "37d2 be" yields 0x37d2. No digits at
    // all give black, and nine digits overflow 32 bits and stick at all ones, which is white.
    const QList<std::pair<QString, std::tuple<int, int, int>>> cases {
        { "#37d2be", { 55, 210, 190 } },
        { "37D2BE", { 55, 210, 190 } },
        { "  #37d2be  ", { 55, 210, 190 } },
        { "37D2BE\n", { 55, 210, 190 } },
        { "0x37D2BE", { 55, 210, 190 } },
        { "#0X37d2be", { 55, 210, 190 } },
        { "", { 0, 0, 0 } },
        { "#", { 0, 0, 0 } },
        { "zz", { 0, 0, 0 } },
        { "#FFF", { 0, 15, 255 } },
        { "12345678", { 0x34, 0x56, 0x78 } },
        { "123456789", { 255, 255, 255 } },
        { "37d2bezz", { 55, 210, 190 } },
        { "37d2 be", { 0, 0x37, 0xd2 } },
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        const QColor c = UIColor::fromHexString(text);
        EXPECT_EQ(bytes(c), expected);
        // The alpha stays 1 even for eight digits; the extra byte is not read as transparency.
        EXPECT_NEAR(c.alphaF(), 1.0, 1e-6);
    }
}

TEST(UIColorTest, FromHexWantsSixCharacters)
{
    const QColor grey = UIColor::standardGray();
    // The length is counted after outer white space and the # are removed, and any other length
    // gives grey. The digits themselves are not checked: "zzzzzz" has six characters, so it passes
    // the length test and reads as black instead of grey.
    const QList<std::pair<QString, QColor>> cases {
        { "#37d2be", UIColor::rgb(55, 210, 190) },
        { "37D2BE", UIColor::rgb(55, 210, 190) },
        { " 37d2be\n", UIColor::rgb(55, 210, 190) },
        { "#FFF", grey },
        { "#12345", grey },
        { "#1234567", grey },
        { "#12345678", grey },
        { "", grey },
        { "37d2bz", UIColor::fromHexString("037d2b") }, // the five hex digits that lead
        { "zzzzzz", UIColor::rgb(0, 0, 0) },
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text.toStdString());
        const auto c = UIColor::fromHex(text);
        // Even unusable text gives a colour, the grey. Stopping here keeps the next line from
        // reading an empty optional.
        ASSERT_TRUE(c.has_value());
        EXPECT_EQ(c->rgba64(), expected.rgba64());
    }
    EXPECT_NEAR(grey.redF(), 0.5, 1e-4);
    EXPECT_NEAR(grey.alphaF(), 1.0, 1e-6);
}

TEST(UIColorTest, HexTextRoundTripsIntegers)
{
    EXPECT_EQ(UIColor::toHexString(UIColor::rgb(55, 210, 190)), QStringLiteral("#37d2be"));
    EXPECT_EQ(UIColor::toHexString(UIColor::rgb(0, 0, 0)), QStringLiteral("#000000"));
    // The alpha is not part of the text, so a nearly transparent colour is written like an opaque
    // one.
    EXPECT_EQ(UIColor::toHexString(UIColor::rgb(1, 2, 3, 0.1)), QStringLiteral("#010203"));
    for (int v = 0; v <= 255; ++v) {
        // Red rises while green falls, and since 7 and 256 share no factor, blue also takes each
        // byte value once. For v = 55 the parts are 55, 200 and 129, written "#37c881".
        const QColor c = UIColor::rgb(v, 255 - v, (v * 7) % 256);
        const QString expected = QStringLiteral("#%1%2%3")
                                     .arg(v, 2, 16, QLatin1Char('0'))
                                     .arg(255 - v, 2, 16, QLatin1Char('0'))
                                     .arg((v * 7) % 256, 2, 16, QLatin1Char('0'));
        ASSERT_EQ(UIColor::toHexString(c), expected) << v;
        // Compares all 16 bits of each channel, so text and integers must lead to exactly the same
        // stored colour.
        ASSERT_EQ(UIColor::fromHexString(expected).rgba64(), c.rgba64()) << v;
    }
    // Components are cut, not rounded: one half is 7f.
    EXPECT_EQ(UIColor::toHexString(QColor::fromRgbF(0.5f, 0.5f, 0.5f)), QStringLiteral("#7f7f7f"));
    // An invalid colour is written as black.
    EXPECT_EQ(UIColor::toHexString(QColor()), QStringLiteral("#000000"));
}

TEST(UIColorTest, PaletteValues)
{
    struct Row
    {
        const char* name;
        // Refers to the palette's own object, with no copy made for the row.
        const QColor& color;
        const char* hex;
        // Checked on its own because the hex text leaves it out: gray96 and gray96a25 share
        // "#606060" and differ only here.
        double alpha;
    };
    const QList<Row> rows {
        { "periwinkle", UIColor::periwinkle(), "#7c6eff", 1 },
        { "paleGrey", UIColor::paleGrey(), "#f2f4f6", 1 },
        { "separatorLine", UIColor::separatorLine(), "#f2f4f6", 1 },
        { "gray249", UIColor::gray249(), "#f8f9fa", 1 },
        { "gray247", UIColor::gray247(), "#f7f7f7", 1 },
        { "gray233", UIColor::gray233(), "#e9e9e9", 1 },
        { "gray155", UIColor::gray155(), "#9b9b9b", 1 },
        { "gray151", UIColor::gray151(), "#979797", 1 },
        { "gray96", UIColor::gray96(), "#606060", 1 },
        { "gray96a25", UIColor::gray96a25(), "#606060", 0.25 },
        { "gray77", UIColor::gray77(), "#4d4d4d", 1 },
        { "gray74", UIColor::gray74(), "#4a4a4a", 1 },
        { "gray51", UIColor::gray51(), "#333333", 1 },
        { "grayImage", UIColor::grayImage(), "#a8aab7", 1 },
        { "placeHolder", UIColor::placeHolder(), "#c7c7cd", 1 },
        { "lightGray230", UIColor::lightGray230(), "#e6e9eb", 1 },
        { "lightGray205", UIColor::lightGray205(), "#cdd1d9", 1 },
        { "tradewind", UIColor::tradewind(), "#87cec2", 1 },
        { "tradewindLight", UIColor::tradewindLight(), "#37d2be", 1 },
        { "red234", UIColor::red234(), "#ea6656", 1 },
        { "redAmenityCross", UIColor::redAmenityCross(), "#ea6656", 1 },
        { "red218", UIColor::red218(), "#da6e5d", 1 },
        { "green219", UIColor::green219(), "#6adb8e", 1 },
        { "green210", UIColor::green210(), "#37d2be", 1 },
        { "darkBlue69", UIColor::darkBlue69(), "#263545", 1 },
        { "darkBlue70", UIColor::darkBlue70(), "#253546", 1 },
        { "darkBlue77", UIColor::darkBlue77(), "#1d364d", 1 },
        { "yellow255", UIColor::yellow255(), "#ffbf00", 1 },
        { "openHouseBgColor", UIColor::openHouseBgColor(), "#000000", 0.75 },
        { "openHouseTextColor", UIColor::openHouseTextColor(), "#ffffff", 1 },
        { "contractTextColor", UIColor::contractTextColor(), "#ffffff", 1 },
        { "soldTextColor", UIColor::soldTextColor(), "#ffffff", 1 },
        { "listedTextColor", UIColor::listedTextColor(), "#ffffff", 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(UIColor::toHexString(row.color), QString::fromLatin1(row.hex));
        EXPECT_NEAR(row.color.alphaF(), row.alpha, 1e-4);
    }
}

TEST(UIColorTest, SharedColoursAreTheSameObject)
{
    // Reading a derived colour first still gives its source's colour.
    EXPECT_EQ(UIColor::toHexString(UIColor::rentedBgColor()), QStringLiteral("#1d364d"));
    // Holds addresses, because equal values would not prove that two names share one object. A
    // change to a source colour must reach every name built on it.
    const QList<std::tuple<const char*, const QColor*, const QColor*>> same {
        { "separatorLine", &UIColor::separatorLine(), &UIColor::paleGrey() },
        { "contractBgColor", &UIColor::contractBgColor(), &UIColor::yellow255() },
        { "soldBgColor", &UIColor::soldBgColor(), &UIColor::darkBlue77() },
        { "rentedBgColor", &UIColor::rentedBgColor(), &UIColor::soldBgColor() },
        { "rentedTextColor", &UIColor::rentedTextColor(), &UIColor::soldTextColor() },
        { "listedBgColor", &UIColor::listedBgColor(), &UIColor::tradewindLight() },
        { "pomBgColor", &UIColor::pomBgColor(), &UIColor::lightGray230() },
        { "pomTextColor", &UIColor::pomTextColor(), &UIColor::darkBlue69() },
        { "tomBgColor", &UIColor::tomBgColor(), &UIColor::lightGray205() },
        { "tomTextColor", &UIColor::tomTextColor(), &UIColor::darkBlue69() },
        { "futureBgColor", &UIColor::futureBgColor(), &UIColor::openHouseBgColor() },
        { "futureTextColor", &UIColor::futureTextColor(), &UIColor::openHouseTextColor() },
        { "leadBgColor", &UIColor::leadBgColor(), &UIColor::openHouseBgColor() },
        { "leadTextColor", &UIColor::leadTextColor(), &UIColor::openHouseTextColor() },
    };
    for (const auto& [name, a, b] : same)
        EXPECT_EQ(a, b) << name;
    // Same value, separate objects.
    EXPECT_NE(&UIColor::redAmenityCross(), &UIColor::red234());
    EXPECT_EQ(UIColor::redAmenityCross(), UIColor::red234());
    // Both are "#37d2be", yet they are separate objects, so changing one leaves the other alone.
    EXPECT_NE(&UIColor::green210(), &UIColor::tradewindLight());
    // Repeated calls return the same object, which the address checks above depend on.
    EXPECT_EQ(&UIColor::periwinkle(), &UIColor::periwinkle());
}

TEST(UIColorTest, TagColoursRepeatEverySix)
{
    const QStringList hexes { "#37d2be", "#1a9dec", "#fe8500", "#53b6a9", "#ffbf00", "#ea6656" };
    const QList<QColor> colors = UIColor::colorPickerViewColors();
    // Must hold before the loop, which reads six entries by index.
    ASSERT_EQ(colors.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(UIColor::toHexString(colors[i]), hexes[i]);
    // The index wraps in both directions: 13 leaves 1, and negative numbers count back from the
    // end, so -1 is the last colour and -7 is the last one again.
    const QList<std::pair<int, QString>> picks { { 0, "#37d2be" }, { 5, "#ea6656" }, { 6, "#37d2be" },
        { 13, "#1a9dec" }, { -1, "#ea6656" }, { -6, "#37d2be" }, { -7, "#ea6656" } };
    for (const auto& [index, hex] : picks)
        EXPECT_EQ(UIColor::toHexString(UIColor::colorPickerViewColor(index)), hex) << index;
    // The smallest int has no positive counterpart, so wrapping must not negate it. Its remainder
    // by 6 is -2; adding 6 gives index 4, "#ffbf00".
    EXPECT_EQ(UIColor::toHexString(UIColor::colorPickerViewColor(std::numeric_limits<int>::min())),
        hexes[((std::numeric_limits<int>::min() % 6) + 6) % 6]);
}

} // namespace

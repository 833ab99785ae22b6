/*
 * Builds colours from 0-255 components or hexadecimal text, writes them back as text, and serves
 * the fixed palette and the tag colours. Both text readers go through scanHex() and
 * colorFromBits(); they differ in the length check that fromHex() makes first. The palette
 * accessors come from two macros, one holding a colour of its own and one forwarding to another
 * accessor. The picker functions all start from the list in colorPickerViewColors(), whose order
 * also decides names and indexes.
 */
#include "VeltmoorUtils/Extension/UIColor.h"

#include "platform/core/Text.h"

#include <QRgba64>
#include <QStringList>

#include <cstdint>

namespace {

bool isScannerSpace(QChar c)
{
    return c.isSpace();
}

// Gives 0-15 for an ASCII hexadecimal digit of either case and -1 for anything else, which
// scanHex() takes as the end of the number.
int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Reads an unsigned 32-bit hexadecimal number the way the platform's text scanner does:
// leading white space skipped, an optional "0x"/"0X", digits of either case up to the first
// other character. No digit gives 0; a value beyond 32 bits becomes the largest 32-bit value.
quint32 scanHex(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && isScannerSpace(text[i]))
        ++i;
    // The prefix is skipped only when a hexadecimal digit follows it; in "0xZZ" the scan starts at
    // the 0, stops at the x and gives 0. The size test on i + 2 must come before text[i + 2] is
    // read, or a text ending in "0x" would be read past its end.
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') && i + 2 < text.size()
        && hexDigitValue(text[i + 2]) >= 0)
        i += 2;
    std::uint64_t value = 0;
    bool saturated = false;
    for (; i < text.size(); ++i) {
        const int digit = hexDigitValue(text[i]);
        if (digit < 0)
            break;
        // Before each step value is at most 0xFFFFFFFF, so the step gives at most 0xFFFFFFFFF,
        // which fits 64 bits. Once saturated, later digits are passed over without being added, so
        // a very long number cannot wrap round to a small one.
        if (!saturated) {
            value = value * 16 + std::uint64_t(digit);
            if (value > 0xFFFFFFFFull)
                saturated = true;
        }
    }
    return saturated ? 0xFFFFFFFFu : quint32(value);
}

// Unpacks red, green and blue from the low 24 bits: 0x37D2BE gives 55, 210, 190. Higher bits are
// masked away, so a saturated 0xFFFFFFFF comes out white.
QColor colorFromBits(quint32 value)
{
    return UIColor::rgb(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

// A 16-bit channel back to 0-255, cut toward zero. Integer arithmetic keeps every colour made
// from 0-255 integers exact (c * 257 * 255 / 65535 == c).
int channelToByte(quint16 channel)
{
    // The product is at most 65535 * 255 = 16711425, well inside 32 bits. A channel of 14135 (55 *
    // 257) gives back 55, while 14134 is cut to 54.
    return int((quint32(channel) * 255u) / 65535u);
}

} // namespace

QColor UIColor::rgb(int r, int g, int b, double a)
{
    // An alpha outside 0-1 makes fromRgbF() return an invalid colour, which toHexString() writes
    // as black.
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), float(a));
}

QColor UIColor::gray(int level, double a)
{
    return rgb(level, level, level, a);
}

// Takes text of any length and does not expand short forms: "#FFF" is read as 0x000FFF, which is
// 0, 15, 255. Of eight digits the first two are lost, so "80FF0000" is plain red.
QColor UIColor::fromHexString(const QString& hexString)
{
    const QString trimmed = hexString.trimmed();
    // The view borrows the characters of trimmed, which therefore has to stay a named local until
    // the scan is over.
    QStringView view(trimmed);
    if (view.startsWith(u'#'))
        view = view.mid(1);
    return colorFromBits(scanHex(view));
}

std::optional<QColor> UIColor::fromHex(const QString& text)
{
    QString cleaned = platform::text::toUpper(text.trimmed());
    if (cleaned.startsWith(u'#'))
        cleaned.remove(0, 1);
    // Only the length is tested here, not the characters: "12ZZZZ" passes and scans as 0x12,
    // giving 0, 0, 18.
    if (platform::text::graphemeCount(cleaned) != 6)
        return standardGray();
    return colorFromBits(scanHex(cleaned));
}

QString UIColor::toHexString(const QColor& color)
{
    // An invalid colour is replaced by zero channels and so becomes "#000000". toRgb() first
    // converts colours held in another model, such as HSV.
    const QRgba64 c = color.isValid() ? color.toRgb().rgba64() : QRgba64::fromRgba64(0, 0, 0, 0);
    const quint32 value = quint32(channelToByte(c.red())) << 16 | quint32(channelToByte(c.green())) << 8
        | quint32(channelToByte(c.blue()));
    // Padding to six places keeps the leading zeros: 0, 0, 255 gives "#0000ff", not "#ff".
    return QStringLiteral("#%1").arg(value, 6, 16, QLatin1Char('0'));
}

// The colour is a function-local static, so it is built on the first call, once even with several
// threads, and does not depend on the initialisation order of other files. Commas in the
// expression must stay inside parentheses, or the preprocessor splits it into extra arguments.
#define VELTMOOR_COLOR(name, expr)                                                                                     \
    const QColor& UIColor::name()                                                                                      \
    {                                                                                                                  \
        static const QColor color = expr;                                                                              \
        return color;                                                                                                  \
    }
// Holds no colour of its own, so a change to the other colour shows here too, also through chains
// such as rentedBgColor to soldBgColor to darkBlue77. A ring of such aliases would call itself
// without end.
#define VELTMOOR_SAME_COLOR(name, other)                                                                               \
    const QColor& UIColor::name()                                                                                      \
    {                                                                                                                  \
        return other();                                                                                                \
    }

// The number in a name is not the whole value: gray249 is 248, 249, 250. Equal values are not
// always aliases either; tradewindLight and green210 are both 55, 210, 190 but separate objects,
// so changing one leaves the other as it was.
VELTMOOR_COLOR(white, QColor::fromRgbF(1, 1, 1, 1))
VELTMOOR_COLOR(black, QColor::fromRgbF(0, 0, 0, 1))
VELTMOOR_COLOR(standardGray, QColor::fromRgbF(0.5f, 0.5f, 0.5f, 1))

VELTMOOR_COLOR(periwinkle, rgb(124, 110, 255))
VELTMOOR_COLOR(paleGrey, rgb(242, 244, 246))
VELTMOOR_SAME_COLOR(separatorLine, paleGrey)
VELTMOOR_COLOR(gray249, rgb(248, 249, 250))
VELTMOOR_COLOR(gray247, rgb(247, 247, 247))
VELTMOOR_COLOR(gray233, rgb(233, 233, 233))
VELTMOOR_COLOR(gray155, rgb(155, 155, 155))
VELTMOOR_COLOR(gray151, rgb(151, 151, 151))
VELTMOOR_COLOR(gray96, rgb(96, 96, 96))
VELTMOOR_COLOR(gray96a25, rgb(96, 96, 96, 0.25))
VELTMOOR_COLOR(gray77, rgb(77, 77, 77))
VELTMOOR_COLOR(gray74, rgb(74, 74, 74))
VELTMOOR_COLOR(gray51, rgb(51, 51, 51))
VELTMOOR_COLOR(grayImage, rgb(168, 170, 183))
VELTMOOR_COLOR(placeHolder, rgb(199, 199, 205))
VELTMOOR_COLOR(lightGray230, rgb(230, 233, 235))
VELTMOOR_COLOR(lightGray205, rgb(205, 209, 217))
VELTMOOR_COLOR(tradewind, rgb(135, 206, 194))
VELTMOOR_COLOR(tradewindLight, rgb(55, 210, 190))
VELTMOOR_COLOR(red234, rgb(234, 102, 86))
VELTMOOR_COLOR(redAmenityCross, rgb(234, 102, 86))
VELTMOOR_COLOR(red218, rgb(218, 110, 93))
VELTMOOR_COLOR(green219, rgb(106, 219, 142))
VELTMOOR_COLOR(green210, rgb(55, 210, 190))
VELTMOOR_COLOR(darkBlue69, rgb(38, 53, 69))
VELTMOOR_COLOR(darkBlue70, rgb(37, 53, 70))
VELTMOOR_COLOR(darkBlue77, rgb(29, 54, 77))
VELTMOOR_COLOR(yellow255, rgb(255, 191, 0))

VELTMOOR_COLOR(openHouseBgColor, rgb(0, 0, 0, 0.75))
VELTMOOR_SAME_COLOR(openHouseTextColor, white)
VELTMOOR_SAME_COLOR(contractBgColor, yellow255)
VELTMOOR_SAME_COLOR(contractTextColor, white)
VELTMOOR_SAME_COLOR(soldBgColor, darkBlue77)
VELTMOOR_SAME_COLOR(soldTextColor, white)
VELTMOOR_SAME_COLOR(rentedBgColor, soldBgColor)
VELTMOOR_SAME_COLOR(rentedTextColor, soldTextColor)
VELTMOOR_SAME_COLOR(listedBgColor, tradewindLight)
VELTMOOR_SAME_COLOR(listedTextColor, white)
VELTMOOR_SAME_COLOR(pomBgColor, lightGray230)
VELTMOOR_SAME_COLOR(pomTextColor, darkBlue69)
VELTMOOR_SAME_COLOR(tomBgColor, lightGray205)
VELTMOOR_SAME_COLOR(tomTextColor, darkBlue69)
VELTMOOR_SAME_COLOR(futureBgColor, openHouseBgColor)
VELTMOOR_SAME_COLOR(futureTextColor, openHouseTextColor)
VELTMOOR_SAME_COLOR(leadBgColor, openHouseBgColor)
VELTMOOR_SAME_COLOR(leadTextColor, openHouseTextColor)

#undef VELTMOOR_COLOR
#undef VELTMOOR_SAME_COLOR

QList<QColor> UIColor::colorPickerViewColors()
{
    // The order matters: colorPickerViewColorName() pairs these colours with its names by
    // position, and colorPickerViewColor() picks by index. Moving or inserting a colour needs the
    // same change in the names.
    return { rgb(55, 210, 190), rgb(26, 157, 236), rgb(254, 133, 0), rgb(83, 182, 169), rgb(255, 191, 0),
        rgb(234, 102, 86) };
}

QString UIColor::colorPickerViewColorName(const QColor& color)
{
    static const QStringList names { QStringLiteral("Turquoise"), QStringLiteral("Blue"), QStringLiteral("Orange"),
        QStringLiteral("Sea green"), QStringLiteral("Yellow"), QStringLiteral("Coral") };
    const QList<QColor> colors = colorPickerViewColors();
    for (qsizetype i = 0; i < colors.size(); ++i) {
        // Compares the 8-bit channels, not the QColor objects, so a colour built another way still
        // matches. rgb() reports every colour as opaque, so alpha plays no part.
        if (colors.at(i).rgb() == color.rgb())
            return names.value(i);
    }
    return {};
}

QColor UIColor::colorPickerViewColor(int index)
{
    const QList<QColor> colors = colorPickerViewColors();
    const int count = int(colors.size());
    // In C++ the remainder of a negative number is negative or zero, so adding count and reducing
    // again brings it into 0 to 5: -1 gives 5 (coral), and 7 gives 1 (blue).
    const int position = ((index % count) + count) % count;
    return colors.at(position);
}

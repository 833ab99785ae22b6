/*
 * Turns raw values into what a screen shows: colours, tidied text, initials, ages, fractions and
 * styled strings. The functions stand alone, except that collapsing inner spaces starts from the
 * trimmed text; e-mail checks and map rectangles are passed straight on to the types that own
 * them. The only state kept between calls is the two compiled patterns, each made on its first
 * request. Absent text becomes an empty string and an absent number the text "NaN", so callers of
 * those need no check of their own.
 */
#include "VeltmoorUtils/utils.h"

#include "VeltmoorUtils/Constants.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Validator.h"
#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/core/DateComponentsFormatter.h"
#include "platform/core/Localization.h"
#include "platform/core/Text.h"

#include <QPainter>

#include <cmath>

namespace utils {

QColor UIColorFromRGB(std::uint32_t rgbValue)
{
    // Each shift brings one byte to the bottom and the mask drops what lies above it: 0x3366CC
    // gives 51, 102 and 204.
    return UIColor::rgb(int((rgbValue >> 16) & 0xFF), int((rgbValue >> 8) & 0xFF), int(rgbValue & 0xFF));
}

bool isValidEmail(const QString& text)
{
    return Validator::isValidEmail(text);
}

QString stringWithoutWhiteSpace(const std::optional<QString>& text)
{
    // Only the ends are touched, whatever the name suggests: "  a b " becomes "a b".
    return text ? StringExtension::trim(*text) : QString();
}

QString stringWithoutExtraWhiteSpace(const std::optional<QString>& text)
{
    QString result = stringWithoutWhiteSpace(text);
    const QString twoSpaces = QStringLiteral("  ");
    // One replace pass halves a run rather than removing it, hence the loop: five spaces become
    // three, then two, then one. Tabs inside the text are not matched and stay.
    while (result.contains(twoSpaces))
        result.replace(twoSpaces, QStringLiteral(" "));
    return result;
}

QString getInitials(const QString& name)
{
    // An empty name has to leave here, since first() below needs at least one element.
    if (name.isEmpty())
        return QString();
    // Splitting into graphemes keeps a letter and its combining marks together, so an accented
    // initial is not cut in half.
    const QStringList characters = platform::text::graphemes(name);
    QString initials = characters.first();
    const qsizetype space = characters.indexOf(QStringLiteral(" "));
    // The second test covers a name that ends in its only space: "Ann " has its space at 3 and 4
    // elements, so only "A" is taken. With "Ann Lee Smith" the first space decides and the result
    // is "AL".
    if (space >= 0 && space + 1 < characters.size())
        initials += characters[space + 1];
    return platform::text::toUpper(initials);
}

QImage textToImage(const QString& text, const QImage& image, const QPointF& point)
{
    if (image.isNull())
        return image;
    // Converting gives a separate image in a format QPainter draws on well, so the caller's image
    // is left unmarked.
    QImage result = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // At a ratio of 1 the painter's units are pixels, which makes `point` and image.size() below
    // agree with each other.
    result.setDevicePixelRatio(1.0);
    const QFont font = UIFont::named(UIFont::GloberKernedRegular, 9).value_or(UIFont::systemFont(9, QFont::Normal));
    QPainter painter(&result);
    platform::TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = QColor(Qt::white);
    platform::AttributedString(text, attributes).draw(painter, QRectF(point, QSizeF(image.size())));
    // The painter refers to `result`, so it has to let go before the image is returned.
    painter.end();
    return result;
}

std::optional<QString> timeAgoStringFromDate(const QDateTime& date)
{
    using platform::Calendar;
    const Calendar::Units units = Calendar::Year | Calendar::Month | Calendar::WeekOfMonth | Calendar::Day
        | Calendar::Hour | Calendar::Minute | Calendar::Second;
    // The time between the two dates is split across the units, in UTC so that the local time zone
    // has no part in it.
    const platform::DateComponents components = Calendar::utc().components(units, date, platform::Clock::now());

    // Largest unit first, because the first amount of at least 1 wins: 3 days and 5 hours is
    // reported in days. Seconds are left out, so 59 seconds finds no unit, and neither do the
    // negative amounts of a future date.
    const std::pair<std::optional<int>, Calendar::Unit> order[] = {
        { components.year, Calendar::Year },
        { components.month, Calendar::Month },
        { components.weekOfMonth, Calendar::WeekOfMonth },
        { components.day, Calendar::Day },
        { components.hour, Calendar::Hour },
        { components.minute, Calendar::Minute },
    };
    std::optional<Calendar::Unit> unit;
    for (const auto& [amount, which] : order) {
        if (amount.value_or(0) >= 1) {
            unit = which;
            break;
        }
    }
    if (!unit)
        return QStringLiteral("Under a minute ago");

    platform::DateComponentsFormatter formatter;
    // Only the chosen unit is allowed, so the smaller amounts still in `components` are not
    // spelled out after it.
    formatter.setAllowedUnits(*unit);
    const std::optional<QString> amount = formatter.string(components);
    if (!amount)
        return std::nullopt;
    const QString format = platform::localized(
        QStringLiteral("%@ ago"), QStringLiteral("Used to say how much time has passed. e.g. '2 hours ago'"));
    return platform::formatted(format, { *amount });
}

platform::map::MapRect MKMapRectForCoordinateRegion(const platform::map::CoordinateRegion& region)
{
    return region.mapRect();
}

// Both are asked for by every label that shows an area or an ordinal, on every reload of a list: each is
// compiled once, and the copies handed out share the compiled pattern.
std::optional<QRegularExpression> sqftSuperscriptingRegex()
{
    // Group 1 holds the digit alone, so its position can be styled without touching the "ft"
    // before it.
    static const std::optional<QRegularExpression> regex
        = platform::text::compileRegex(QStringLiteral("ft(2)"), platform::text::RegexCaseInsensitive);
    return regex;
}

std::optional<QRegularExpression> superscriptingRegex()
{
    // The digit before the suffix keeps the "st" of "August " from matching. The whitespace after
    // it is required too: "21st floor" matches, while "21st" at the very end of a text does not.
    static const std::optional<QRegularExpression> regex
        = platform::text::compileRegex(QStringLiteral("\\d(st|nd|rd|th)\\s"), platform::text::RegexCaseInsensitive);
    return regex;
}

QString convertDoubleToFraction(std::optional<double> value)
{
    if (!value)
        return QStringLiteral("NaN");
    // Exact 1 and 0 are settled before the table, whose test is strictly greater: a 0 reaching it
    // would be shown as less than some fraction.
    if (*value == 1.0)
        return QStringLiteral("1");
    if (*value == 0.0)
        return QStringLiteral("0");
    // Table order matters, as the first row above the value is taken. A negative value lies below
    // any positive row; NaN compares false with every row and falls through to the number text.
    for (const VeltmoorUtils::Constants::FractionRow& row : VeltmoorUtils::Constants::fractions()) {
        if (row.value > *value)
            return QStringLiteral("< ") + row.text;
    }
    // The shortest form of 3.0 is "3", which gets ".0" added; "2.5" already has its point, an
    // exponent form such as "1e+20" is left alone, and so are infinities and NaN.
    QString text = QString::number(*value, 'g', QLocale::FloatingPointShortest);
    // Whole numbers still show their fraction ("3.0"), as the platform writes a double.
    if (std::isfinite(*value) && !text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

platform::AttributedString stringWithDividers(const QStringList& texts, bool dividers)
{
    platform::TextAttachment attachment;
    attachment.image = UIImage::named(QStringLiteral("Vertical_hairline_22")).value_or(QImage());
    attachment.bounds = QRectF(0, -8, attachment.image.width(), attachment.image.height());

    platform::AttributedString result;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        result.append(texts[i]);
        // The last text takes the other branch, so no divider trails the row: "A" and "B" give A,
        // two spaces, the image, two spaces, B, one space. A single text never gets a divider.
        if (dividers && i + 1 < texts.size()) {
            result.append(QStringLiteral("  "));
            result.append(platform::AttributedString::fromAttachment(attachment));
            result.append(QStringLiteral("  "));
        } else {
            result.append(QStringLiteral(" "));
        }
    }
    return result;
}

} // namespace utils

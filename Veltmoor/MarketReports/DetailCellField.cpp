/*
 * Turns one field of a detail-list hit into the capitalised text of a label and keeps the label's
 * left divider in step with it. format asks formattedText for the wording, upper-cases it, raises
 * an ordinal suffix in addresses, and ends in setAttributedText, which also picks the divider
 * colour. formattedText resolves the label's field name to a DetailQueryField value and switches
 * on it, joining sibling values of the same hit where a row shows more than one. The small helpers
 * above it return an empty string or no value for unusable input, so a missing piece drops out
 * together with its unit or separator.
 */
#include "Veltmoor/MarketReports/DetailCellField.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/FootFormatter.h"
#include "Veltmoor/Extension/SimpleDecimalFormatter.h"
#include "Veltmoor/MarketReports/DetailQueryField.h"
#include "VeltmoorUtils/Extension/StringExtensions.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "VeltmoorUtils/utils.h"
#include "platform/ui/Layer.h"

#include <QFontInfo>
#include <QRegularExpression>

#include <array>
#include <cmath>

namespace {

using Key = ChartDetailListItemKey;

const QString kSquareFeet = QStringLiteral("ft\u00B2");

std::optional<QString> textOf(const QJsonValue& value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// JSON keeps numbers as doubles, so infinities and NaN are filtered here, before any helper
// truncates or converts them.
std::optional<double> numberOf(const QJsonValue& value)
{
    return value.isDouble() && std::isfinite(value.toDouble()) ? std::optional<double>(value.toDouble()) : std::nullopt;
}

// Accepts 3.0 but not 3.5. The bound of 9.0e15 lies just below 2^53, the range in which a double
// holds each integer exactly, so the cast to qint64 neither overflows nor rounds.
std::optional<qint64> wholeOf(const QJsonValue& value)
{
    const auto number = numberOf(value);
    if (!number || std::trunc(*number) != *number || std::abs(*number) > 9.0e15)
        return std::nullopt;
    return qint64(*number);
}

std::optional<QString> currency(double value)
{
    return Constants::sharedFullCurrencyFormatter().string(value);
}

std::optional<QString> decimal(double value)
{
    // One formatter for every row of the list: building one costs far more than a text.
    static const SimpleDecimalFormatter formatter;
    return formatter.string(value);
}

// Two codes share "Co-Op", and an unlisted code still gives a word. Callers that want no text for
// a missing code must test for it before calling.
QString typeWord(qint64 code)
{
    switch (code) {
    case 560:
        return QStringLiteral("1 Family");
    case 580:
        return QStringLiteral("2 Family");
    case 540:
        return QStringLiteral("Condo");
    case 530:
    case 550:
        return QStringLiteral("Co-Op");
    default:
        return QStringLiteral("Other");
    }
}

// A price in whole dollars, nothing when its whole part is 0.
QString price(const QJsonValue& value)
{
    const auto number = numberOf(value);
    // Truncation decides, so 0.4 gives an empty string while 1.5 is formatted. perFoot and
    // perBedroom test for that empty string to avoid showing a bare "(/BR)".
    if (!number || std::trunc(*number) == 0)
        return {};
    return currency(*number).value_or(QString());
}

QString perFoot(const QJsonValue& value)
{
    const QString text = price(value);
    return text.isEmpty() ? QString() : u'(' + text + QStringLiteral("/") + kSquareFeet + u')';
}

QString perBedroom(const QJsonValue& value)
{
    const QString text = price(value);
    return text.isEmpty() ? QString() : u'(' + text + QStringLiteral("/BR)");
}

// " (" + $ + "/ft²)" of a whole number above 0, or nothing.
QString wholePerFootSuffix(const QJsonValue& value)
{
    const auto whole = wholeOf(value);
    if (!whole || *whole <= 0)
        return {};
    const auto text = currency(double(*whole));
    return text ? QStringLiteral(" (") + *text + QStringLiteral("/") + kSquareFeet + u')' : QString();
}

// A missing, fractional, zero or negative area gives no value, so callers can skip the " | "
// separator along with it.
std::optional<QString> wholeArea(const QJsonValue& value)
{
    const auto whole = wholeOf(value);
    if (!whole || *whole <= 0)
        return std::nullopt;
    const auto text = decimal(double(*whole));
    return text ? std::optional<QString>(*text + kSquareFeet) : std::nullopt;
}

const std::array<const char*, 12> kMonths { "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov",
    "Dec" };
const std::array<const char*, 12> kOrdinalWords { "First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh",
    "Eighth", "Ninth", "Tenth", "Eleventh", "Twelfth" };

// «Mar '18» of a year-month-day text; nothing when it is no such date with a month of 1 to 12.
std::optional<QString> saleMonth(const QString& text)
{
    const QStringList pieces = text.split(u'-', Qt::SkipEmptyParts);
    // The first piece needs at least three characters because its first two are cut off below:
    // "2018-03-14" gives month 3 and "18", hence "Mar '18". The day is only required to be present
    // and is not checked.
    if (pieces.size() != 3 || pieces.first().size() < 3)
        return std::nullopt;
    bool ok = false;
    const int month = pieces.at(1).toInt(&ok);
    if (!ok || month < 1 || month > 12)
        return std::nullopt;
    return QLatin1String(kMonths.at(size_t(month - 1))) + QStringLiteral(" '") + pieces.first().mid(2);
}

// Lower-cases first, since the patterns are written in lower case, and restores capitals last
// through wordCaps. "street" and "avenue" are shortened only at the very end of the text.
QString tidyAddress(const QString& raw)
{
    QString address = raw.toLower();
    static const QRegularExpression streetAtEnd(QStringLiteral("street$"));
    address.replace(streetAtEnd, QStringLiteral("st."));
    static const QRegularExpression numberedAvenue(QStringLiteral(" ([0-9]{1,2}) avenue"));
    const QRegularExpressionMatch match = numberedAvenue.match(address);
    if (match.hasMatch()) {
        const int n = match.captured(1).toInt();
        // The words cover 1 to 12, so "130 5 avenue" becomes "130 fifth avenue" while "130 13
        // avenue" keeps its number. This has to run before "avenue" is shortened below, because
        // the pattern looks for the full word.
        if (n >= 1 && n <= 12)
            address.replace(match.captured(0), u' ' + QLatin1String(kOrdinalWords.at(size_t(n - 1))) + QStringLiteral(" avenue"));
    }
    static const QRegularExpression avenueAtEnd(QStringLiteral("avenue$"));
    address.replace(avenueAtEnd, QStringLiteral("ave."));
    return StringExtension::wordCaps(address);
}

} // namespace

DetailCellField::DetailCellField(QWidget* parent)
    : platform::Label(parent)
{
    setup();
}

DetailCellField::DetailCellField(const QString& fieldName, bool leftBorder, QWidget* parent)
    : platform::Label(parent)
    , field(fieldName)
    , m_leftBorder(leftBorder)
{
    setup();
}

// Changes the flag and the text insets only. The divider itself is drawn by addBorder, which setup
// calls right after this.
void DetailCellField::setLeftBorder(bool leftBorder)
{
    m_leftBorder = leftBorder;
    setTextInsets(leftBorder ? platform::EdgeInsets { 0, 5, 0, 5 } : platform::EdgeInsets {});
}

// Relies on m_leftBorder being set already, which the constructors do in their initialisers or
// through the member default. Running it again adds no second divider, as drawBorder reuses the
// layer.
void DetailCellField::setup()
{
    setAdjustsFontSizeToFitWidth(true);
    setMinimumScaleFactor(0.75);
    setLeftBorder(m_leftBorder);
    addBorder();
}

void DetailCellField::drawBorder(const QColor& color)
{
    // The layer is created on first use and afterwards only recoloured and resized. The height
    // taken here may predate layout, so layoutSubviews sets the frame again.
    if (!m_border) {
        m_border = std::make_shared<platform::Layer>();
        m_border->setName(QStringLiteral("leftBorder"));
        addSublayer(m_border);
    }
    m_border->setBackgroundColor(color);
    m_border->setFrame(QRectF(0, 0, 0.5, frame().height()));
}

void DetailCellField::addBorder()
{
    if (m_leftBorder)
        drawBorder(QColor(Qt::gray));
}

// Paints the divider white instead of removing it, which keeps the one layer ready for the next
// value when a label is filled again.
void DetailCellField::clearBorder()
{
    drawBorder(QColor(Qt::white));
}

void DetailCellField::layoutSubviews()
{
    platform::Label::layoutSubviews();
    // The divider spans the label as it is now laid out.
    if (m_border)
        m_border->setFrame(QRectF(0, 0, 0.5, frame().height()));
}

void DetailCellField::setAttributedText(const platform::AttributedString& text)
{
    platform::Label::setAttributedText(text);
    if (text.isEmpty())
        clearBorder();
    else
        addBorder();
}

// Lets callers append " | " before each optional part without knowing whether anything precedes
// it: " | Altered 1987" comes out as "Altered 1987". Separators between two parts stay, and a text
// of only pipes and blanks ends up empty.
QString DetailCellField::trimPipes(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto isPipe = [](QChar c) { return c == u'|' || c == u' '; };
    while (start < end && isPipe(text.at(start)))
        ++start;
    while (end > start && isPipe(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

QString DetailCellField::formattedText(const QJsonValue& value, const ChartDetailListItem& hit) const
{
    // An unknown or empty field name shows nothing. The sort direction that fromField fills in by
    // default plays no part here.
    const auto kind = DetailQueryField::fromField(field);
    if (!kind)
        return {};
    // Reads a sibling value of the same hit, for the cases that join several fields into one text.
    auto row = [&hit](Key key) { return hit.value(key); };
    switch (kind->value()) {
    case DetailQueryField::unitNumber:
    case DetailQueryField::apartmentNumber:
    case DetailQueryField::propertyType:
        return textOf(value).value_or(QString());
    case DetailQueryField::salePrice:
        return price(value);
    case DetailQueryField::askingPricePerBr:
    case DetailQueryField::selvoPricePerBr:
        // Worded as the price per foot beside it is: a bare amount in the row's third column read as a
        // second price, with no heading to say it is per bedroom.
        return perBedroom(value);
    case DetailQueryField::salePricePerSqFt:
    case DetailQueryField::askingPricePerSqFt:
    case DetailQueryField::selvoPricePerSqFt:
        return perFoot(value);
    case DetailQueryField::sqFt: {
        const auto number = numberOf(value);
        if (!number || std::trunc(*number) == 0)
            return {};
        const auto text = decimal(*number);
        return text ? *text + kSquareFeet : QString();
    }
    case DetailQueryField::yearAltered: {
        const auto year = wholeOf(value);
        return year && *year > 0 ? QStringLiteral("Altered ") + QString::number(*year) : QString();
    }
    case DetailQueryField::numBaths: {
        const auto count = wholeOf(value);
        return count && *count != 0 ? QString::number(*count) + QStringLiteral(" BA") : QString();
    }
    // A code that is missing or not whole gives no text, whereas an unlisted whole code reads
    // "Other".
    case DetailQueryField::propertyTypeCode: {
        const auto code = wholeOf(value);
        return code ? typeWord(*code) : QString();
    }
    case DetailQueryField::askingPrice: {
        QString text = price(value);
        // "/MO" is added only to an amount that exists. With no price, the price per foot stands
        // alone and trimPipes removes its leading blank.
        if (pricesAreRent && !text.isEmpty())
            text += QStringLiteral("/MO");
        text += wholePerFootSuffix(row(Key::kListingPricePerSqFtKey));
        return trimPipes(text);
    }
    case DetailQueryField::width: {
        QString text;
        const auto number = numberOf(value);
        // The width must be at least one whole foot, so 0.8 shows no width, but the area below can
        // still appear by itself.
        if (number && std::trunc(*number) > 0) {
            static const FootFormatter footFormatter;
            if (const auto feet = footFormatter.string(*number))
                text = *feet + QStringLiteral(" Wide");
        }
        if (const auto area = wholeArea(row(Key::kAboveAreaSQFTKey)))
            text += QStringLiteral(" | ") + *area;
        return trimPipes(text);
    }
    case DetailQueryField::yearBuilt: {
        QString text;
        // A year of 0 is how the records say that they do not know it.
        const auto year = wholeOf(value);
        if (year && *year != 0)
            text = QStringLiteral("Built ") + QString::number(*year);
        const auto altered = wholeOf(row(Key::kYearAlteredKey));
        if (altered && *altered > 0)
            text += QStringLiteral(" | Altered ") + QString::number(*altered);
        return trimPipes(text);
    }
    case DetailQueryField::numBeds: {
        QString text;
        // No bedroom value leaves this part out, while a value of 0 reads "Studio" unless the type
        // text is "Townhouse". A hit without a type text counts as not a townhouse, so it too
        // reads "Studio".
        if (const auto beds = wholeOf(value)) {
            if (*beds != 0)
                text = QString::number(*beds) + QStringLiteral(" BD");
            else if (textOf(row(Key::kPropertyTypeKey)) != QStringLiteral("Townhouse"))
                text = QStringLiteral("Studio");
        }
        const auto baths = wholeOf(row(Key::kBathsKey));
        if (baths && *baths > 0)
            text += QStringLiteral(" | ") + QString::number(*baths) + QStringLiteral(" BA");
        if (const auto area = wholeArea(row(Key::kAboveAreaSQFTKey)))
            text += QStringLiteral(" | ") + *area;
        return trimPipes(text);
    }
    case DetailQueryField::neighborhood: {
        QString text = textOf(value).value_or(QString());
        // The type text wins, and the code is consulted only when there is none. Without a
        // neighborhood, code 540 gives " Condo", which trimPipes turns into "Condo".
        if (const auto type = textOf(row(Key::kPropertyTypeKey)))
            text += u' ' + *type;
        else if (const auto code = wholeOf(row(Key::kPropertyTypeCodeKey)))
            text += u' ' + typeWord(*code);
        return trimPipes(text);
    }
    case DetailQueryField::saleDate: {
        QString text;
        // "Sold" needs both a date text and a whole sale price. The price per foot is appended
        // independently of them, so it can be the entire text.
        if (const auto date = textOf(value)) {
            const auto month = saleMonth(*date);
            const auto sold = wholeOf(row(Key::kSalePriceKey));
            const auto amount = sold ? currency(double(*sold)) : std::nullopt;
            // A date that is no year-month-day is left out with its blank.
            if (amount)
                text = QStringLiteral("Sold ") + (month ? *month + u' ' : QString()) + QStringLiteral("for ") + *amount;
        }
        text += wholePerFootSuffix(row(Key::kSalePricePerSqFtKey));
        return trimPipes(text);
    }
    case DetailQueryField::address: {
        const auto address = textOf(value);
        if (!address)
            return {};
        QString text = tidyAddress(*address);
        std::optional<QString> unit = textOf(row(Key::kUnitNumberKey));
        // The apartment number is used only when the unit number is no text at all. A blank unit
        // number still counts as text, and then no "#" part is added.
        if (!unit)
            unit = textOf(row(Key::kApartmentNumberKey));
        if (unit && !unit->trimmed().isEmpty())
            text += QStringLiteral(" #") + *unit;
        return text;
    }
    }
    return {};
}

// `hit` must be the hit that `value` came from, since joined fields read their other parts from
// it.
void DetailCellField::format(const QJsonValue& value, const ChartDetailListItem& hit)
{
    const QString shown = formattedText(value, hit).toUpper();
    platform::AttributedString text(shown);
    if (field == DetailQueryField::fieldName(DetailQueryField::address) && !shown.isEmpty()) {
        // The suffix is looked for in the upper-cased text itself: upper-casing may change the length
        // ("ß" becomes "SS"), which would move a range found before it.
        if (const auto regex = utils::superscriptingRegex()) {
            const QRegularExpressionMatch match = regex->match(shown);
            if (match.hasMatch() && match.capturedLength() > 2) {
                // The match includes one character on either side of the suffix, which must not be
                // raised. A match at 4 of length 4 therefore raises 2 characters from 5, and a
                // match of 2 or fewer has nothing to raise. Both numbers are clamped to the text.
                const qsizetype start = std::min<qsizetype>(match.capturedStart() + 1, shown.size());
                const qsizetype length = std::min<qsizetype>(match.capturedLength() - 2, shown.size() - start);
                platform::TextAttributes raised;
                QFont small = font();
                // Two thirds of the label's size, so 12 points become 8.
                small.setPointSizeF(font().pointSizeF() / 3 * 2);
                raised.font = small;
                raised.baselineOffset = 5;
                text.setAttributes(raised, platform::TextRange { start, length });
            }
        }
    }
    // Goes through this class's own setter, even for an empty text, so the divider turns white
    // when the field has nothing to show.
    setAttributedText(text);
}

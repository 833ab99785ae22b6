/*
 * Translates the search form's choices: raw numbers, tags and wire words come in through the
 * static from functions, while titles, limits and wire texts go out through the const ones. Each
 * answer depends on the held value alone. The switches let their last case break to the final
 * return, which therefore also answers for a value outside the enum.
 */
#include "Veltmoor/Search/SearchModelVocabulary.h"

#include <QStringList>

QString SearchResaleFilterValue::toString() const
{
    switch (m_value) {
    case sponsor:
        return QStringLiteral("Sponsor");
    case resale:
        return QStringLiteral("Resale");
    case either:
        break;
    }
    return QStringLiteral("Either");
}

QList<SearchResaleFilterValue> SearchResaleFilterValue::DefaultValues()
{
    // The order differs from the raw values: position 0 holds resale, whose raw value is 1, so an
    // index here is not a raw value.
    return { resale, sponsor, either };
}

SearchRangeFilter::DataType SearchRangeFilter::dataType() const
{
    // Rooms move in steps of 0.5, so a value such as 2.5 needs its fraction; the other two step by
    // 500 and by 1.
    return m_value == rooms ? DataType::double_ : DataType::integer;
}

QString SearchRangeFilter::filterTitle() const
{
    switch (m_value) {
    case sqft:
        return QStringLiteral("SQUARE FEET");
    case width:
        return QStringLiteral("BUILDING WIDTH");
    case rooms:
        break;
    }
    return QStringLiteral("TOTAL ROOMS");
}

double SearchRangeFilter::minValue() const
{
    switch (m_value) {
    case sqft:
        return SearchConstantsValues::sqftMin;
    case width:
        return SearchConstantsValues::widthMin;
    case rooms:
        break;
    }
    return SearchConstantsValues::roomsMin;
}

double SearchRangeFilter::maxValue() const
{
    switch (m_value) {
    case sqft:
        return SearchConstantsValues::sqftMax;
    case width:
        return SearchConstantsValues::widthMax;
    case rooms:
        break;
    }
    return SearchConstantsValues::roomsMax;
}

double SearchRangeFilter::snapValue() const
{
    switch (m_value) {
    case sqft:
        return SearchConstantsValues::sqftSnap;
    case width:
        return SearchConstantsValues::widthSnap;
    case rooms:
        break;
    }
    return SearchConstantsValues::roomsSnap;
}

QString SearchRangeFilter::minText() const
{
    // Rooms read "≤2". The 2 repeats roomsMin, as the maxText labels repeat the maxima, so text
    // and constant must change together.
    return m_value == rooms ? QStringLiteral("\u22642") : QStringLiteral("NO MIN");
}

QString SearchRangeFilter::maxText() const
{
    switch (m_value) {
    case sqft:
        // The knob at the top stands for the top of the scale and everything above it.
        return QStringLiteral("99,999+");
    case width:
        return QStringLiteral("50'+");
    case rooms:
        break;
    }
    return QStringLiteral("10+");
}

Column SearchRangeFilter::column() const
{
    switch (m_value) {
    case sqft:
        return Column::SquareFeet;
    case width:
        return Column::BuildingWidth;
    case rooms:
        break;
    }
    return Column::TotalRooms;
}

std::optional<SearchBedroomsValues> SearchBedroomsValues::fromRawValue(qint64 rawValue)
{
    // Checked as a 64-bit number before narrowing, so a huge value cannot wrap into a valid
    // choice. The span test relies on enumerators without gaps: 6 gives any, while -1 and 7 give
    // nothing.
    if (rawValue < studio || rawValue > any)
        return std::nullopt;
    return SearchBedroomsValues(Value(rawValue));
}

QString SearchBedroomsValues::description() const
{
    // The digits are the raw value itself, so renumbering the enum would change the wire text.
    return m_value == any ? QStringLiteral("Any") : QString::number(int(m_value));
}

std::optional<SearchBathroomsValues> SearchBathroomsValues::fromRawValue(qint64 rawValue)
{
    if (rawValue < zero || rawValue > any)
        return std::nullopt;
    return SearchBathroomsValues(Value(rawValue));
}

std::optional<SearchBathroomsValues> SearchBathroomsValues::fromTag(qint64 tag)
{
    // Tag 6 takes this branch and is any by number too; -1 and 7 also give any, where fromRawValue
    // gives nothing.
    if (tag < zero || tag > fourPlus)
        return SearchBathroomsValues(any);
    return SearchBathroomsValues(Value(tag));
}

QString SearchBathroomsValues::description() const
{
    // Raw values and texts part after one: raw 2 reads "1.5" and raw 4 reads "3", so the number
    // cannot simply be printed. Since fourPlus and any share "4", the text alone cannot tell them
    // apart.
    switch (m_value) {
    case zero:
        return QStringLiteral("0");
    case one:
        return QStringLiteral("1");
    case oneAndHalf:
        return QStringLiteral("1.5");
    case two:
        return QStringLiteral("2");
    case three:
        return QStringLiteral("3");
    case fourPlus:
    case any:
        break;
    }
    return QStringLiteral("4");
}

std::optional<SearchBrokerageVisibility> SearchBrokerageVisibility::fromRawValue(qint64 rawValue)
{
    if (rawValue < internalPrivate || rawValue > external)
        return std::nullopt;
    return SearchBrokerageVisibility(Value(rawValue));
}

std::optional<SearchBrokerageVisibility> SearchBrokerageVisibility::fromValue(const QString& value)
{
    // The match is exact, case included, so "Public" yields nothing. The words mirror
    // description(), which lets a value written there be read back here; change both together.
    if (value == QLatin1String("public"))
        return SearchBrokerageVisibility(internalPublic);
    if (value == QLatin1String("private"))
        return SearchBrokerageVisibility(internalPrivate);
    if (value == QLatin1String("other"))
        return SearchBrokerageVisibility(external);
    return std::nullopt;
}

QString SearchBrokerageVisibility::description() const
{
    switch (m_value) {
    case internalPrivate:
        return QStringLiteral("private");
    case internalPublic:
        return QStringLiteral("public");
    case external:
        break;
    }
    return QStringLiteral("other");
}

QSet<SearchBrokerageVisibility> SearchBrokerageVisibility::DefaultVisibilities()
{
    return { internalPrivate, internalPublic, external };
}

SearchTypeOfHome::SearchTypeOfHome(std::initializer_list<SearchTypeOfHome> members)
    : m_rawValue(0)
{
    // Members merge by OR, so order and repeats do not matter: CoOp and Condo give 2 | 4 = 6.
    for (const SearchTypeOfHome& member : members)
        insert(member);
}

QString SearchTypeOfHome::description() const
{
    // A raw value of 6 gives "550,530,540". An empty set gives an empty string, and bits other
    // than 2, 4 and 8 add nothing.
    QStringList codes;
    if (contains(CoOp))
        codes.append(QStringLiteral("550,530"));
    if (contains(Condo))
        codes.append(QStringLiteral("540"));
    if (contains(Townhouse))
        codes.append(QStringLiteral("560,580"));
    return codes.join(u',');
}

std::optional<SearchUnderContractValues> SearchUnderContractValues::fromRawValue(qint64 rawValue)
{
    // Zero is a real restriction here, not the lack of one; both is 1, and 3 gives nothing.
    if (rawValue < underContractOnly || rawValue > notUnderContract)
        return std::nullopt;
    return SearchUnderContractValues(Value(rawValue));
}

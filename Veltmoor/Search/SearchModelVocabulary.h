#pragma once

#include "Veltmoor/Search/VLRange.h"
#include "VeltmoorUtils/Enums/Column.h"
#include "VeltmoorUtils/Protocol/SearchSelectionElement.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// The closed vocabulary of a listing search: the choices of the search form with their display and wire
// texts, the limits of the numeric criteria and the slider-driven ranges. SearchModel names each type as
// a member (SearchModel::BedroomsValues, SearchModel::SearchConstants, ...).

// Resale units, sponsor units or both. Listed as chips, so it is a selectable element.
class SearchResaleFilterValue : public SearchSelectionElement
{
public:
    enum Value : int { sponsor, resale, either };

    SearchResaleFilterValue(Value value = either)
        : m_value(value)
    {
    }
    SearchResaleFilterValue(const SearchResaleFilterValue&) = default;
    SearchResaleFilterValue& operator=(const SearchResaleFilterValue&) = default;
    operator Value() const { return m_value; }

    QString toString() const override;
    // The order of the form's chips.
    static QList<SearchResaleFilterValue> DefaultValues();

private:
    Value m_value;
};

// Every limit and slider step of the numeric criteria. Never instantiated.
struct SearchConstantsValues
{
    SearchConstantsValues() = delete;

    static constexpr qint64 priceMin = 0;
    static constexpr qint64 priceMax = 500000000;
    static constexpr qint64 pricePerSFMin = 0;
    static constexpr qint64 pricePerSFMax = 1000000;
    static constexpr qint64 monthliesMin = 0;
    static constexpr qint64 monthliesMax = 1000000;
    static constexpr qint64 financingMin = 0;
    static constexpr qint64 financingMax = 100;
    static constexpr double bedsMin = 0.0;
    static constexpr double bedsMax = 4.0;
    static constexpr double bathsMin = 0.0;
    static constexpr double bathsMax = 4.0;
    static constexpr double sqftMin = 0.0;
    static constexpr double sqftMax = 99999.0;
    static constexpr double sqftSnap = 500.0;
    static constexpr double widthMin = 15.0;
    static constexpr double widthMax = 50.0;
    static constexpr double widthSnap = 1.0;
    static constexpr double roomsMin = 2.0;
    static constexpr double roomsMax = 10.0;
    static constexpr double roomsSnap = 0.5;
    // These two carry their scale in min and max; the search's setters copy it into the default bounds.
    static inline const VLRange<qint64> yearBuilt = VLRange<qint64>(0, 3000);
    static inline const VLRange<qint64> floorNumber = VLRange<qint64>(0, 200);
};

// The three criteria the form edits with a two-knob slider.
class SearchRangeFilter
{
public:
    enum Value : int { sqft, width, rooms };
    enum class DataType { integer, double_ };

    constexpr SearchRangeFilter(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }

    DataType dataType() const;
    QString filterTitle() const;
    double minValue() const;
    double maxValue() const;
    double snapValue() const;
    // The labels of a knob at either end of the slider.
    QString minText() const;
    QString maxText() const;
    // The column the form reports as changed when the slider moves.
    Column column() const;

private:
    Value m_value;
};

// One choice of the bedroom selector; the raw value is the selector's button tag.
class SearchBedroomsValues
{
public:
    enum Value : int { studio = 0, one = 1, two = 2, three = 3, four = 4, fivePlus = 5, any = 6 };

    constexpr SearchBedroomsValues(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    constexpr int rawValue() const { return m_value; }
    static std::optional<SearchBedroomsValues> fromRawValue(qint64 rawValue);
    // The wire text of the choice: "0" to "5", and "Any".
    QString description() const;
    // Not the number of cases: the form treats a choice of this many values as no restriction.
    static constexpr int count() { return 5; }

private:
    Value m_value;
};

// One choice of the bathroom selector.
class SearchBathroomsValues
{
public:
    enum Value : int { zero = 0, one = 1, oneAndHalf = 2, two = 3, three = 4, fourPlus = 5, any = 6 };

    constexpr SearchBathroomsValues(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    constexpr int rawValue() const { return m_value; }
    static std::optional<SearchBathroomsValues> fromRawValue(qint64 rawValue);
    // The selector's button tags; any other tag is the "any" button. Never empty.
    static std::optional<SearchBathroomsValues> fromTag(qint64 tag);
    // The wire text: "0", "1", "1.5", "2", "3", "4"; "any" reads "4" as well.
    QString description() const;
    static constexpr int count() { return 5; }

private:
    Value m_value;
};

// Which listings a broker's search covers, by their brokerage.
class SearchBrokerageVisibility
{
public:
    enum Value : int { internalPrivate = 0, internalPublic = 1, external = 2 };

    constexpr SearchBrokerageVisibility(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    constexpr int rawValue() const { return m_value; }
    static std::optional<SearchBrokerageVisibility> fromRawValue(qint64 rawValue);
    // The wire words, exactly: "public", "private", "other".
    static std::optional<SearchBrokerageVisibility> fromValue(const QString& value);
    QString description() const;
    static QSet<SearchBrokerageVisibility> DefaultVisibilities();

private:
    Value m_value;
};

// Kinds of home as a bit set; its description is the property type codes of its members.
class SearchTypeOfHome
{
public:
    static const SearchTypeOfHome CoOp;
    static const SearchTypeOfHome Condo;
    static const SearchTypeOfHome Townhouse;

    constexpr SearchTypeOfHome(int rawValue = 0)
        : m_rawValue(rawValue)
    {
    }
    SearchTypeOfHome(std::initializer_list<SearchTypeOfHome> members);
    constexpr int rawValue() const { return m_rawValue; }
    constexpr bool contains(SearchTypeOfHome member) const { return (m_rawValue & member.m_rawValue) == member.m_rawValue; }
    constexpr bool isEmpty() const { return m_rawValue == 0; }
    void insert(SearchTypeOfHome member) { m_rawValue |= member.m_rawValue; }
    void remove(SearchTypeOfHome member) { m_rawValue &= ~member.m_rawValue; }
    constexpr SearchTypeOfHome unite(SearchTypeOfHome other) const { return SearchTypeOfHome(m_rawValue | other.m_rawValue); }
    constexpr SearchTypeOfHome intersect(SearchTypeOfHome other) const { return SearchTypeOfHome(m_rawValue & other.m_rawValue); }
    constexpr bool operator==(const SearchTypeOfHome&) const = default;
    // "550,530", "540" and "560,580" for the members held, in that order, joined by ",".
    QString description() const;

private:
    int m_rawValue;
};

inline constexpr SearchTypeOfHome SearchTypeOfHome::CoOp(2);
inline constexpr SearchTypeOfHome SearchTypeOfHome::Condo(4);
inline constexpr SearchTypeOfHome SearchTypeOfHome::Townhouse(8);

class SearchUnderContractValues
{
public:
    enum Value : int { underContractOnly = 0, both = 1, notUnderContract = 2 };

    constexpr SearchUnderContractValues(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    constexpr int rawValue() const { return m_value; }
    static std::optional<SearchUnderContractValues> fromRawValue(qint64 rawValue);

private:
    Value m_value;
};

inline size_t qHash(SearchBedroomsValues value, size_t seed = 0) { return qHash(value.rawValue(), seed); }
inline size_t qHash(SearchBathroomsValues value, size_t seed = 0) { return qHash(value.rawValue(), seed); }
inline size_t qHash(SearchBrokerageVisibility value, size_t seed = 0) { return qHash(value.rawValue(), seed); }
inline size_t qHash(SearchUnderContractValues value, size_t seed = 0) { return qHash(value.rawValue(), seed); }
inline size_t qHash(const SearchResaleFilterValue& value, size_t seed = 0)
{
    return qHash(int(SearchResaleFilterValue::Value(value)), seed);
}

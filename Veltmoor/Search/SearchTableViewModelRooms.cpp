// The bedroom and bathroom rows: "Minimum" picks one smallest value, "Range" a run of adjacent values.
#include "Veltmoor/Search/SearchTableViewModel.h"

#include <algorithm>

namespace {

// Positions 0 to 4 are valid in both rows. The offered lists and the option texts below also hold
// five entries each, so all of them have to change together.
constexpr int kOptionCount = 5;

// A list that names exactly the five values the row offers, in any order, is no filter.
template<typename Value> bool namesEveryOption(const QList<Value>& list, const QList<Value>& offered)
{
    // Equal length plus the containment test below is enough because the offered values are
    // distinct: five entries with one repeated would miss an offered value and fail.
    if (list.size() != offered.size())
        return false;
    return std::all_of(offered.begin(), offered.end(), [&](const Value& value) { return list.contains(value); });
}

QList<SearchModel::BedroomsValues> offeredBedrooms()
{
    return { SearchModel::BedroomsValues::studio, SearchModel::BedroomsValues::one, SearchModel::BedroomsValues::two,
        SearchModel::BedroomsValues::three, SearchModel::BedroomsValues::four };
}

QList<SearchModel::BathroomsValues> offeredBathrooms()
{
    return { SearchModel::BathroomsValues::one, SearchModel::BathroomsValues::oneAndHalf,
        SearchModel::BathroomsValues::two, SearchModel::BathroomsValues::three,
        SearchModel::BathroomsValues::fourPlus };
}

// The "Range" rule: a first tap starts a range, a second one closes it over every value between the
// two, a tap on a finished range starts again, and a tap on a lone choice clears it.
template<typename Value, typename Make> void selectRun(std::optional<QList<Value>>& list, Value tapped, Make make)
{
    // An absent list stays absent and the tap has no effect; resetBedrooms and resetBathrooms put
    // an empty list in its place.
    if (!list)
        return;
    // This has to come before the append. Otherwise a second tap on the same value would make a
    // pair with equal ends, and the refill would leave that value chosen instead of clearing it.
    if (list->size() == 1 && list->first() == tapped) {
        list->clear();
        return;
    }
    QList<Value> copy = *list;
    if (copy.size() >= 2)
        copy.clear();
    copy.append(tapped);
    if (copy.size() == 2) {
        // The ends are ordered first, so the taps may come in either order and the result ascends.
        // Bedroom positions 3 and then 1 give low 1 and high 3, and the list is refilled from raw
        // values 1, 2 and 3. A third tap then finds more than one entry and starts a new range.
        const int low = std::min(copy[0].rawValue(), copy[1].rawValue());
        const int high = std::max(copy[0].rawValue(), copy[1].rawValue());
        copy.clear();
        for (int raw = low; raw <= high; ++raw) {
            // A number that make does not recognise is skipped, so the run holds existing values
            // only.
            if (const std::optional<Value> value = make(raw))
                copy.append(*value);
        }
    }
    *list = copy;
}

// "Minimum": the tapped value alone, or nothing when it was the one chosen.
template<typename Value> void selectMinimum(std::optional<QList<Value>>& list, Value tapped)
{
    if (!list)
        return;
    // Read before the clear, which would lose the answer. A list of several values that includes
    // the tapped one also ends up empty.
    const bool wasChosen = list->contains(tapped);
    list->clear();
    if (!wasChosen)
        list->append(tapped);
}

} // namespace

std::optional<SearchModel::BedroomsValues> SearchTableViewModel::bedroomsValue(int position)
{
    if (position < 0 || position >= kOptionCount)
        return std::nullopt;
    // A bedroom position is passed on as the raw value itself, while bathroom tags start at 1:
    // position 0 becomes tag 1 and position 4 becomes tag 5.
    return SearchModel::BedroomsValues::fromRawValue(position);
}

std::optional<SearchModel::BathroomsValues> SearchTableViewModel::bathroomsValue(int position)
{
    if (position < 0 || position >= kOptionCount)
        return std::nullopt;
    return SearchModel::BathroomsValues::fromTag(position + 1);
}

QStringList SearchTableViewModel::rangeSelectionOptions() const
{
    return { QStringLiteral("Minimum"), QStringLiteral("Range") };
}

int SearchTableViewModel::currentBedroomsOption() const
{
    // The result is an index into rangeSelectionOptions, so its order and these numbers must stay
    // in step.
    return m_useBedroomsRange ? 0 : 1;
}

int SearchTableViewModel::currentBathroomsOption() const
{
    return m_useBathroomsRange ? 0 : 1;
}

QStringList SearchTableViewModel::bedroomsSubOptions() const
{
    // Only the texts depend on the mode. The order must match bedroomsValue, since a tapped
    // position is turned into a value there; the last choice is open-ended in both modes.
    if (m_useBedroomsRange)
        return { QStringLiteral("Studio +"), QStringLiteral("1+"), QStringLiteral("2+"), QStringLiteral("3+"),
            QStringLiteral("4+") };
    return { QStringLiteral("Studio"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4+") };
}

QStringList SearchTableViewModel::bathroomsSubOptions() const
{
    if (m_useBathroomsRange)
        return { QStringLiteral("1+"), QStringLiteral("1\u00BD+"), QStringLiteral("2+"), QStringLiteral("3+"),
            QStringLiteral("4+") };
    return { QStringLiteral("1"), QStringLiteral("1\u00BD"), QStringLiteral("2"), QStringLiteral("3"),
        QStringLiteral("4+") };
}

void SearchTableViewModel::selectBedroomsRange(bool minimum)
{
    setUseBedroomsRange(minimum);
    // The choice is dropped even when the mode stays the same. The arrow reaches through the
    // optional and empties the list inside it; resetting the optional instead would make
    // selectMinimum and selectRun ignore later taps.
    if (m_searchModel && m_searchModel->bedrooms())
        m_searchModel->bedrooms()->clear();
}

void SearchTableViewModel::selectBathroomsRange(bool minimum)
{
    setUseBathroomsRange(minimum);
    if (m_searchModel && m_searchModel->bathrooms())
        m_searchModel->bathrooms()->clear();
}

void SearchTableViewModel::selectBedrooms(int position)
{
    const std::optional<SearchModel::BedroomsValues> value = bedroomsValue(position);
    // A position outside the row, or a missing search, leaves everything as it was.
    if (!m_searchModel || !value)
        return;
    if (m_useBedroomsRange)
        selectMinimum(m_searchModel->bedrooms(), *value);
    else
        selectBedroomsCustom(*value, *m_searchModel);
}

void SearchTableViewModel::selectBathrooms(int position)
{
    const std::optional<SearchModel::BathroomsValues> value = bathroomsValue(position);
    if (!m_searchModel || !value)
        return;
    if (m_useBathroomsRange)
        selectMinimum(m_searchModel->bathrooms(), *value);
    else
        selectBathroomsCustom(*value, *m_searchModel);
}

void SearchTableViewModel::selectBedroomsCustom(SearchModel::BedroomsValues value, SearchModel& search)
{
    selectRun(search.bedrooms(), value, [](int raw) { return SearchModel::BedroomsValues::fromRawValue(raw); });
}

void SearchTableViewModel::selectBathroomsCustom(SearchModel::BathroomsValues value, SearchModel& search)
{
    // The run is walked over rawValue() numbers and each is handed to fromTag, so this relies on
    // both using the same numbering.
    selectRun(search.bathrooms(), value, [](int raw) { return SearchModel::BathroomsValues::fromTag(raw); });
}

void SearchTableViewModel::resetBedrooms(SearchModel& search)
{
    // A reference, so the clean-up below changes the search that was passed in. An absent list
    // becomes empty, which later taps need. A list of all five values is emptied in either mode,
    // and a "Minimum" that starts with studio is emptied too, as the lowest choice excludes
    // nothing. A "Range" of studio and one is kept.
    auto& list = search.bedrooms();
    if (!list)
        list = QList<SearchModel::BedroomsValues>();
    else if (namesEveryOption(*list, offeredBedrooms()))
        list->clear();
    else if (search.useBedroomsRange() && !list->isEmpty() && list->first() == SearchModel::BedroomsValues::studio)
        list->clear();
    // The mode is taken over from the search without selectBedroomsRange, which would also clear
    // the values just kept.
    setUseBedroomsRange(search.useBedroomsRange());
}

void SearchTableViewModel::resetBathrooms(SearchModel& search)
{
    // Follows the same steps as resetBedrooms, with the lowest choice recognised by a raw value of
    // 1 or less.
    auto& list = search.bathrooms();
    if (!list)
        list = QList<SearchModel::BathroomsValues>();
    else if (namesEveryOption(*list, offeredBathrooms()))
        list->clear();
    else if (search.useBathroomsRange() && !list->isEmpty() && list->first().rawValue() <= 1)
        list->clear();
    setUseBathroomsRange(search.useBathroomsRange());
}

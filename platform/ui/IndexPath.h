#pragma once

#include <QDebug>
#include <QHashFunctions>

#include <compare>
#include <limits>

namespace platform {

// Position of a row (table) or item (collection) inside a section.
struct IndexPath
{
    // Returned by look-ups that find nothing.
    static constexpr int notFound = std::numeric_limits<int>::max();

    int section = 0;
    int row = 0;

    constexpr IndexPath() = default;
    constexpr IndexPath(int sectionIndex, int rowIndex)
        : section(sectionIndex)
        , row(rowIndex)
    {
    }

    // Collections count "items" where tables count "rows"; the same slot.
    constexpr int item() const { return row; }

    // A path pointing nowhere; what look-ups return when nothing is there.
    static constexpr IndexPath invalid() { return { notFound, notFound }; }
    constexpr bool isValid() const { return section >= 0 && row >= 0 && section != notFound && row != notFound; }

    // Ordered by section, then row: the order rows appear on screen.
    friend constexpr auto operator<=>(const IndexPath&, const IndexPath&) = default;
    friend constexpr bool operator==(const IndexPath&, const IndexPath&) = default;
};

inline size_t qHash(const IndexPath& p, size_t seed = 0) noexcept
{
    return qHashMulti(seed, p.section, p.row);
}

inline QDebug operator<<(QDebug d, const IndexPath& p)
{
    QDebugStateSaver saver(d);
    d.nospace() << "IndexPath(" << p.section << ", " << p.row << ')';
    return d;
}

} // namespace platform

namespace std {
template<> struct hash<platform::IndexPath>
{
    size_t operator()(const platform::IndexPath& p) const noexcept { return platform::qHash(p); }
};
} // namespace std

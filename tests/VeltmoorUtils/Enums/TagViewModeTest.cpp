/*
 * Checks that the cases of three tag enums stay distinct, by running one shared template over a
 * list of each type's cases, and pins the number of location types.
 */
#include "VeltmoorUtils/Enums/TagViewMode.h"
#include "VeltmoorUtils/Enums/TagListViewMode.h"
#include "VeltmoorUtils/Enums/TagListViewType.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// Each case equals itself, differs from the others, and hashes alike when equal.
template<typename T> void checkCases(const QList<typename T::Value>& cases)
{
    // Each case goes in twice, so the final size equals the number of cases only if equal values
    // collapse to one entry and different ones stay apart.
    QSet<T> set;
    for (int i = 0; i < cases.size(); ++i) {
        const T a = cases[i];
        // Compares every ordered pair, including each case with itself, so equality is tested in
        // both directions.
        for (int j = 0; j < cases.size(); ++j)
            EXPECT_EQ(a == T(cases[j]), i == j) << i << " vs " << j;
        EXPECT_EQ(qHash(a), qHash(T(cases[i])));
        set.insert(a);
        set.insert(T(cases[i]));
    }
    EXPECT_EQ(set.size(), cases.size());
}

TEST(TagViewModeTest, CasesAreDistinct)
{
    checkCases<TagViewMode>({ TagViewMode::none, TagViewMode::labelOnly, TagViewMode::labelAndButton,
        TagViewMode::buttonOnly, TagViewMode::textOnly, TagViewMode::image });
    checkCases<TagListViewMode>({ TagListViewMode::none, TagListViewMode::buttonAddition, TagListViewMode::typeAddition,
        TagListViewMode::button });
    checkCases<TagListViewType>({ TagListViewType::none, TagListViewType::neighborhoods,
        TagListViewType::customBoundaries, TagListViewType::buildings, TagListViewType::streets });
}

TEST(TagViewModeTest, LocationCellStartsWithThreeContainers)
{
    EXPECT_EQ(TagListViewType::numberOfTypes(), 3);
}

} // namespace

#include "platform/map/Polygon.h"

#include <gtest/gtest.h>

using namespace platform::map;

TEST(Polygon, EvenOddOnASquareIncludingItsEdges)
{
    const QList<QPointF> square { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 } };
    struct Case
    {
        QPointF point;
        bool inside;
    };
    // The right and top edges belong to the shape, the left and bottom edges do not.
    const Case cases[] = {
        { { 5, 5 }, true },
        { { 15, 5 }, false },
        { { 5, -1 }, false },
        { { 10, 5 }, true },
        { { 5, 10 }, true },
        { { 0, 5 }, false },
        { { 5, 0 }, false },
        { { 10, 10 }, true },
        { { 0, 0 }, false },
        { { -1, 5 }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x() << "," << c.point.y());
        EXPECT_EQ(ringContainsEvenOdd(square, c.point), c.inside);
    }
}

TEST(Polygon, TooFewPointsContainNothing)
{
    EXPECT_FALSE(ringContainsEvenOdd({}, { 0, 0 }));
    EXPECT_FALSE(ringContainsEvenOdd({ { 0, 0 }, { 10, 10 } }, { 5, 5 }));
    EXPECT_FALSE(ringContainsNonZero({ { 0, 0 }, { 10, 10 } }, { 5, 5 }));
    EXPECT_FALSE(ringContainsNonZero({}, { 0, 0 }));
}

TEST(Polygon, NonZeroDiffersFromEvenOddWhereARingOverlapsItself)
{
    // A ring that goes twice round the same way over the square (2..8): the inner square
    // is wound twice, so even-odd leaves it out and non-zero keeps it.
    const QList<QPointF> doubled { { 0, 0 }, { 10, 0 }, { 10, 10 }, { 0, 10 }, { 0, 2 }, { 8, 2 }, { 8, 8 }, { 2, 8 },
        { 2, 0 } };
    // (5,5) lies inside both loops; (1,5) only inside the outer loop.
    EXPECT_FALSE(ringContainsEvenOdd(doubled, { 5, 5 }));
    EXPECT_TRUE(ringContainsNonZero(doubled, { 5, 5 }));
    EXPECT_TRUE(ringContainsEvenOdd(doubled, { 1, 5 }));
    EXPECT_TRUE(ringContainsNonZero(doubled, { 1, 5 }));
    EXPECT_FALSE(ringContainsEvenOdd(doubled, { 12, 5 }));
    EXPECT_FALSE(ringContainsNonZero(doubled, { 12, 5 }));

    // A five-pointed star drawn in one stroke: its centre is wound twice.
    const QList<QPointF> star { { 50, 0 }, { 79, 90 }, { 2, 35 }, { 98, 35 }, { 21, 90 } };
    EXPECT_FALSE(ringContainsEvenOdd(star, { 50, 50 }));
    EXPECT_TRUE(ringContainsNonZero(star, { 50, 50 }));
    EXPECT_TRUE(ringContainsEvenOdd(star, { 50, 10 }));
}

TEST(Polygon, HolesAndFillRulesOverCoordinates)
{
    // Outline counter-clockwise, hole drawn the same way round: even-odd cuts the hole out
    // whatever its direction, the winding rule does not.
    const CoordinateRing outline { { 0, 0 }, { 0, 10 }, { 10, 10 }, { 10, 0 } };
    const CoordinateRing sameWayHole { { 4, 4 }, { 4, 6 }, { 6, 6 }, { 6, 4 } };
    const Polygon polygon { { outline, sameWayHole } };
    EXPECT_TRUE(polygon.contains({ 2, 2 }));
    EXPECT_FALSE(polygon.contains({ 5, 5 }));
    EXPECT_TRUE(polygon.contains({ 5, 5 }, Qt::WindingFill));
    EXPECT_FALSE(polygon.contains({ 20, 20 }, Qt::WindingFill));
    EXPECT_FALSE(Polygon {}.contains({ 0, 0 }));
}

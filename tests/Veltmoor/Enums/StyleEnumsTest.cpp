/*
 * Pins the font, toggle and conversion rules of three small enum types, using literal expected
 * values. Server words and page indexes go in through optional-returning factories, and the texts
 * and values read back out are compared with them. The cases share no state and can run in any
 * order.
 */
#include "Veltmoor/Enums/ButtonState.h"
#include "Veltmoor/Enums/ContextType.h"
#include "Veltmoor/Enums/TextStyle.h"

#include "VeltmoorUtils/Extension/UIFont.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(TextStyleTest, FontsOfEachWeight)
{
    const struct
    {
        TextStyle style;
        const char* face;
    } cases[] = {
        { TextStyle::heavy, "GloberKernedSemiBold" },
        { TextStyle::medium, "GloberKernedRegular" },
        { TextStyle::light, "GloberKernedBook" },
        { TextStyle::lightest, "GloberKernedLight" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face);
        // QFont equality covers the size as well as the face, so this also fixes 14 as the size
        // font() uses when called without one.
        const QFont expected = *UIFont::named(QString::fromLatin1(c.face), 14);
        EXPECT_EQ(c.style.font(), expected);
        EXPECT_EQ(c.style.font(20).pixelSize(), 20);
    }
}

TEST(ButtonStateTest, ToggleGivesTheOtherState)
{
    const ButtonState up = ButtonState::up;
    EXPECT_EQ(up.toggle(), ButtonState::down);
    EXPECT_EQ(up.toggle().toggle(), ButtonState::up);
    EXPECT_EQ(up, ButtonState::up); // unchanged
}

TEST(ContextTypeTest, ServerCodesAndWords)
{
    EXPECT_EQ(ContextType::fromRawValue(QStringLiteral("BUILDING")), ContextType::Building);
    // The optional is asserted before it is dereferenced below. The server word is plural,
    // LISTINGS, while toString() gives the singular display word; description() gives the server
    // word back.
    const auto listing = ContextType::fromRawValue(QStringLiteral("LISTINGS"));
    ASSERT_TRUE(listing);
    EXPECT_EQ(*listing, ContextType::Property);
    EXPECT_EQ(listing->toString(), QStringLiteral("Listing"));
    EXPECT_EQ(listing->description(), QStringLiteral("LISTINGS"));
    EXPECT_EQ(ContextType(ContextType::Building).rawValue(), QStringLiteral("BUILDING"));
    EXPECT_EQ(ContextType(ContextType::Building).toString(), QStringLiteral("Building"));
    // Matching is exact in case and spelling: the display words, the singular and the empty string
    // all yield no value.
    for (const char* bad : { "building", "LISTING", "", "Listings" }) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ContextType::fromRawValue(QString::fromLatin1(bad)));
    }
    EXPECT_EQ(ContextType::fromPageIndex(0), ContextType::Property);
    EXPECT_EQ(ContextType::fromPageIndex(1), ContextType::Building);
    EXPECT_FALSE(ContextType::fromPageIndex(2));
    EXPECT_FALSE(ContextType::fromPageIndex(-1));
    // Building is given twice and kept once, which needs the type's hash and equality to agree.
    const QSet<ContextType> both { ContextType::Building, ContextType::Property, ContextType::Building };
    EXPECT_EQ(both.size(), 2);
}

/*
 * Checks plural forms, from the built-in rules to added rules, uncountable words, counts and
 * measured text sizes. Pluralize::apply works on tables shared by the whole process, and words or
 * rules added to them stay for later calls. A newly built Pluralize has the built-in tables
 * instead, which is how their sizes can be checked whatever was added. StringExtension chooses
 * between singular and plural by count.
 */
#include "VeltmoorUtils/Pluralize.h"

#include <QFont>
#include <gtest/gtest.h>

TEST(PluralizeTest, BuiltInRulesInTheirOrder)
{
    struct Case
    {
        const char* word;
        const char* plural;
    } cases[] = {
        { "cat", "cats" },
        { "bus", "buses" },
        { "box", "boxes" },
        { "ox", "oxen" },
        { "index", "indices" },
        { "roof", "roofs" },
        { "hoof", "hooves" },
        { "chief", "chiefs" },
        { "city", "cities" },
        { "day", "days" },
        { "company", "companys" },
        { "analysis", "analyses" },
        { "album", "alba" },
        { "millennium", "millennia" },
        { "bureau", "bureaus" },
        { "taxis", "taxes" },
        { "nebulae", "nebulaee" },
        { "cats", "catses" },
        { "quiz", "quizs" },
        { "man", "men" },
        { "Woman", "Women" },
        { "Person", "People" },
        { "PERSON", "People" },
        { "BUS", "BUses" },
        { "dwarf", "dwarves" },
        { "half", "halves" },
        { "this", "these" },
        { "unit", "units" },
        { "floor", "floors" },
        { "listing", "listings" },
        { "client", "clients" },
        { "photo", "photos" },
        { "hero", "heroes" },
        { "church", "churches" },
        { "cactus", "cacti" },
        { "wish", "wishes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(Pluralize::apply(QString::fromUtf8(c.word)), QString::fromUtf8(c.plural));
    }
}

TEST(PluralizeTest, UncountableAndEmptyWordsStayAsTheyAre)
{
    // Matching ignores case, yet the word comes back exactly as it was given.
    EXPECT_EQ(Pluralize::apply(QStringLiteral("Sheep")), QStringLiteral("Sheep"));
    EXPECT_EQ(Pluralize::apply(QStringLiteral("fish")), QStringLiteral("fish"));
    EXPECT_EQ(Pluralize::apply(QString()), QString());
    // An instance of its own, so additions made to the shared tables do not alter the two counts.
    const Pluralize tables;
    EXPECT_EQ(tables.uncountables.size(), 226);
    EXPECT_EQ(tables.rules.size(), 45);
}

TEST(PluralizeTest, AddedRulesAndWordsComeFirst)
{
    // The shared tables only grow, so these words are kept apart from the other tests' words.
    EXPECT_EQ(Pluralize::apply(QStringLiteral("cactus")), QStringLiteral("cacti"));
    // The group captures "cact" and $1 puts it back, giving "cact" + "uses". The built-in rule
    // matches too, so the result shows that the added one is tried before it.
    Pluralize::add(QStringLiteral("(cact)us$"), QStringLiteral("$1uses"));
    EXPECT_EQ(Pluralize::apply(QStringLiteral("cactus")), QStringLiteral("cactuses"));
    Pluralize::add(QStringLiteral("(cact)us$"), QStringLiteral("$1ae"));
    EXPECT_EQ(Pluralize::apply(QStringLiteral("cactus")), QStringLiteral("cactae")); // the last added wins

    // A pattern that does not compile is passed over. As the last one added it would otherwise be
    // tried first for "dog".
    Pluralize::add(QStringLiteral("(unclosed"), QStringLiteral("x")); // never changes a word
    EXPECT_EQ(Pluralize::apply(QStringLiteral("dog")), QStringLiteral("dogs"));

    // Added in capitals, then found for both spellings below, so the case of the added word does
    // not matter.
    Pluralize::uncountable(QStringLiteral("SALMON"));
    EXPECT_EQ(Pluralize::apply(QStringLiteral("salmon")), QStringLiteral("salmon"));
    EXPECT_EQ(Pluralize::apply(QStringLiteral("Salmon")), QStringLiteral("Salmon"));
    Pluralize::unchanging(QStringLiteral("Trout"));
    EXPECT_EQ(Pluralize::apply(QStringLiteral("trout")), QStringLiteral("trout"));

    const Pluralize fresh; // instances keep the built-in tables
    EXPECT_EQ(fresh.rules.size(), 45);
    // The word added above is in the shared tables alone and does not reach a new instance.
    EXPECT_FALSE(fresh.uncountables.contains(QStringLiteral("salmon")));
}

TEST(PluralizeTest, CountChoosesTheForm)
{
    struct Case
    {
        int count;
        const char* plural;
        const char* text;
    } cases[] = {
        { 1, "", "unit" },
        { 0, "", "units" },
        { 2, "", "units" },
        { -3, "", "units" },
        { 1, "people", "unit" },
        { 5, "people", "people" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(StringExtension::pluralize(QStringLiteral("unit"), c.count, QString::fromUtf8(c.plural)),
            QString::fromUtf8(c.text));
    }
}

TEST(PluralizeTest, MeasuresAreRoundedUp)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(13.3);
    const QString text = QStringLiteral("Seven listings in this building");
    // The number is the room in the other direction: a width for height, and a height for width.
    const double h = StringExtension::height(text, 1000, font);
    const double w = StringExtension::width(text, 100, font);
    // A value equal to its own ceiling is a whole number, so a view given this size does not cut
    // off a fraction of the text.
    EXPECT_EQ(h, std::ceil(h));
    EXPECT_EQ(w, std::ceil(w));
    EXPECT_GT(w, 50);
    EXPECT_GT(StringExtension::height(text, 40, font), h); // wraps onto more lines
}

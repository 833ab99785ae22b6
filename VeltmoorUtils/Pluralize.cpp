/*
 * Forms English plurals from a list of words that never change and an ordered list of
 * regular-expression rules, of which the first that alters the word decides. A shared instance
 * holds both lists; add() and uncountable() extend it, and pluralOf() compiles the patterns lazily
 * and again after the rules change. The string helpers at the end build on it for counted nouns,
 * and also measure the height or width of a text in a given font.
 */
#include "VeltmoorUtils/Pluralize.h"

#include "platform/core/Text.h"
#include "platform/core/TextMeasure.h"

#include <limits>

namespace {

// Entries must be lower case, because pluralOf() lowers the word before looking it up. The whole
// word has to match: "fish" stays as it is, but "goldfish" is not in the list and becomes
// "goldfishes" through the rules.
const QStringList& builtInUncountables()
{
    static const QStringList words {
        "access",
        "accommodation",
        "adulthood",
        "advertising",
        "advice",
        "aggression",
        "aid",
        "air",
        "alcohol",
        "anger",
        "applause",
        "arithmetic",
        "art",
        "assistance",
        "athletics",
        "attention",
        "bacon",
        "baggage",
        "ballet",
        "beauty",
        "beef",
        "beer",
        "biology",
        "bison",
        "botany",
        "bread",
        "butter",
        "carbon",
        "cash",
        "chaos",
        "cheese",
        "chess",
        "childhood",
        "clothing",
        "coal",
        "coffee",
        "commerce",
        "compassion",
        "comprehension",
        "content",
        "corps",
        "corruption",
        "cotton",
        "courage",
        "cream",
        "currency",
        "dancing",
        "danger",
        "data",
        "deer",
        "delight",
        "dignity",
        "dirt",
        "distribution",
        "dust",
        "economics",
        "education",
        "electricity",
        "employment",
        "engineering",
        "envy",
        "equipment",
        "ethics",
        "evidence",
        "evolution",
        "faith",
        "fame",
        "fish",
        "flour",
        "flu",
        "food",
        "freedom",
        "fuel",
        "fun",
        "furniture",
        "garbage",
        "garlic",
        "genetics",
        "gold",
        "golf",
        "gossip",
        "grammar",
        "gratitude",
        "grief",
        "ground",
        "guilt",
        "gymnastics",
        "hair",
        "happiness",
        "hardware",
        "harm",
        "hate",
        "hatred",
        "health",
        "heat",
        "height",
        "help",
        "homework",
        "honesty",
        "honey",
        "hospitality",
        "housework",
        "humour",
        "hunger",
        "hydrogen",
        "ice",
        "importance",
        "inflation",
        "information",
        "injustice",
        "innocence",
        "iron",
        "irony",
        "jealousy",
        "jelly",
        "judo",
        "karate",
        "kindness",
        "knowledge",
        "labour",
        "lack",
        "laughter",
        "lava",
        "leather",
        "leisure",
        "lightning",
        "linguistics",
        "litter",
        "livestock",
        "logic",
        "loneliness",
        "luck",
        "luggage",
        "machinery",
        "magic",
        "management",
        "mankind",
        "marble",
        "mathematics",
        "mayonnaise",
        "means",
        "measles",
        "meat",
        "methane",
        "milk",
        "money",
        "moose",
        "mud",
        "music",
        "nature",
        "news",
        "nitrogen",
        "nonsense",
        "nurture",
        "nutrition",
        "obedience",
        "obesity",
        "oil",
        "oxygen",
        "passion",
        "pasta",
        "patience",
        "permission",
        "physics",
        "poetry",
        "pollution",
        "poverty",
        "power",
        "pronunciation",
        "psychology",
        "publicity",
        "quartz",
        "racism",
        "rain",
        "relaxation",
        "reliability",
        "research",
        "respect",
        "revenge",
        "rice",
        "rubbish",
        "rum",
        "salad",
        "satire",
        "scissors",
        "seaside",
        "series",
        "shame",
        "sheep",
        "shopping",
        "silence",
        "sleep",
        "smoke",
        "smoking",
        "snow",
        "soap",
        "software",
        "soil",
        "sorrow",
        "soup",
        "species",
        "speed",
        "spelling",
        "steam",
        "stuff",
        "stupidity",
        "sunshine",
        "swine",
        "symmetry",
        "tennis",
        "thirst",
        "thunder",
        "toast",
        "tolerance",
        "toys",
        "traffic",
        "transporation",
        "travel",
        "trust",
        "understanding",
        "unemployment",
        "unity",
        "validity",
        "veal",
        "vengeance",
        "violence",
    };
    return words;
}

// Order matters, because a later rule is reached only by words the earlier ones left alone.
// Special cases therefore precede general endings: "roof" meets "(r)oof$" and gives "roofs" before
// "oof$" could turn it into "rooves", and "potato" gets its "es" before the plain "o$" rule. The
// final "$" matches every word and appends an s, so nothing placed after it would be used.
const QList<Pluralize::Rule>& builtInRules()
{
    // Captured letters keep the case of the input, so "Foot" becomes "Feet", while the rest of the
    // ending comes from the template in lower case. Several patterns, such as "x$", have no group
    // although their template starts with $1; their plurals rely on replaceAll() putting nothing
    // in its place. An anchor narrows a rule to whole words: "^(o)x$" makes "oxen", but "box"
    // passes it and becomes "boxes".
    static const QList<Pluralize::Rule> rules {
        { QStringLiteral("(th)is$"), QStringLiteral("$1ese") },
        { QStringLiteral("(th)at$"), QStringLiteral("$1ose") },
        { QStringLiteral("(millen)ium$"), QStringLiteral("$1ia") },
        { QStringLiteral("(l)eaf$"), QStringLiteral("$1eaves") },
        { QStringLiteral("(r)oof$"), QStringLiteral("$1oofs") },
        { QStringLiteral("(gen)us$"), QStringLiteral("$1era") },
        { QStringLiteral("(embarg)o$"), QStringLiteral("$1oes") },
        { QStringLiteral("arf$"), QStringLiteral("$1arves") },
        { QStringLiteral("^(b|tabl)eau$"), QStringLiteral("$1eaux") },
        { QStringLiteral("^(append|matr)ix$"), QStringLiteral("$1ices") },
        { QStringLiteral("^(ind)ex$"), QStringLiteral("$1ices") },
        { QStringLiteral("^(a)pparatus$"), QStringLiteral("$1pparatuses") },
        { QStringLiteral("^(a)lumna$"), QStringLiteral("$1lumnae") },
        { QStringLiteral("^(alg|vertebr|vit)a$"), QStringLiteral("$1ae") },
        { QStringLiteral("^(d)ie$"), QStringLiteral("$1ice") },
        { QStringLiteral("(m|l)ouse$"), QStringLiteral("$1ice") },
        { QStringLiteral("^(p)erson$"), QStringLiteral("$1eople") },
        { QStringLiteral("^(o)x$"), QStringLiteral("$1xen") },
        { QStringLiteral("^(c)hild$"), QStringLiteral("$1hildren") },
        { QStringLiteral("(g)oose$"), QStringLiteral("$1eese") },
        { QStringLiteral("(t)ooth$"), QStringLiteral("$1eeth") },
        { QStringLiteral("lf$"), QStringLiteral("$1lves") },
        { QStringLiteral("(f)oot$"), QStringLiteral("$1eet") },
        { QStringLiteral("^(|wo|work|fire)man$"), QStringLiteral("$1men") },
        { QStringLiteral("(potat|tomat|volcan)o$"), QStringLiteral("$1oes") },
        { QStringLiteral("(criteri|phenomen)on$"), QStringLiteral("$1a") },
        { QStringLiteral("(nebul)a"), QStringLiteral("$1ae") },
        { QStringLiteral("oof$"), QStringLiteral("$1ooves") },
        { QStringLiteral("ium$"), QStringLiteral("$1ia") },
        { QStringLiteral("um$"), QStringLiteral("$1a") },
        { QStringLiteral("oaf$"), QStringLiteral("$1oaves") },
        { QStringLiteral("(thie)f$"), QStringLiteral("$1ves") },
        { QStringLiteral("fe$"), QStringLiteral("$1ves") },
        { QStringLiteral("(buffal|carg|mosquit|torped|zer|vet|her|ech)o$"), QStringLiteral("$1oes") },
        { QStringLiteral("o$"), QStringLiteral("$1os") },
        { QStringLiteral("ch$"), QStringLiteral("$1ches") },
        { QStringLiteral("sis$"), QStringLiteral("$1ses") },
        { QStringLiteral("(corp)us$"), QStringLiteral("$1ora") },
        { QStringLiteral("(cact|nucle|alumn|bacill|fung|radi|stimul|syllab)us$"), QStringLiteral("$1i") },
        { QStringLiteral("(ax)is"), QStringLiteral("$1es") },
        { QStringLiteral("(sh|zz|ss)$"), QStringLiteral("$1es") },
        { QStringLiteral("x$"), QStringLiteral("$1xes") },
        { QStringLiteral("(t|r|l|b)y$"), QStringLiteral("$1ies") },
        { QStringLiteral("s$"), QStringLiteral("$1ses") },
        { QStringLiteral("$"), QStringLiteral("$1s") },
    };
    return rules;
}

} // namespace
// Starts with its own copies of the built-in lists, so later additions to an instance leave the
// static lists as they were.
Pluralize::Pluralize()
    : uncountables(builtInUncountables())
    , rules(builtInRules())
{
}

// The object behind apply(), add() and uncountable(), so an addition affects later calls
// throughout the process. Even apply() may write to it, since pluralOf() can rebuild the compiled
// patterns.
Pluralize& Pluralize::shared()
{
    static Pluralize instance;
    return instance;
}

QString Pluralize::apply(const QString& word)
{
    return shared().pluralOf(word);
}

void Pluralize::add(const QString& rule, const QString& templ)
{
    // Put in front so that it wins over the built-in rules, and over rules added earlier. The
    // pattern is not checked here; one that does not compile is skipped later without a message.
    // The longer list makes the next pluralOf() recompile.
    shared().rules.prepend(Rule { rule, templ });
}

void Pluralize::uncountable(const QString& word)
{
    // Lowered to match the lookup in pluralOf(); an entry with capitals would never be found.
    shared().uncountables.prepend(platform::text::toLower(word));
}

void Pluralize::unchanging(const QString& word)
{
    uncountable(word);
}

// The uncountable list is consulted before any rule, so it overrides even a rule added by a
// caller. Such a word comes back exactly as given, capitals included.
QString Pluralize::pluralOf(const QString& word)
{
    if (uncountables.contains(platform::text::toLower(word)))
        return word;
    // Without this the final "$" rule would turn an empty word into "s".
    if (word.isEmpty())
        return word;

    // The rule list is public and may be changed from outside: recompile whenever it is not the list the
    // compiled patterns were made for.
    if (m_compiledFor.size() != rules.size()
        || !std::equal(rules.cbegin(), rules.cend(), m_compiledFor.cbegin(),
            [](const Rule& a, const Rule& b) { return a.rule == b.rule; })) {
        // Only the patterns are compared, not the templates: a template is read from the live list
        // at replacement time, so changing one takes effect without recompiling. Comparing the
        // sizes first keeps std::equal from reading past the end of a shorter old list.
        m_compiled.clear();
        // One entry is appended for each rule, including those that fail to compile, so that index
        // i means the same rule in both lists.
        for (const Rule& rule : std::as_const(rules))
            m_compiled.append(platform::text::compileRegex(rule.rule, platform::text::RegexCaseInsensitive));
        m_compiledFor = rules;
    }

    for (qsizetype i = 0; i < rules.size(); ++i) {
        if (!m_compiled[i])
            continue;
        const QString result = platform::text::replaceAll(word, *m_compiled[i], rules[i].templ);
        // An unchanged result counts as no match and the search continues. For "city" the earlier
        // rules change nothing, then "(t|r|l|b)y$" gives "cities"; "day" has an a before its y,
        // runs through to the last rule and gives "days".
        if (result != word)
            return result;
    }
    // With the built-in list the final rule changes any non-empty word, so this is reached only
    // when the list has been altered or emptied.
    return word;
}

namespace StringExtension {

// Only a count of exactly 1 keeps the singular, so 0 and negative counts take the plural: "bed"
// with 0 gives "beds". An explicit plural replaces the rules, but is ignored when the count is 1.
QString pluralize(const QString& text, int count, const QString& plural)
{
    if (count == 1)
        return text;
    if (!plural.isEmpty())
        return plural;
    return Pluralize::apply(text);
}

// The practically unlimited height leaves the width as the only constraint, so the text wraps and
// the result covers all its lines. Unlike CGSize::estimateSize(), this measures without the font
// leading option and rounds the result.
double height(const QString& text, double withConstrainedWidth, const QFont& font)
{
    const QSizeF box(withConstrainedWidth, std::numeric_limits<double>::max());
    return platform::TextMeasure::ceil(
        platform::TextMeasure::boundingRect(text, font, box, platform::UsesLineFragmentOrigin).height());
}

// The counterpart with unlimited width: nothing forces a wrap, so only line breaks in the text
// itself start new lines.
double width(const QString& text, double withConstrainedHeight, const QFont& font)
{
    const QSizeF box(std::numeric_limits<double>::max(), withConstrainedHeight);
    return platform::TextMeasure::ceil(
        platform::TextMeasure::boundingRect(text, font, box, platform::UsesLineFragmentOrigin).width());
}

} // namespace StringExtension

#pragma once

#include <QFont>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <optional>

// English plurals for the nouns that label counts on screen. A table of words without a plural and an
// ordered table of rules (a pattern matched ignoring case, and a replacement where "$1" is the first group);
// the first rule that changes the word decides. The static operations work on one shared instance, made on
// first use; what add() and uncountable() put in it is seen by every later apply(). Main thread only.
class Pluralize
{
public:
    struct Rule
    {
        QString rule;
        QString templ;
    };

    // The built-in tables; independent of the shared instance.
    Pluralize();
    virtual ~Pluralize() = default;

    static QString apply(const QString& word);
    // Tried before every rule already there. A pattern that does not compile never changes a word.
    static void add(const QString& rule, const QString& templ);
    // The lower-cased word is left as it is, in any case.
    static void uncountable(const QString& word);
    static void unchanging(const QString& word);

    // Lower case; only membership counts.
    QStringList uncountables;
    // In the order tried.
    QList<Rule> rules;

private:
    static Pluralize& shared();
    QString pluralOf(const QString& word);

    // Compiled patterns, kept in step with `rules` (compiled when first needed).
    QList<std::optional<QRegularExpression>> m_compiled;
    QList<Rule> m_compiledFor;
};

// Count labels and the sizes cells are given for texts; part of the StringExtension helpers.
namespace StringExtension {

// The text for a count of 1; otherwise `plural` when given, else Pluralize::apply() of the text.
QString pluralize(const QString& text, int count, const QString& plural = {});
// Height of the text wrapped at `width`, and width of it unwrapped, in `font`; rounded up.
double height(const QString& text, double withConstrainedWidth, const QFont& font);
double width(const QString& text, double withConstrainedHeight, const QFont& font);

} // namespace StringExtension

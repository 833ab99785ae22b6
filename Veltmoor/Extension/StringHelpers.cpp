/*
 * Cleans up and re-cases text. The functions that return a QString leave their argument alone; the
 * void ones overwrite theirs with the result of the matching function.
 */
#include "Veltmoor/Extension/StringHelpers.h"

#include "platform/core/Text.h"

#include <QStringList>

namespace StringExtension {

QString filterSpecialCharacters(const QString& text)
{
    QString result = text;
    result.remove(u'$');
    result.remove(u',');
    return result;
}

QString removeExtraSpaces(const QString& text)
{
    // Neighbouring, leading and trailing blanks leave empty parts, which are skipped, so text of
    // blanks alone comes out empty.
    return text.split(u' ', Qt::SkipEmptyParts).join(u' ');
}

QString trimWhiteSpaces(const QString& text)
{
    return text.trimmed();
}

QString trimmingTrailingSpaces(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ')
        --end;
    return text.left(end);
}

void trimmedTrailingSpaces(QString& text)
{
    text = trimmingTrailingSpaces(text);
}

QString titleCased(const QString& text)
{
    if (text.isEmpty())
        return text;
    // One visible character may take several QChars, such as a letter with a combining accent, so
    // the rest is cut at first.size(), not at 1.
    const QString first = platform::text::firstGraphemes(text, 1);
    return platform::text::toUpper(first) + platform::text::toLower(text.mid(first.size()));
}

void titleCase(QString& text)
{
    text = titleCased(text);
}

QString capitalizingFirstLetter(const QString& text)
{
    QStringList words = text.split(u' ', Qt::SkipEmptyParts);
    for (QString& word : words)
        word = titleCased(word);
    return words.join(u' ');
}

void capitalizeFirstLetter(QString& text)
{
    text = capitalizingFirstLetter(text);
}

} // namespace StringExtension

#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <initializer_list>

namespace platform {

// Texts shown to the user are written in English in the code and looked up by that English text; without a table
// for the user's language (or a key missing from it) the English text is shown as it is.
class Localization
{
public:
    // Replaces the table; an empty table brings back the English texts.
    static void load(const QString& language, const QHash<QString, QString>& table);
    // A JSON object of English text -> translated text. Non-string values are skipped. False (and the table left
    // as it was) when the file is missing or is not such an object.
    static bool loadJsonFile(const QString& language, const QString& path);
    static void clear();
    static QString language(); // empty while no table is loaded
    static QString lookup(const QString& key);
};

// The text for `englishKey` in the loaded language. `comment` is for translators only.
QString localized(const QString& englishKey, const QString& comment = {});

// One argument of formatted(): a text for "%@", a whole number for "%d".
class FormatArgument
{
public:
    FormatArgument(const QString& text);
    FormatArgument(const char* utf8);
    FormatArgument(int number);
    FormatArgument(long number);
    FormatArgument(long long number);
    FormatArgument(unsigned number);
    FormatArgument(double number);

    QString text() const;
    QString integerText() const;

private:
    QVariant m_value;
};

// Fills a format written the way the app's texts are ("%@ ago", "%d of %d"): "%@" takes the next argument as text,
// "%d", "%i", "%ld", "%lld" and "%u" as a whole number, "%1$@" / "%2$d" name the argument by position (so a
// translation can reorder them), "%%" is a percent sign. A missing argument gives an empty text; anything else
// after "%" is copied unchanged.
QString formatted(const QString& format, std::initializer_list<FormatArgument> arguments);
QString formatted(const QString& format, const QList<FormatArgument>& arguments);

} // namespace platform

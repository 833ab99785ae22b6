/*
 * Keeps one process-wide table of translated texts and fills format strings with arguments. load()
 * replaces the table under a write lock, loadJsonFile() and clear() go through it, and localized()
 * reads it through lookup() under a read lock. formatted() is independent of the table: it scans a
 * format once and asks each FormatArgument for the text form that fits the conversion.
 */
#include "platform/core/Localization.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QReadWriteLock>

#include <cmath>
#include <optional>

namespace platform {

namespace {

struct Table
{
    QReadWriteLock lock;
    QString language;
    QHash<QString, QString> texts;
};

// Read from any thread (texts are made off the main thread too), written at start-up and on a language change.
Table& table()
{
    static Table instance;
    return instance;
}

} // namespace

void Localization::load(const QString& language, const QHash<QString, QString>& texts)
{
    Table& t = table();
    QWriteLocker locker(&t.lock);
    // Language and texts change under one lock. With no texts the language is emptied too, so
    // load("de", {}) has the same effect as clear().
    t.language = texts.isEmpty() ? QString() : language;
    t.texts = texts;
}

bool Localization::loadJsonFile(const QString& language, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    // Returning before load() keeps the current table when the file is damaged or is not a JSON
    // object.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return false;
    QHash<QString, QString> texts;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Entries that are not text are skipped, so lookup() gives their key back.
        if (it.value().isString())
            texts.insert(it.key(), it.value().toString());
    }
    // load() takes the write lock itself, so the file is read and parsed without blocking readers.
    load(language, texts);
    return true;
}

void Localization::clear()
{
    load(QString(), {});
}

QString Localization::language()
{
    Table& t = table();
    QReadLocker locker(&t.lock);
    return t.language;
}

QString Localization::lookup(const QString& key)
{
    Table& t = table();
    QReadLocker locker(&t.lock);
    // The key doubles as the default, so an untranslated text appears as its English key.
    return t.texts.value(key, key);
}

QString localized(const QString& englishKey, const QString& comment)
{
    Q_UNUSED(comment)
    return Localization::lookup(englishKey);
}

// --- Formatting ---

FormatArgument::FormatArgument(const QString& text)
    : m_value(text)
{
}

FormatArgument::FormatArgument(const char* utf8)
    : m_value(QString::fromUtf8(utf8))
{
}

FormatArgument::FormatArgument(int number)
    : m_value(qlonglong(number))
{
}

FormatArgument::FormatArgument(long number)
    : m_value(qlonglong(number))
{
}

FormatArgument::FormatArgument(long long number)
    : m_value(qlonglong(number))
{
}

// A 32-bit unsigned fits into qlonglong, so 4294967295 stays positive.
FormatArgument::FormatArgument(unsigned number)
    : m_value(qlonglong(number))
{
}

FormatArgument::FormatArgument(double number)
    : m_value(number)
{
}

QString FormatArgument::text() const
{
    switch (m_value.typeId()) {
    case QMetaType::QString:
        return m_value.toString();
    case QMetaType::LongLong:
        return QString::number(m_value.toLongLong());
    case QMetaType::Double:
        // 17 significant digits identify a double exactly, at the price of 0.1 appearing as
        // 0.10000000000000001.
        return QString::number(m_value.toDouble(), 'g', 17);
    default:
        return {};
    }
}

QString FormatArgument::integerText() const
{
    if (m_value.typeId() == QMetaType::Double) {
        const double d = m_value.toDouble();
        // Like a C conversion: the fraction is cut off; values no integer holds give 0.
        if (!std::isfinite(d) || std::abs(d) >= 9.2e18)
            return QStringLiteral("0");
        // The limit above lies just below 2^63, so this cast stays in range; -2.7 gives "-2".
        return QString::number(qlonglong(std::trunc(d)));
    }
    return text();
}

QString formatted(const QString& format, std::initializer_list<FormatArgument> arguments)
{
    return formatted(format, QList<FormatArgument>(arguments));
}

// Handles %@, %d, %i and %u, with optional l's and positions: "%2$@ of %1$d" with 3 and "a" gives
// "a of 3".
QString formatted(const QString& format, const QList<FormatArgument>& args)
{
    QString out;
    out.reserve(format.size() + 16);
    size_t next = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = format.at(i);
        if (c != u'%' || i + 1 >= n) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        if (format.at(j) == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        // Optional position: digits followed by '$'.
        std::optional<size_t> position;
        qsizetype k = j;
        size_t number = 0;
        // The bound stops reading once the number reaches 1000, so a long run of digits cannot
        // overflow.
        while (k < n && format.at(k) >= u'0' && format.at(k) <= u'9' && number < 1000)
            number = number * 10 + (format.at(k++).unicode() - u'0');
        if (k > j && k < n && format.at(k) == u'$' && number >= 1) {
            position = number - 1;
            j = k + 1;
        }
        // Length modifiers before an integer conversion.
        qsizetype spec = j;
        while (spec < n && format.at(spec) == u'l')
            ++spec;
        // The format ended inside a specifier, as in "50 %l"; the rest is copied unchanged.
        if (spec >= n) {
            out += format.mid(i);
            break;
        }
        const QChar conversion = format.at(spec);
        const bool isText = conversion == u'@' && spec == j;
        const bool isInteger = conversion == u'd' || conversion == u'i' || conversion == u'u';
        if (!isText && !isInteger) {
            // Only the '%' is copied and scanning resumes right after it, so "%5d" comes out
            // unchanged.
            out += c; // not ours: copied as written
            continue;
        }
        const size_t index = position.value_or(next);
        // Positioned specifiers do not advance the counter: "%2$@ %@" with "a" and "b" gives "b
        // a".
        if (!position)
            ++next;
        // A specifier without an argument yields nothing but is still consumed: "%d %d" with only
        // 7 gives "7 ".
        if (index < size_t(args.size()))
            out += isText ? args[index].text() : args[index].integerText();
        i = spec;
    }
    return out;
}

} // namespace platform

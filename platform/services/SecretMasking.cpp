#include "platform/services/SecretMasking.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QStringList>

#include <optional>
#include <string_view>

namespace platform::services {

namespace {

// A text can hold a secret only under a name that isSecretKey() accepts, which always holds one of
// these words, or as a password before the "@" of an address; a name written with percent escapes
// may hide its word. Texts with none of these (most of what is logged, such as the texts of a
// results page) need none of the scans below.
bool mayHoldSecret(const QString& text)
{
    static constexpr std::string_view words[] { "token", "authoriz", "passw", "secret" };
    const char16_t* data = reinterpret_cast<const char16_t*>(text.constData());
    const qsizetype length = text.size();
    auto lowered = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c | 0x20) : c; };
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = lowered(data[i]);
        if (c == u'@' || c == u'%')
            return true;
        // The Kelvin sign and the dotted capital I lower-case to ASCII letters.
        if (c == u'\u212A' || c == u'\u0130')
            return true;
        for (const std::string_view word : words) {
            if (c != char16_t(word.front()) || length - i < qsizetype(word.size()))
                continue;
            std::size_t matched = 1;
            while (matched < word.size() && lowered(data[i + qsizetype(matched)]) == char16_t(word[matched]))
                ++matched;
            if (matched == word.size())
                return true;
        }
    }
    return false;
}

// Names are percent-decoded a few times over, so that "access%5Ftoken" and its
// doubly encoded form are caught as well.
QString decodedName(const QString& name)
{
    QString current = name;
    for (int i = 0; i < 3 && current.contains(QLatin1Char('%')); ++i) {
        const QString next = QString::fromUtf8(QByteArray::fromPercentEncoding(current.toUtf8()));
        if (next == current)
            break;
        current = next;
    }
    return current;
}

// Userinfo password: scheme://user:password@host
const QRegularExpression& userInfoPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"re(([A-Za-z][A-Za-z0-9+.\-]*://[^/\s:@?#"'<>]*):([^/\s@?#"'<>]*)@)re"));
    return pattern;
}

// A quoted member name followed by a colon; group 1 holds the backslashes that escape
// its quotes (none in plain JSON, one for JSON quoted inside a JSON text, ...).
const QRegularExpression& jsonMemberPattern()
{
    static const QRegularExpression pattern(QStringLiteral(R"re((\\*)"([A-Za-z0-9_.%\-]{1,80})\1"\s*:\s*)re"));
    return pattern;
}

// An unquoted name followed by "=" (query, fragment and form items) or ":" (headers
// and loose "name: value" text).
const QRegularExpression& itemPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"re((?<![A-Za-z0-9_.%\-])([A-Za-z0-9_.%\-]{1,80})(?:=|[ \t]*:[ \t]*))re"));
    return pattern;
}

bool isStringValueClose(const QString& text, qsizetype quote, int escapes)
{
    qsizetype run = 0;
    for (qsizetype i = quote - 1; i >= 0 && text[i] == QLatin1Char('\\'); --i)
        ++run;
    // A quote nested L levels deep is written with 2^L - 1 backslashes; the string
    // closes on a quote whose backslash run has exactly that value modulo 2^(L+1).
    const qsizetype period = 2 * (qsizetype(escapes) + 1);
    return run % period == escapes;
}

// The end (exclusive) of the JSON value starting at `start`, written at the given
// escape level. Unbalanced input runs to the end of the text, which masks too much
// rather than too little.
qsizetype jsonValueEnd(const QString& text, qsizetype start, int escapes)
{
    const qsizetype length = text.size();
    const QString quote = QString(escapes, QLatin1Char('\\')) + QLatin1Char('"');
    if (text.mid(start, quote.size()) == quote) {
        for (qsizetype i = start + quote.size(); i < length; ++i) {
            if (text[i] == QLatin1Char('"') && isStringValueClose(text, i, escapes))
                return i + 1;
        }
        return length;
    }
    if (start < length && (text[start] == QLatin1Char('{') || text[start] == QLatin1Char('['))) {
        int depth = 0;
        bool inString = false;
        for (qsizetype i = start; i < length; ++i) {
            const QChar c = text[i];
            if (c == QLatin1Char('"')) {
                if (!inString || isStringValueClose(text, i, escapes))
                    inString = !inString;
            } else if (!inString && (c == QLatin1Char('{') || c == QLatin1Char('['))) {
                ++depth;
            } else if (!inString && (c == QLatin1Char('}') || c == QLatin1Char(']'))) {
                if (--depth == 0)
                    return i + 1;
            }
        }
        return length;
    }
    qsizetype i = start;
    while (i < length) {
        const QChar c = text[i];
        if (c == QLatin1Char(',') || c == QLatin1Char('}') || c == QLatin1Char(']') || c.isSpace()
            || (escapes > 0 && c == QLatin1Char('\\')))
            break;
        ++i;
    }
    return i;
}

QString maskUserInfo(const QString& text)
{
    QString result = text;
    result.replace(userInfoPattern(), QStringLiteral("\\1:") + maskPlaceholder + QStringLiteral("@"));
    return result;
}

QString maskJsonMembers(const QString& text)
{
    QString result;
    qsizetype copied = 0;
    qsizetype searchFrom = 0;
    while (true) {
        const QRegularExpressionMatch match = jsonMemberPattern().match(text, searchFrom);
        if (!match.hasMatch())
            break;
        const qsizetype valueStart = match.capturedEnd(0);
        if (!isSecretKey(decodedName(match.captured(2)))) {
            searchFrom = match.capturedStart(0) + 1 + match.captured(1).size();
            continue;
        }
        const int escapes = int(match.captured(1).size());
        const qsizetype valueEnd = jsonValueEnd(text, valueStart, escapes);
        const QString quote = match.captured(1) + QLatin1Char('"');
        result += QStringView(text).mid(copied, valueStart - copied);
        result += quote + maskPlaceholder + quote;
        copied = valueEnd;
        searchFrom = std::max(valueEnd, valueStart);
        if (searchFrom >= text.size())
            break;
    }
    result += QStringView(text).mid(copied);
    return result;
}

bool isItemValueEnd(QChar c, bool toLineEnd)
{
    if (toLineEnd)
        return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('"') || c == QLatin1Char('\\');
    return c.isSpace() || c == QLatin1Char('&') || c == QLatin1Char('#') || c == QLatin1Char('"')
        || c == QLatin1Char('\'') || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('\\');
}

QString maskItems(const QString& text)
{
    QString result;
    qsizetype copied = 0;
    QRegularExpressionMatchIterator it = itemPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.capturedStart(0) < copied)
            continue; // inside a value already masked
        const QString name = decodedName(match.captured(1)).toLower();
        if (!isSecretKey(name))
            continue;
        const qsizetype valueStart = match.capturedEnd(0);
        if (QStringView(text).mid(valueStart).startsWith(maskPlaceholder))
            continue; // masked before
        // A header's value may hold blanks ("Bearer ..."): it runs to the end of its line.
        const bool header = !match.captured(0).endsWith(QLatin1Char('='));
        const bool toLineEnd = header && name.endsWith(QLatin1String("authorization"));
        qsizetype valueEnd = valueStart;
        while (valueEnd < text.size() && !isItemValueEnd(text[valueEnd], toLineEnd))
            ++valueEnd;
        if (header && valueEnd == valueStart)
            continue; // "password:" with nothing after it is prose, not a value
        result += QStringView(text).mid(copied, valueStart - copied);
        result += maskPlaceholder;
        copied = valueEnd;
    }
    result += QStringView(text).mid(copied);
    return result;
}

} // namespace

bool isSecretKey(const QString& name)
{
    if (!mayHoldSecret(name))
        return false;
    const QString key = name.toLower();
    static const QStringList exact { QStringLiteral("authentication_token"), QStringLiteral("access_token"),
        QStringLiteral("refresh_token"), QStringLiteral("id_token"), QStringLiteral("auth_token"),
        QStringLiteral("authorization"), QStringLiteral("proxy-authorization") };
    return exact.contains(key) || key.contains(QLatin1String("password")) || key.contains(QLatin1String("passwd"))
        || key.contains(QLatin1String("secret"));
}

QString maskSecretsInUrl(const QString& url)
{
    return maskSecretsInText(url);
}

QString maskSecretsInUrl(const QUrl& url)
{
    return maskSecretsInText(url.toString(QUrl::FullyEncoded));
}

QString maskSecretsInText(const QString& text)
{
    if (text.isEmpty() || !mayHoldSecret(text))
        return text;
    return maskItems(maskJsonMembers(maskUserInfo(text)));
}

QString maskSecretsInOpening(const QString& text, qsizetype length)
{
    if (text.size() <= length)
        return maskSecretsInText(text);
    // Every mask runs to the end of a value that the cut left open, except an address's password,
    // which is recognised by the "@" that follows it: one left open at the cut is closed first.
    static const QRegularExpression openUserInfo(
        QStringLiteral(R"re([A-Za-z][A-Za-z0-9+.\-]*://[^/\s:@?#"'<>]*:[^/\s@?#"'<>]*$)re"));
    QString opening = text.left(length);
    const bool closed = openUserInfo.match(opening).hasMatch();
    if (closed)
        opening += QLatin1Char('@');
    QString masked = maskSecretsInText(opening);
    if (closed && masked.endsWith(QLatin1Char('@')))
        masked.chop(1);
    return masked;
}

namespace {

// The masked form of a JSON value, or nothing when masking leaves it as it is. Unchanged parts
// are never copied: a results page without secrets costs a walk over its keys and texts only.
std::optional<QJsonValue> maskedJson(const QJsonValue& value);

std::optional<QJsonObject> maskedJsonObject(const QJsonObject& object)
{
    std::optional<QJsonObject> result;
    for (auto it = object.begin(); it != object.end(); ++it) {
        std::optional<QJsonValue> replacement;
        if (isSecretKey(it.key()))
            replacement = QJsonValue(maskPlaceholder);
        else
            replacement = maskedJson(it.value());
        if (!replacement)
            continue;
        if (!result)
            result = object;
        result->insert(it.key(), *replacement);
    }
    return result;
}

std::optional<QJsonArray> maskedJsonArray(const QJsonArray& array)
{
    std::optional<QJsonArray> result;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const std::optional<QJsonValue> replacement = maskedJson(array.at(i));
        if (!replacement)
            continue;
        if (!result)
            result = array;
        result->replace(i, *replacement);
    }
    return result;
}

std::optional<QJsonValue> maskedJson(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Object:
        if (auto object = maskedJsonObject(value.toObject()))
            return QJsonValue(*object);
        return std::nullopt;
    case QJsonValue::Array:
        if (auto array = maskedJsonArray(value.toArray()))
            return QJsonValue(*array);
        return std::nullopt;
    case QJsonValue::String: {
        const QString text = value.toString();
        QString masked = maskSecretsInText(text);
        if (masked == text)
            return std::nullopt;
        return QJsonValue(masked);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

QJsonValue maskSecrets(const QJsonValue& value)
{
    return maskedJson(value).value_or(value);
}

std::optional<QJsonValue> maskedSecrets(const QJsonValue& value)
{
    return maskedJson(value);
}

QJsonObject maskSecrets(const QJsonObject& object)
{
    return maskedJsonObject(object).value_or(object);
}

QJsonArray maskSecrets(const QJsonArray& array)
{
    return maskedJsonArray(array).value_or(array);
}

QVariant maskSecrets(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QVariantMap:
        return maskSecrets(value.toMap());
    case QMetaType::QVariantHash: {
        QVariantHash result;
        const QVariantHash hash = value.toHash();
        for (auto it = hash.begin(); it != hash.end(); ++it)
            result.insert(it.key(), isSecretKey(it.key()) ? QVariant(maskPlaceholder) : maskSecrets(it.value()));
        return result;
    }
    case QMetaType::QVariantList: {
        QVariantList result;
        for (const QVariant& element : value.toList())
            result.append(maskSecrets(element));
        return result;
    }
    case QMetaType::QStringList: {
        QStringList result;
        for (const QString& element : value.toStringList())
            result.append(maskSecretsInText(element));
        return result;
    }
    case QMetaType::QString:
        return maskSecretsInText(value.toString());
    case QMetaType::QByteArray:
        return maskSecretsInText(QString::fromUtf8(value.toByteArray())).toUtf8();
    case QMetaType::QUrl:
        return maskSecretsInUrl(value.toUrl());
    case QMetaType::QJsonValue:
        return QVariant::fromValue(maskSecrets(value.toJsonValue()));
    case QMetaType::QJsonObject:
        return QVariant::fromValue(maskSecrets(value.toJsonObject()));
    case QMetaType::QJsonArray:
        return QVariant::fromValue(maskSecrets(value.toJsonArray()));
    case QMetaType::QJsonDocument: {
        const QJsonDocument document = value.toJsonDocument();
        if (document.isObject())
            return QVariant::fromValue(QJsonDocument(maskSecrets(document.object())));
        if (document.isArray())
            return QVariant::fromValue(QJsonDocument(maskSecrets(document.array())));
        return value;
    }
    default:
        return value;
    }
}

QVariantMap maskSecrets(const QVariantMap& map)
{
    QVariantMap result;
    for (auto it = map.begin(); it != map.end(); ++it)
        result.insert(it.key(), isSecretKey(it.key()) ? QVariant(maskPlaceholder) : maskSecrets(it.value()));
    return result;
}

QMap<QString, QString> maskSecretsInHeaders(const QMap<QString, QString>& headers)
{
    QMap<QString, QString> result;
    for (auto it = headers.begin(); it != headers.end(); ++it) {
        if (isSecretKey(it.key()))
            continue;
        result.insert(it.key(), maskSecretsInText(it.value()));
    }
    return result;
}

QList<QPair<QByteArray, QByteArray>> maskSecretsInHeaders(const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QList<QPair<QByteArray, QByteArray>> result;
    for (const auto& [name, value] : headers) {
        if (isSecretKey(QString::fromLatin1(name)))
            continue;
        result.append({ name, maskSecretsInText(QString::fromUtf8(value)).toUtf8() });
    }
    return result;
}

} // namespace platform::services

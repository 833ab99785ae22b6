#include "Veltmoor/Extension/Collections.h"

#include "platform/core/Text.h"

#include <cmath>

namespace SetExtension {

QVariantList matchElements(const QVariantList& set, const QVariantMap& fromDictionary)
{
    QVariantList values;
    for (const QVariant& element : set) {
        if (element.typeId() != QMetaType::QString)
            continue;
        const auto it = fromDictionary.constFind(element.toString());
        if (it != fromDictionary.cend())
            values.append(it.value());
    }
    return values;
}

} // namespace SetExtension

namespace ArrayExtension {

const QStringList& stopwords()
{
    static const QStringList words { "an", "and", "are", "as", "at", "be", "but", "by", "for", "if", "in", "into", "is",
        "it", "no", "not", "of", "on", "or", "such", "that", "the", "their", "then", "there", "these", "they", "this",
        "to", "was", "will", "with" };
    return words;
}

} // namespace ArrayExtension

namespace DictionaryExtension {

namespace {

QString plainText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        QString text = QString::number(number, 'g', QLocale::FloatingPointShortest);
        // Whole numbers keep their ".0", as the service has always received them.
        if (std::isfinite(number) && !text.contains(u'.') && !text.contains(u'e'))
            text += QStringLiteral(".0");
        return text;
    }
    default:
        return value.toString();
    }
}

QString encoded(const QString& text)
{
    // A text with a lone surrogate has no UTF-8 form; it is left out rather than sent broken.
    return platform::text::percentEncode(text, platform::text::AllowedCharacters::unreserved()).value_or(QString());
}

void appendPairs(QStringList& parts, const QString& key, const QVariant& value)
{
    const QString encodedKey = encoded(key);
    if (value.typeId() == QMetaType::QStringList || value.typeId() == QMetaType::QVariantList) {
        for (const QVariant& element : value.toList())
            parts.append(encodedKey + u'=' + encoded(plainText(element)));
        return;
    }
    parts.append(encodedKey + u'=' + encoded(plainText(value)));
}

} // namespace

QString queryString(const QVariantMap& dictionary)
{
    QStringList parts;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it)
        appendPairs(parts, it.key(), it.value());
    return parts.join(u'&');
}

QString queryString(const QList<std::pair<QString, QVariant>>& pairs)
{
    QStringList parts;
    for (const auto& [key, value] : pairs)
        appendPairs(parts, key, value);
    return parts.join(u'&');
}

} // namespace DictionaryExtension

#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <utility>

namespace SetExtension {
// For each element (in order) that is a text and a key of the dictionary, that key's value.
QVariantList matchElements(const QVariantList& set, const QVariantMap& fromDictionary);
} // namespace SetExtension

namespace ArrayExtension {
// 32 English stop words ("a" is not one of them).
const QStringList& stopwords();
} // namespace ArrayExtension

namespace DictionaryExtension {

// Writes every pair of `other` into `receiver`, replacing values under equal keys.
template<typename Map> void update(Map& receiver, const Map& other)
{
    for (auto it = other.cbegin(); it != other.cend(); ++it)
        receiver.insert(it.key(), it.value());
}

// The URL query text of the pairs, "key=value&key=value", in key order. Pass raw values: each key
// and each value is percent-encoded exactly once with the RFC 3986 unreserved set, so "&", "="
// and "+" in a value stay inside it. A list value writes one pair per element under the same
// key ("tags[]=A&tags[]=B"). Numbers and flags are written as their plain text.
QString queryString(const QVariantMap& dictionary);
// The same for pairs in a given order.
QString queryString(const QList<std::pair<QString, QVariant>>& pairs);

} // namespace DictionaryExtension

#pragma once

// The rows of SearchModel::fields(), for the three walks over them: httpParams() and searchObject()
// (SearchModelEncodings.cpp) and readSearchParams() (SearchModelSavedState.cpp).

#include "Veltmoor/Search/SearchModel.h"

namespace searchwriting {

// What one writing of the search was asked for.
struct Writing
{
    std::optional<PropertySortingKey> sorting;
    // The save-as call takes the drawn boundaries' points as objects keyed by position.
    bool isSaveAsEndpoint = false;
};

// The query string as it is written: "key=value" pairs joined by "&".
struct QueryText
{
    QString text;

    void pair(const QString& key, const QString& value);
    void number(const QString& key, qint64 value);
    // Pairs written elsewhere (a boundary's, an amenity's), added as they are.
    void fragment(const QString& pairs);
};

} // namespace searchwriting

struct SearchModel::Field
{
    using QueryText = searchwriting::QueryText;
    using Writing = searchwriting::Writing;

    FieldKind kind;
    // The saved object's keys; the query string's are the same unless `queryKeys` names others.
    QStringList keys;
    QStringList queryKeys;
    // The writers and the reader take the row's keys (the query's, for the query), by position.
    void (*query)(SearchModel&, QueryText&, const Writing&, const QStringList& keys) = nullptr;
    void (*save)(SearchModel&, QJsonObject&, const Writing&, const QStringList& keys) = nullptr;
    // Reads the criterion from a saved search's "search_params"; none when a saved search does not read it
    // there.
    void (*read)(SearchModel&, const QJsonObject&, const QStringList& keys) = nullptr;

    const QStringList& inQuery() const { return queryKeys.isEmpty() ? keys : queryKeys; }
};

namespace searchwriting {

// "true" or "false": how every flag of the query and of the saved object is written.
QString boolText(bool value);
// The signed-in user's id; empty when nobody is signed in.
QString currentUserID();

} // namespace searchwriting

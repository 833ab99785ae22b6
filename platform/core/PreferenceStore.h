#pragma once

#include <QByteArray>
#include <QCborMap>
#include <QString>
#include <QStringList>

#include <mutex>
#include <optional>

namespace platform {

// Small typed key-value settings kept in one file and written at once on every change.
// Each value keeps its type: reading a key as another type than it was written with
// gives nothing, exactly as if the key were absent.
class PreferenceStore
{
public:
    // The app's store: "preferences.cbor" in FileLocations::library(), read on first use.
    static PreferenceStore& standard();
    // Drops the standard store so that the next standard() reads it anew (tests, after
    // FileLocations::setRoot).
    static void resetStandard();

    explicit PreferenceStore(const QString& filePath);

    std::optional<bool> boolValue(const QString& key) const;
    std::optional<double> doubleValue(const QString& key) const;
    std::optional<qint64> integerValue(const QString& key) const;
    std::optional<QString> stringValue(const QString& key) const;
    std::optional<QByteArray> dataValue(const QString& key) const;

    void setBool(const QString& key, bool value);
    void setDouble(const QString& key, double value);
    void setInteger(const QString& key, qint64 value);
    void setString(const QString& key, const QString& value);
    void setData(const QString& key, const QByteArray& value);
    void remove(const QString& key);

    bool contains(const QString& key) const;
    QStringList keys() const;
    QString filePath() const { return m_path; }
    // False when the last change could not be written to disk (the value is still held).
    bool lastWriteSucceeded() const;

private:
    void set(const QString& key, const QCborValue& value);
    std::optional<QCborValue> value(const QString& key) const;
    void load();
    void save();

    QString m_path;
    mutable std::mutex m_mutex;
    QCborMap m_values;
    bool m_lastWriteOk = true;
};

} // namespace platform

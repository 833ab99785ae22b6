#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One saved search as the list of saved searches gives it: enough for a row of the list and to
// address the search in later requests. The criteria are loaded separately when it is opened.
class ShortSavedSearch
{
public:
    static inline const QString kIdKey = QStringLiteral("id");
    static inline const QString kNameKey = QStringLiteral("name");
    static inline const QString kCreationDateKey = QStringLiteral("created_at");
    static inline const QString kLinkKey = QStringLiteral("link");
    static inline const QString kTileKey = QStringLiteral("tile");
    static inline const QString kDescriptionKey = QStringLiteral("description");
    static inline const QString kHasReportKey = QStringLiteral("has_report");
    static inline const QString kChartsCountKey = QStringLiteral("tiles_count");
    static inline const QString kGeneratesAlertsKey = QStringLiteral("alert");

    ShortSavedSearch() = default;
    // Never fails: a key that is absent or of another kind leaves its field at the initial value.
    explicit ShortSavedSearch(const QJsonObject& rawData);
    virtual ~ShortSavedSearch() = default;

    virtual qint64 searchId() const { return m_searchId; }
    virtual std::optional<QString> name() const { return m_name; }
    virtual std::optional<QDateTime> dateSaved() const { return m_dateSaved; }
    virtual std::optional<QString> link() const { return m_link; }
    virtual std::optional<QString> tile() const { return m_tile; }
    virtual std::optional<QString> searchDescription() const { return m_searchDescription; }
    virtual bool hasVisualReport() const { return m_hasVisualReport; }
    virtual std::optional<int> chartsCount() const { return m_chartsCount; }
    virtual bool generatesAlerts() const { return m_generatesAlerts; }
    // The list screen flips the bell itself once the service has accepted the switch.
    virtual void setGeneratesAlerts(bool generatesAlerts) { m_generatesAlerts = generatesAlerts; }

private:
    qint64 m_searchId = 0;
    std::optional<QString> m_name;
    std::optional<QDateTime> m_dateSaved;
    std::optional<QString> m_link;
    std::optional<QString> m_tile;
    std::optional<QString> m_searchDescription;
    bool m_hasVisualReport = false;
    std::optional<int> m_chartsCount;
    bool m_generatesAlerts = false;
};

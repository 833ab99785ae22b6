#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// One listing search: its criteria and its identity on the service (the search state it was loaded
// from or saved as). This form keeps the criteria as the service's search object; the search form
// reads and writes them field by field.
class SearchModel
{
public:
    static inline const QString APIkIdkey = QStringLiteral("id");
    static inline const QString APIkDateSavedKey = QStringLiteral("created_at");
    static inline const QString APIkNameKey = QStringLiteral("name");
    static inline const QString APIkSearchParamsKey = QStringLiteral("search_params");
    static inline const QString APIkVisualReportKey = QStringLiteral("visual_report");
    static inline const QString APIkVisualReportIDKey = QStringLiteral("id");
    static inline const QString APIkIsSavedKey = QStringLiteral("is_saved");
    static inline const QString APIkUIStateKey = QStringLiteral("ui_state");
    static inline const QString APIkDescriptionKey = QStringLiteral("description");
    static inline const QString APIkUserIDKey = QStringLiteral("user_id");
    static inline const QString APIkCustomBoundariesKey = QStringLiteral("custom_boundaries");

    explicit SearchModel(qint64 searchId = 0);
    // Reads one search state of the service ("id", "created_at", "name", "visual_report" and the criteria
    // under "search_params"). Never fails: a key of another kind is skipped.
    explicit SearchModel(const QJsonObject& rawData);
    virtual ~SearchModel() = default;

    qint64 searchId() const { return m_searchId; }
    void setSearchId(qint64 searchId) { m_searchId = searchId; }
    std::optional<QString> name() const { return m_name; }
    void setName(const std::optional<QString>& name) { m_name = name; }
    std::optional<QDateTime> dateSaved() const { return m_dateSaved; }
    bool hasVisualReport() const { return m_hasVisualReport; }
    std::optional<QString> visualReportID() const { return m_visualReportID; }

    // The search object: every criterion, as the service names it.
    QJsonObject searchParams() const { return m_searchParams; }
    void setSearchParams(const QJsonObject& searchParams) { m_searchParams = searchParams; }

    // The search state a save sends: the search object under "search_params", "name" when the search
    // has one, "is_saved" as the text "true" or "false", "ui_state" "Grid", "description" and, when a
    // user is signed in, "user_id" (also inside the search object). The drawn boundaries' outlines go as
    // lists of points, or, for the save-as call, as objects keyed by position.
    QJsonObject jsonParams(bool isSaved = true, bool isSaveAsEndpoint = false) const;

private:
    qint64 m_searchId = 0;
    std::optional<QString> m_name;
    std::optional<QDateTime> m_dateSaved;
    bool m_hasVisualReport = false;
    std::optional<QString> m_visualReportID;
    QJsonObject m_searchParams;
};

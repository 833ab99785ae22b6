#pragma once

#include "Veltmoor/Search/ShortSavedSearch.h"

#include <QList>

#include <memory>

// One page of the user's saved searches.
class SavedSearchListResult
{
public:
    // The most searches one page holds; a full page may have more behind it.
    static constexpr int pageSize = 1000;

    SavedSearchListResult(QList<std::shared_ptr<ShortSavedSearch>> listModels, qint64 totalPages)
        : m_listModels(std::move(listModels))
        , m_totalPages(totalPages)
    {
    }

    // The searches of the page, in the order the service gave them.
    const QList<std::shared_ptr<ShortSavedSearch>>& listModels() const { return m_listModels; }
    // The answer's "total" as it came; whether it counts searches or pages is the service's business.
    qint64 totalPages() const { return m_totalPages; }

private:
    QList<std::shared_ptr<ShortSavedSearch>> m_listModels;
    qint64 m_totalPages = 0;
};

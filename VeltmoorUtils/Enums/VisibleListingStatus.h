#pragma once

#include "VeltmoorUtils/Enums/ListingStatusCode.h"
#include "VeltmoorUtils/Protocol/SearchSelectionElement.h"

#include <QList>
#include <QSet>
#include <QString>

// The statuses a user can filter a search by, each standing for a set of server codes.
class VisibleListingStatus : public SearchSelectionElement
{
public:
    enum Value : int { lead, future, active, inContract, offMarket, expired, soldOrRented };

    VisibleListingStatus(Value value)
        : m_value(value)
    {
    }
    operator Value() const { return m_value; }
    static const QList<VisibleListingStatus>& allCases();

    QString toString() const override;
    QSet<ListingStatusCode> listingStatusCodes() const;

    // The statuses the search form offers, in display order; future and lead only for users
    // who may search the whole brokerage.
    static QList<VisibleListingStatus> DefaultCodes(bool allStatuses);

private:
    Value m_value;
};

inline size_t qHash(const VisibleListingStatus& value, size_t seed = 0)
{
    return qHash(int(VisibleListingStatus::Value(value)), seed);
}

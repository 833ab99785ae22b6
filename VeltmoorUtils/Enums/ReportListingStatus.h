#pragma once

#include "VeltmoorUtils/Enums/ListingStatusCode.h"
#include "VeltmoorUtils/Protocol/SearchSelectionElement.h"

#include <QList>
#include <QSet>
#include <QString>

class ListingSection;

// The sections into which a report groups its comparable listings.
class ReportListingStatus : public SearchSelectionElement
{
public:
    enum Value : int { active, inContract, offMarket, sold, rented };

    ReportListingStatus(Value value)
        : m_value(value)
    {
    }
    operator Value() const { return m_value; }
    static const QList<ReportListingStatus>& allCases();

    QString toString() const override;
    QSet<ListingStatusCode> listingStatusCodes() const;
    ListingSection toListingSection() const;

    // All five, in declaration order.
    static QList<ReportListingStatus> DefaultCodes();

private:
    Value m_value;
};

inline size_t qHash(const ReportListingStatus& value, size_t seed = 0)
{
    return qHash(int(ReportListingStatus::Value(value)), seed);
}

#include "VeltmoorUtils/Enums/ListingSection.h"

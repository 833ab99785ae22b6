#include "VeltmoorUtils/Enums/ReportListingStatus.h"

const QList<ReportListingStatus>& ReportListingStatus::allCases()
{
    static const QList<ReportListingStatus> cases { active, inContract, offMarket, sold, rented };
    return cases;
}

QString ReportListingStatus::toString() const
{
    switch (m_value) {
    case active:
        return QStringLiteral("Active");
    case inContract:
        return QStringLiteral("In Contract");
    case offMarket:
        return QStringLiteral("Off Market");
    case sold:
        return QStringLiteral("Sold");
    case rented:
        return QStringLiteral("Rented");
    }
    return {};
}

QSet<ListingStatusCode> ReportListingStatus::listingStatusCodes() const
{
    using Code = ListingStatusCode;
    switch (m_value) {
    case active:
        return { Code::active, Code::acceptedOffer };
    case inContract:
        return { Code::underContract };
    case offMarket:
        return { Code::permanentlyOffMarket, Code::unknown, Code::temporarilyOffMarket, Code::expired };
    case sold:
        return { Code::sold };
    case rented:
        return { Code::rented };
    }
    return {};
}

ListingSection ReportListingStatus::toListingSection() const
{
    switch (m_value) {
    case active:
        return ListingSection::active;
    case inContract:
        return ListingSection::inContract;
    case offMarket:
        return ListingSection::offMarket;
    case sold:
        return ListingSection::sold;
    case rented:
        return ListingSection::rented;
    }
    return ListingSection::active;
}

QList<ReportListingStatus> ReportListingStatus::DefaultCodes()
{
    return allCases();
}

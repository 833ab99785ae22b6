#include "VeltmoorUtils/Enums/VisibleListingStatus.h"

const QList<VisibleListingStatus>& VisibleListingStatus::allCases()
{
    static const QList<VisibleListingStatus> cases { lead, future, active, inContract, offMarket, expired,
        soldOrRented };
    return cases;
}

QString VisibleListingStatus::toString() const
{
    switch (m_value) {
    case lead:
        return QStringLiteral("Lead");
    case future:
        return QStringLiteral("Future");
    case active:
        return QStringLiteral("Active");
    case inContract:
        return QStringLiteral("In Contract");
    case offMarket:
        return QStringLiteral("Off Market");
    case expired:
        return QStringLiteral("Expired");
    case soldOrRented:
        return QStringLiteral("Sold/Rented");
    }
    return {};
}

QSet<ListingStatusCode> VisibleListingStatus::listingStatusCodes() const
{
    using Code = ListingStatusCode;
    switch (m_value) {
    case lead:
        return { Code::lead };
    case future:
        return { Code::future };
    case active:
        return { Code::active, Code::acceptedOffer };
    case inContract:
        return { Code::underContract };
    case offMarket:
        return { Code::permanentlyOffMarket, Code::unknown, Code::temporarilyOffMarket };
    case expired:
        return { Code::expired };
    case soldOrRented:
        return { Code::sold, Code::rented };
    }
    return {};
}

QList<VisibleListingStatus> VisibleListingStatus::DefaultCodes(bool allStatuses)
{
    QList<VisibleListingStatus> codes { active, inContract, offMarket, soldOrRented, expired };
    if (allStatuses)
        codes << future << lead;
    return codes;
}

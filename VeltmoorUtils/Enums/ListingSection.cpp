#include "VeltmoorUtils/Enums/ListingSection.h"

const QList<ListingSection>& ListingSection::allCases()
{
    static const QList<ListingSection> cases { subjectProperty, tagSelection, active, inContract, offMarket, sold,
        rented, listing, building };
    return cases;
}

std::optional<QString> ListingSection::toString() const
{
    switch (m_value) {
    case subjectProperty:
        return QStringLiteral("Subject Property");
    case tagSelection:
        return std::nullopt;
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
    case listing:
        return QStringLiteral("Listings");
    case building:
        return QStringLiteral("Buildings");
    }
    return std::nullopt;
}

ReportListingStatus ListingSection::toReportListingStatus() const
{
    switch (m_value) {
    case inContract:
        return ReportListingStatus::inContract;
    case offMarket:
        return ReportListingStatus::offMarket;
    case sold:
        return ReportListingStatus::sold;
    case rented:
        return ReportListingStatus::rented;
    case subjectProperty:
    case tagSelection:
    case active:
    case listing:
    case building:
        break;
    }
    return ReportListingStatus::active;
}

std::optional<QList<RecordType>> ListingSection::toRecordType() const
{
    switch (m_value) {
    case listing:
        return QList<RecordType> { RecordType::sales, RecordType::rentals };
    case building:
        return QList<RecordType> { RecordType::building };
    default:
        return std::nullopt;
    }
}

const QList<ListingSection>& ListingSection::forRecordTypes()
{
    static const QList<ListingSection> sections { listing, building };
    return sections;
}

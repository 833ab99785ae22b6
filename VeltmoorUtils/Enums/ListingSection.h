#pragma once

#include "VeltmoorUtils/Enums/RecordType.h"
#include "VeltmoorUtils/Enums/ReportListingStatus.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The sections into which the report wizard groups its listings: the subject property, the
// tag selection, one per report status, and the sections that hold whole record classes.
class ListingSection
{
public:
    enum Value : int { subjectProperty, tagSelection, active, inContract, offMarket, sold, rented, listing, building };

    constexpr ListingSection(Value value)
        : m_value(value)
    {
    }
    constexpr operator Value() const { return m_value; }
    static const QList<ListingSection>& allCases();

    std::optional<QString> toString() const;
    ReportListingStatus toReportListingStatus() const;
    // The record classes a section stands for; none for the status sections.
    std::optional<QList<RecordType>> toRecordType() const;

    // The sections that stand for record classes; built on first use.
    static const QList<ListingSection>& forRecordTypes();

private:
    Value m_value;
};

inline size_t qHash(ListingSection value, size_t seed = 0)
{
    return qHash(int(ListingSection::Value(value)), seed);
}

#pragma once

#include "VeltmoorUtils/Enums/RecordType.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// How a report's listing step lays out its items: sections by listing status or by record type,
// an optional subject-property and tag-selection section, which record types it admits and
// whether the user may edit a listing's show sheet.
class ListingForm
{
public:
    ListingForm() = default;
    // {"instruction", "sections_by_listing_status", "allows_editing", "has_subject_property_section",
    //  "has_tag_selection_section", "record_types": ["sales" | "rentals" | "building"],
    //  "tag_selection_placeholder", "number_of_subject_property_section",
    //  "number_of_tag_selection_section"}; record types it does not know are skipped, the counts
    // are 1 unless given (and never below 1).
    explicit ListingForm(const QJsonObject& definition);

    bool sectionsByListingStatus = false;
    bool allowsEditing = false;
    bool hasSubjectPropertySection = false;
    bool hasTagSelectionSection = false;
    // The record types the report admits; empty admits every item.
    QList<RecordType> recordTypes;
    QString instruction;
    std::optional<QString> tagSelectionPlaceholder;
    int numberOfSubjectPropertySection = 1;
    int numberOfTagSelectionSection = 1;

    friend bool operator==(const ListingForm&, const ListingForm&) = default;
};

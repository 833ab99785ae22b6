#include "VeltmoorDataModel/ListingForm.h"

#include "VeltmoorDataModel/DefinitionValues.h"

namespace {

int sectionCount(const QJsonObject& definition, QStringView key)
{
    return int(qBound<qint64>(qint64(1), definition::whole(definition, key).value_or(1), qint64(100)));
}

} // namespace

ListingForm::ListingForm(const QJsonObject& definition)
    : sectionsByListingStatus(definition::flag(definition, u"sections_by_listing_status").value_or(false))
    , allowsEditing(definition::flag(definition, u"allows_editing").value_or(false))
    , hasSubjectPropertySection(definition::flag(definition, u"has_subject_property_section").value_or(false))
    , hasTagSelectionSection(definition::flag(definition, u"has_tag_selection_section").value_or(false))
    , recordTypes(RecordType::parse(definition::texts(definition, u"record_types").value_or(QStringList())))
    , instruction(definition::text(definition, u"instruction").value_or(QString()))
    , tagSelectionPlaceholder(definition::text(definition, u"tag_selection_placeholder"))
    , numberOfSubjectPropertySection(sectionCount(definition, u"number_of_subject_property_section"))
    , numberOfTagSelectionSection(sectionCount(definition, u"number_of_tag_selection_section"))
{
}

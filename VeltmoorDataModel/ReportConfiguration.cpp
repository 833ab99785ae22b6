#include "VeltmoorDataModel/ReportConfiguration.h"

#include "VeltmoorDataModel/DefinitionValues.h"
#include "platform/core/Json.h"

#include <QJsonArray>

#include <array>

namespace {

struct StepName
{
    ReportStep::Value step;
    const char* name;
};

constexpr std::array<StepName, 5> stepNames { {
    { ReportStep::listingSelectionOrEditing, "listing_selection_or_editing" },
    { ReportStep::listingEdit, "listing_edit" },
    { ReportStep::subjectProperty, "subject_property" },
    { ReportStep::additionalReportOptions, "additional_report_options" },
    { ReportStep::generateReport, "generate_report" },
} };

std::optional<Form> formFrom(const QJsonObject& definition, const QString& key)
{
    const std::optional<QJsonObject> object = platform::json::object(definition, key);
    return object ? std::optional<Form>(Form(*object)) : std::nullopt;
}

} // namespace

const QString ReportConfiguration::kListingEdit = QStringLiteral("listing_edit");
const QString ReportConfiguration::kListingForm = QStringLiteral("listing_form");
const QString ReportConfiguration::kSubjectProperty = QStringLiteral("subject_property");
const QString ReportConfiguration::kAdditionalOptions = QStringLiteral("additional_options");
const QString ReportConfiguration::kGenerateReport = QStringLiteral("generate_report");

ReportConfiguration::ReportConfiguration(const QJsonObject& definition)
    : identifier(definition::text(definition, u"identifier").value_or(QString()))
    , title(definition::text(definition, u"title").value_or(QString()))
    , listingEditForm(formFrom(definition, kListingEdit))
    , subjectPropertyForm(formFrom(definition, kSubjectProperty))
    , additionalOptionsForm(formFrom(definition, kAdditionalOptions))
    , generateReportForm(formFrom(definition, kGenerateReport))
{
    for (const QString& name : definition::texts(definition, u"steps").value_or(QStringList()))
        if (const std::optional<ReportStep> step = stepFromName(name))
            steps.append(*step);
    if (const std::optional<QJsonObject> listing = platform::json::object(definition, kListingForm))
        listingForm = ListingForm(*listing);
}

std::optional<ReportStep> ReportConfiguration::stepFromName(const QString& name)
{
    for (const StepName& row : stepNames)
        if (name == QLatin1String(row.name))
            return ReportStep(row.step);
    return std::nullopt;
}

std::optional<QString> ReportConfiguration::nameOfStep(ReportStep step)
{
    for (const StepName& row : stepNames)
        if (row.step == step)
            return QString::fromLatin1(row.name);
    return std::nullopt;
}

QJsonObject ReportConfiguration::json() const
{
    QJsonObject json { { QStringLiteral("identifier"), identifier }, { QStringLiteral("title"), title } };
    const std::pair<const QString*, const std::optional<Form>*> forms[] = {
        { &kListingEdit, &listingEditForm },
        { &kSubjectProperty, &subjectPropertyForm },
        { &kAdditionalOptions, &additionalOptionsForm },
        { &kGenerateReport, &generateReportForm },
    };
    for (const auto& [key, form] : forms)
        if (*form)
            json.insert(*key, (*form)->valuesJson());
    return json;
}

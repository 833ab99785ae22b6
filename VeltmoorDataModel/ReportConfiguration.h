#pragma once

#include "VeltmoorDataModel/Form.h"
#include "VeltmoorDataModel/ListingForm.h"
#include "VeltmoorUtils/Enums/ReportStep.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One report type's configuration: its steps after the report-type selection, the layout of its
// listing step and the forms the user fills. A value: the wizard edits a copy and stores it back.
class ReportConfiguration
{
public:
    // The key of the show-sheet form, in the definitions and in the report.
    static const QString kListingEdit;
    static const QString kListingForm;
    static const QString kSubjectProperty;
    static const QString kAdditionalOptions;
    static const QString kGenerateReport;

    ReportConfiguration() = default;
    // One entry of "report_data": {"identifier", "title", "steps": [step name, …], "listing_form",
    // "listing_edit", "subject_property", "additional_options", "generate_report"}. Step names it
    // does not know are dropped, as are forms that are not objects.
    explicit ReportConfiguration(const QJsonObject& definition);

    // The step of a name in "steps": only the five steps after the report-type selection have one.
    static std::optional<ReportStep> stepFromName(const QString& name);
    static std::optional<QString> nameOfStep(ReportStep step);

    // {"identifier", "title"} and, per present form, its values (Form::valuesJson()) under its key.
    QJsonObject json() const;

    QString identifier;
    QString title;
    QList<ReportStep> steps;
    std::optional<ListingForm> listingForm;
    std::optional<Form> listingEditForm;
    std::optional<Form> subjectPropertyForm;
    std::optional<Form> additionalOptionsForm;
    std::optional<Form> generateReportForm;
};

// The report wizard's definitions read into the report form model: the report-type tree, every
// configuration with its listing form and forms, and what the model makes of them (the report's
// values, the element checks and choices).
#include "FuzzSupport.h"

#include "VeltmoorDataModel/ReportType.h"

#include <functional>

// Takes two members from a definitions object. The report types become a tree whose parent links
// are checked by a recursive walk, and each object under the report data becomes a configuration
// whose steps, listing form and JSON are checked. Every form a configuration has then goes through
// checkElement, is written out as JSON and is reset.
FUZZ_START_APPLICATION(false)

namespace {

// Takes the element by value, so the selecting and resetting here is done on a copy and not on the
// form's own element.
void checkElement(Element element)
{
    (void)element.isValid();
    (void)element.jsonValue();
    const QStringList labels = element.selectionLabels();
    FUZZ_CHECK(element.selectionBool().size() == labels.size());
    // At most four labels are tried, with four sub-selections each, so an element costs no more
    // than 16 setSubSelection calls however long its lists are.
    for (int i = 0; i < labels.size() && i < 4; ++i) {
        element.setSelectedIndex(i);
        const QStringList subs = element.subSelectionTitles();
        for (int j = 0; j < subs.size() && j < 4; ++j)
            element.setSubSelection(true, j);
        // A max of 0 or less sets no limit; with a max of 2, selecting four titles must still
        // leave a count of 2 or less.
        FUZZ_CHECK(element.max <= 0 || element.subSelectionCount() <= element.max);
        (void)element.jsonValue();
    }
    element.reset();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonValue> value = fuzz::json(data, size);
    if (!value || !value->isObject())
        return 0;
    const QJsonObject definitions = value->toObject();
    const QJsonValue types = definitions.value(QStringLiteral("report_types"));
    if (types.isArray()) {
        const std::shared_ptr<ReportType> root = ReportType::parse(types.toArray());
        FUZZ_CHECK(root && root->children);
        // The lambda calls itself through the captured name, which needs a declared type: with
        // auto it could not be used in its own initializer.
        std::function<void(const std::shared_ptr<ReportType>&)> walk = [&](const std::shared_ptr<ReportType>& node) {
            FUZZ_CHECK(node != nullptr);
            if (!node->children)
                return;
            for (const auto& child : *node->children) {
                FUZZ_CHECK(child->parent() == node);
                walk(child);
            }
        };
        walk(root);
    }
    const QJsonObject entries = definitions.value(QStringLiteral("report_data")).toObject();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (!it.value().isObject())
            continue;
        ReportConfiguration configuration(it.value().toObject());
        for (const ReportStep& step : configuration.steps)
            FUZZ_CHECK(ReportConfiguration::nameOfStep(step).has_value());
        if (configuration.listingForm) {
            FUZZ_CHECK(configuration.listingForm->numberOfSubjectPropertySection >= 1);
            FUZZ_CHECK(configuration.listingForm->numberOfTagSelectionSection >= 1);
        }
        const QJsonObject json = configuration.json();
        FUZZ_CHECK(json.value(QStringLiteral("identifier")).isString());
        // The list holds pointers so that reset() acts on the configuration's own forms; a list of
        // the optionals themselves would hold copies.
        for (std::optional<Form>* form : { &configuration.listingEditForm, &configuration.subjectPropertyForm,
                 &configuration.additionalOptionsForm, &configuration.generateReportForm }) {
            if (!*form)
                continue;
            for (const Element& element : (*form)->elements)
                checkElement(element);
            (void)(*form)->elementJson();
            (*form)->reset();
            FUZZ_CHECK(!(*form)->isModified);
        }
    }
    return 0;
}

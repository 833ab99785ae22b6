// Every row height of a 60-element report form, as the table asks them on a reload: option grids
// of twelve labels, sub-selections, long texts of 2,000 characters and the rest, at the phone's
// and the tablet's widths.
#include "Veltmoor/Report/BaseReportViewController.h"
#include "WidgetBenchMain.h"

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Device.h"

#include <QJsonArray>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

// A form that can be laid out on its own: after the base set-up it pins the table to the view's
// edges and registers the cells.
class BenchForm : public BaseReportViewController
{
public:
    void setupSubview() override
    {
        BaseReportViewController::setupSubview();
        platform::AnchorLayout::pinEdges(tableView(), view());
        registerCell();
    }
};

// Numbered from 1: the stem "Option" with a count of 12 gives "Option 1" to "Option 12".
QJsonArray labels(const QString& stem, int count)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(QStringLiteral("%1 %2").arg(stem).arg(i + 1));
    return list;
}

// The remainder by 6 deals out the element kinds in turn, ten of each. The last two kinds
// alternate further by the remainder by 12: element 4 is a tag bubble and element 10 a full line,
// element 5 a boolean and element 11 a photo selector.
QList<Element> sixtyElements()
{
    QList<Element> form;
    // The sentence is 60 characters with its trailing space, so 34 repeats make 2,040, enough to
    // cut to exactly the 2,000 that the multi-line element sets as its "max".
    const QString longText = QString(QStringLiteral("Bright corner unit with open views and a renovated kitchen. ")).repeated(34).left(2000);
    for (int i = 0; i < 60; ++i) {
        QJsonObject definition { { "title", QStringLiteral("Element %1").arg(i + 1) } };
        switch (i % 6) {
        case 0:
            definition.insert("element_class", "radio");
            definition.insert("expanded", true);
            definition.insert("selections", labels(QStringLiteral("Option"), 12));
            break;
        case 1:
            definition.insert("element_class", "multi-select");
            definition.insert("selections", labels(QStringLiteral("Chart kind"), 12));
            break;
        // Three main options with eight sub-options each. The braces give the options list its own
        // scope; without them the later case labels would jump past its initialization, which does
        // not compile.
        case 2: {
            QJsonArray options;
            for (int o = 0; o < 3; ++o)
                options.append(QJsonObject { { "label", QStringLiteral("Main %1").arg(o + 1) },
                    { "sub_selections", labels(QStringLiteral("Sub-option"), 8) } });
            definition.insert("element_class", "radio-with-subselection");
            definition.insert("selections", options);
            definition.insert("selected", 1);
            definition.insert("max", 4);
            break;
        }
        case 3:
            definition.insert("element_class", "text");
            definition.insert("ui_type", "multi-line");
            definition.insert("max", 2000);
            definition.insert("value", longText);
            break;
        case 4:
            definition.insert("element_class", "text");
            definition.insert("ui_type", i % 12 == 4 ? "tag-bubble" : "full-line");
            break;
        default:
            definition.insert("element_class", i % 12 == 5 ? "boolean" : "photo-selector");
            break;
        }
        form.append(Element(definition));
    }
    return form;
}

void BM_ReportFormHeights(benchmark::State& state)
{
    const bool tablet = state.range(0) != 0;
    // The device profile is set before the form is created, and the size chosen next has to belong
    // to the same profile.
    platform::Device::configure(tablet ? platform::DeviceProfile::tablet() : platform::DeviceProfile::phone());
    const QSizeF size = tablet ? QSizeF(1024, 1366) : QSizeF(390, 844);
    BenchForm form;
    // Set before the first layout, so that the table has its sixty rows when it is loaded.
    form.elements = sixtyElements();
    form.view()->setFrame(QRectF(QPointF(0, 0), size));
    form.view()->layoutIfNeeded();
    form.tableView()->setFrame(QRectF(QPointF(0, 0), size));
    platform::TableView* table = form.tableView();
    table->reloadData();
    table->layoutIfNeeded();
    // Heights of wrapped text depend on the width, so a table left narrower would yield figures
    // for the wrong layout; the run then ends with an error. One pixel of slack is allowed: 389
    // passes on the phone.
    if (table->contentSize().width() < size.width() - 1) {
        state.SkipWithError("the table is not at the screen's width");
        return;
    }
    for (auto _ : state) {
        double total = 0;
        // The heights are asked of the controller directly, all in section 0. The 60 has to stay
        // equal to the number of elements sixtyElements() makes.
        for (int row = 0; row < 60; ++row)
            total += form.heightForRow(table, platform::IndexPath(0, row));
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel(tablet ? "tablet 1024" : "phone 390");
}
// The phone's and the tablet's widths.
BENCHMARK(BM_ReportFormHeights)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv, platform::AnimationClock::Mode::instant);
}

// The coach-mark overlay over the phone's results list: one frame of the window with a step's body and arrow on
// the dimmed overlay, and a step change (the mark and the views asked of the source, placed and drawn).
#include "WidgetBenchMain.h"

#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/App/HintArrowView.h"
#include "Veltmoor/App/HintTextView.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Results/PropertiesTableViewController.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

// Values follow from the index alone, so repeated runs draw the same rows. For i = 10 the listing
// has id 200010, address "11 Harbor Street #2A", price 462500, 2 beds, 1.5 baths and 610 square
// feet.
QList<std::shared_ptr<Property>> page(int count)
{
    QList<std::shared_ptr<Property>> listings;
    for (int i = 0; i < count; ++i) {
        auto listing = std::make_shared<Property>();
        listing->setObjectId(QString::number(200000 + i));
        listing->address = QStringLiteral("%1 Harbor Street #%2A").arg(i + 1).arg(i % 9 + 1);
        listing->neighborhood = QStringLiteral("Harbor");
        listing->price = platform::Decimal::fromString(QString::number(450000 + 1250 * i)).value();
        listing->beds = i % 4;
        listing->baths = 1 + (i % 3) * 0.5;
        listing->sqft = 600 + i % 900;
        listing->propertyType = QStringLiteral("Condo");
        listing->statusCode = ListingStatusCode::active;
        listings << listing;
    }
    return listings;
}

// The results list in a phone window, as the tour's screen: each step points at another row.
class ListScreen : public platform::ViewController, public platform::CoachMarksControllerDataSource
{
public:
    // The list takes the 760 points below a strip of 84, which fills the 844 of the phone. It is
    // laid out once empty and again after its 20 listings are in, so that the rows stand before a
    // benchmark draws them.
    ListScreen()
    {
        view()->setFrame(QRectF(0, 0, 390, 844));
        list.view()->setParent(view());
        list.view()->setFrame(QRectF(0, 84, 390, 760));
        list.view()->show();
        list.view()->layoutIfNeeded();
        list.setProperties(page(20));
        platform::AnimationClock::advance(1000);
        list.tableView->layoutIfNeeded();
    }
    // Over a billion steps, so that StepChange can call showNext() in each iteration without
    // coming to the end of the tour.
    int numberOfCoachMarks(const platform::CoachMarksController*) const override { return 1 << 30; }
    platform::CoachMark coachMarkAt(platform::CoachMarksController* controller, int index) override
    {
        // Indexes 0 to 5 give y = 120, 230, 340, 450, 560 and 670, and index 6 is back at 120. The
        // path is a rectangle of no size at that height, on the frame's centre line. The lambda
        // holds y by value, since the local is gone once this method returns.
        const double y = 120 + (index % 6) * 110;
        platform::CoachMark mark = controller->makeCoachMark(list.view(), std::nullopt,
            [y](const QRectF& frame) { return platform::rectanglePath(QRectF(frame.center().x(), y, 0, 0)); });
        mark.gapBetweenCoachMarkAndCutoutPath = 6;
        mark.gapBetweenBodyAndArrow = 0;
        return mark;
    }
    platform::CoachMarkViews coachMarkViewsAt(
        platform::CoachMarksController*, int, const platform::CoachMark& mark) override
    {
        auto* body = new HintTextView;
        body->titleLabel()->setText(QStringLiteral("EDIT SEARCH FILTERS OR SEARCH FOR A SPECIFIC ADDRESS"));
        auto* arrow = new HintArrowView;
        // The orientation comes from the mark and has to be set before setupAppearance(), which
        // would otherwise run with the arrow's earlier value.
        arrow->arrowOrientation = mark.arrowOrientation;
        arrow->setupAppearance();
        return { body, arrow };
    }

    PropertiesTableViewController list;
};

// Puts the tour on screen once, outside the timed loops. The data source is set before start(), so
// the controller has its marks to ask for. The destructor stops the tour while the screen and the
// controller are both still there, as members go only after its body.
struct Stage
{
    Stage()
    {
        screen = std::make_unique<platform::Screen>();
        window = new platform::Window(screen.get());
        tour = new ListScreen;
        window->setRootViewController(tour);
        window->makeKeyAndVisible();
        platform::AnimationClock::advance(1000);
        controller.setupGeneralSettings();
        controller.dataSource = tour;
        controller.start(tour);
        platform::AnimationClock::advance(100);
    }
    ~Stage() { controller.stop(); }
    void draw()
    {
        QPainter painter(&canvas);
        window->render(&painter);
    }

    std::unique_ptr<platform::Screen> screen;
    platform::Window* window = nullptr;
    ListScreen* tour = nullptr;
    CoachMarksController controller;
    QImage canvas { 390, 844, QImage::Format_ARGB32_Premultiplied };
};

// The same step is redrawn in each iteration; building the stage is not timed.
void OverlayFrameOverTheResultsList(benchmark::State& state)
{
    Stage stage;
    for (auto _ : state)
        stage.draw();
}
BENCHMARK(OverlayFrameOverTheResultsList)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void StepChange(benchmark::State& state)
{
    Stage stage;
    for (auto _ : state) {
        // Both the change of step and the frame that shows it are timed. The mark moves down by
        // 110 at each step and jumps back up by 550 after the sixth.
        stage.controller.showNext();
        stage.draw();
    }
}
BENCHMARK(StepChange)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}

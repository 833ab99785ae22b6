/*
 * Answers the coach-mark overlay's questions: how many steps there are, where a step sits on the
 * screen, and which views explain it. Each answer works the tour out afresh through currentTour,
 * so no tour state is kept here. The step count, the texts in stepText and the branches of
 * coachMarkAt therefore describe the same steps in three places and have to change together. The
 * mark built by coachMarkAt carries an arrow orientation, which coachMarkViewsAt reads from the
 * mark it is handed.
 */
#include "Veltmoor/App/iPhoneRootViewController.h"

#include "Veltmoor/App/HintArrowView.h"
#include "Veltmoor/App/HintTextView.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/Constants/CoachmarkMarginAdjustment.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "Veltmoor/Search/SavedSearchBar.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

// The welcome tour (the saved-search bar, the account button, the charts and map tabs) and the charts tour after a
// first chart. Which one the overlay sees follows the manager's current story at each request, and every position
// is worked out when the overlay asks for it.

namespace {

enum class Tour { none, welcome, charts };

// Both initial stories, started by hand or not, give the same welcome tour. A story not listed
// here gives Tour::none, and with it zero steps.
Tour currentTour()
{
    switch (OnboardingProcessManager::sharedManager().currentStory) {
    case OnboardingStory::InitialStory:
    case OnboardingStory::InitialStoryManuallyStarted:
        return Tour::welcome;
    case OnboardingStory::ChartsViewFirstChartCreatedStory:
        return Tour::charts;
    default:
        return Tour::none;
    }
}

// The rectangle has zero width and height: the mark gets a spot to point at without covering an
// area.
QPainterPath pointPath(double x, double y)
{
    return platform::rectanglePath(QRectF(x, y, 0, 0));
}

// The step's text as shown, or none beyond the tour.
std::optional<QString> stepText(Tour tour, int index)
{
    // Indexes count from 0 within a tour: welcome has texts for 0 to 3, charts for 0 to 2. An
    // index outside that range yields none, which coachMarkViewsAt turns into a body without text
    // or arrow.
    if (tour == Tour::welcome) {
        switch (index) {
        case 0:
            return QStringLiteral("Edit search filters or search for a specific address").toUpper();
        case 1:
            return QStringLiteral("Manage your profile, contacts, discussions, and tags").toUpper();
        case 2:
            return QStringLiteral("TRANSFORM DATA INTO MARKET INSIGHTS");
        case 3:
            return QStringLiteral("EXPLORE SEARCH RESULTS BY LOCATION");
        default:
            return std::nullopt;
        }
    }
    if (tour == Tour::charts) {
        switch (index) {
        case 0:
            return QStringLiteral("Don't forget... the same search applies here too. Charts always reflect your filters")
                .toUpper();
        case 1:
            return QStringLiteral("Tap any chart to access detailed data comprising it").toUpper();
        case 2:
            return QStringLiteral("Press and hold any chart to rearrange or delete").toUpper();
        default:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

} // namespace

int iPhoneRootViewController::numberOfCoachMarks(const platform::CoachMarksController*) const
{
    // These counts match the indexes that stepText and coachMarkAt handle. A larger count would
    // bring up a step with neither text nor a position of its own.
    switch (currentTour()) {
    case Tour::welcome:
        return 4;
    case Tour::charts:
        return 3;
    case Tour::none:
        break;
    }
    return 0;
}

platform::CoachMark iPhoneRootViewController::coachMarkAt(platform::CoachMarksController* controller, int index)
{
    // This default mark remains when there is no tour or the index is outside it.
    platform::CoachMark mark = controller->makeCoachMark();
    const Tour tour = currentTour();
    // The path closures are kept by the mark and run later, when the shell may be gone, so they
    // hold a guarded pointer instead of `this`.
    QPointer<iPhoneRootViewController> self(this);
    // Under the saved-search bar, half its height in from its left end.
    const auto underSearchBar = [&] {
        SavedSearchBar* bar = savedSearchBar();
        QPointer<SavedSearchBar> weakBar(bar);
        return controller->makeCoachMark(bar, std::nullopt, [weakBar](const QRectF& frame) {
            // A bar that is gone counts as an empty rectangle, which puts the point at x = 0. With
            // a bar at x = 16 and 40 high, the point is at 16 + 40 / 2 = 36.
            const QRectF barFrame = weakBar ? weakBar->frame() : QRectF();
            return pointPath(barFrame.x() + barFrame.height() / 2, frame.bottom());
        });
    };
    const auto tabIcon = [&](TabBarIcon icon) {
        // `icon` is captured by value because this inner closure outlives the helper's own call.
        return controller->makeCoachMark(view(), std::nullopt, [self, icon](const QRectF&) {
            return platform::rectanglePath(self ? self->positionOfTabBarIconInWindow(icon) : QRectF());
        });
    };
    // 121 points down the screen, half across.
    const auto chartsPoint = [&] {
        return controller->makeCoachMark(view(), std::nullopt, [](const QRectF& frame) {
            // The 121 points come from a navigation bar height of 44: 2.75 * 44 = 121. A change of
            // that constant moves this point too.
            return pointPath(frame.width() / 2, 2.75 * UIConstants::NavigationBarHeight);
        });
    };
    if (tour == Tour::welcome && index >= 0 && index <= 3) {
        switch (index) {
        case 0:
            mark = underSearchBar();
            break;
        case 1: {
            platform::NavigationController* navigation = navigationController();
            QWidget* bar = navigation ? static_cast<QWidget*>(navigation->navigationBar()) : nullptr;
            mark = controller->makeCoachMark(bar, std::nullopt, [self](const QRectF& frame) {
                // The fallback of 10 is used when the shell is gone or the right bar item or its
                // custom view is absent. Otherwise the point is the middle of the account view: x
                // = 330 and width 36 give 348.
                double x = 10;
                if (self) {
                    platform::BarButtonItem* item = self->navigationItem()->rightBarButtonItem();
                    if (QWidget* account = item ? item->customView() : nullptr)
                        x = account->x() + account->width() / 2.0;
                }
                return pointPath(x, frame.bottom());
            });
            break;
        }
        case 2:
            mark = tabIcon(TabBarIcon::analytics);
            break;
        case 3:
            mark = tabIcon(TabBarIcon::map);
            break;
        }
    } else if (tour == Tour::charts && index >= 0 && index <= 2) {
        // Steps 1 and 2 of the charts tour share one position; only their texts differ.
        mark = index == 0 ? underSearchBar() : chartsPoint();
    }
    // Comes last because the branches above replace the whole mark, which would discard a hint
    // placed earlier.
    utils::placeHintOfCoachmark(mark, view()->frame());
    return mark;
}

platform::CoachMarkViews iPhoneRootViewController::coachMarkViewsAt(
    platform::CoachMarksController*, int index, const platform::CoachMark& mark)
{
    auto* body = new HintTextView;
    platform::CoachMarkViews views{body, nullptr};
    if (const auto text = stepText(currentTour(), index)) {
        body->titleLabel()->setText(*text);
        // The orientation is set before setupAppearance, which takes no arguments and so can only
        // learn it from the arrow itself.
        auto* arrow = new HintArrowView;
        arrow->arrowOrientation = mark.arrowOrientation;
        arrow->setupAppearance();
        views.arrow = arrow;
    }
    return views;
}

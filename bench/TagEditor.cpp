// The tag-and-untag screen's hot paths: one keystroke in its search field over 1,000 tags (the filter,
// the sections, the table's reload and its layout pass), budget 5 ms; and 200 bubbles added in title
// order to a detail strip, budget 20 ms in all; and the 1,000 tags scrolled a screen at a time, budget
// 8.3 ms a frame.
#include "Veltmoor/Tags/EditTagsViewController.h"
#include "Veltmoor/Tags/TagBubbleContainer.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "TableScroll.h"
#include "WidgetBenchMain.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/FileLocations.h"
#include "platform/core/MemoryCredentialStore.h"
#include "platform/core/PreferenceStore.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <algorithm>

#include <benchmark/benchmark.h>

namespace {

QList<Tag> thousandTags()
{
    static const QStringList words { "Chelsea", "Loft", "Garden", "Waterfront", "Doorman", "Penthouse", "Corner",
        "Views", "Terrace", "Brownstone" };
    QList<Tag> tags;
    for (int i = 0; i < 1000; ++i) {
        Tag tag(words[i % words.size()] + QStringLiteral(" %1").arg(i), i % 7);
        tag.id = i + 1;
        if (i % 10 == 0)
            tag.clientID = i;
        tags.append(tag);
    }
    return tags;
}

void signIn()
{
    static QTemporaryDir folder;
    platform::FileLocations::setRoot(folder.path());
    platform::PreferenceStore::resetStandard();
    platform::CredentialStore::setStandard(std::make_unique<platform::MemoryCredentialStore>());
    auto user = std::make_shared<User>(QJsonObject { { "id", 1 }, { "email", "a@b.c" }, { "first_name", "Ann" } });
    user->setRole(Role::Broker);
    UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
}

// The tag-and-untag screen on a phone, signed in, with 1,000 tags sorted by name and laid out.
void showThousandTags(EditTagsViewController& screen)
{
    signIn();
    screen.view()->setFrame(QRectF(QPointF(0, 0), platform::DeviceProfile::phone().portraitSize));
    screen.view()->layoutIfNeeded();
    QList<Tag> tags = thousandTags();
    BaseTagsVewModel::sortByName(tags);
    screen.allTags = tags;
    screen.viewModel()->setTags(tags);
    screen.reloadAllTagData();
    screen.view()->layoutIfNeeded();
    platform::AnimationClock::flush();
}

void BM_SearchKeystrokeOverThousandTags(benchmark::State& state)
{
    EditTagsViewController screen;
    showThousandTags(screen);
    TagListView* field = screen.tagSearchView()->tagContainerView;
    // Alternating texts, so every pass filters afresh: "Lo" keeps a tenth, "L" about a fifth.
    const QStringList texts { QStringLiteral("L"), QStringLiteral("Lo") };
    int i = 0;
    for (auto _ : state) {
        screen.tagListViewSearch(field, texts[i++ % 2]);
        screen.tableView()->layoutIfNeeded();
        platform::AnimationClock::flush();
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_SearchKeystrokeOverThousandTags)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_TwoHundredBubblesInTitleOrder(benchmark::State& state)
{
    QStringList titles;
    for (int i = 0; i < 200; ++i)
        titles << QStringLiteral("Tag %1").arg(i, 3, 10, QLatin1Char('0'));
    for (auto _ : state) {
        TagBubbleContainer strip(QRectF(0, 0, 390, 34), false, QStringLiteral("TAP TO ADD TAGS TO THIS PROPERTY"));
        strip.addOverflowLabel();
        for (int i = 0; i < titles.size(); ++i)
            strip.addTagWith(titles.at(i), QString::number(i), TagContext::Standard);
        platform::AnimationClock::flush();
        // What the event loop does before the next frame: the widgets' polish requests and the
        // queued calls the bubbles made. Left undelivered, they would pile up from round to round
        // and every widget's deletion would search the growing queue.
        QCoreApplication::sendPostedEvents();
        benchmark::DoNotOptimize(strip.overflow());
    }
}
BENCHMARK(BM_TwoHundredBubblesInTitleOrder)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);


// The tag-and-untag screen's 1,000 tags scrolled a screen at a time (the rows that come in laid out, the
// table drawn); budget 8.3 ms a frame.
void BM_ScrollTagsAScreenAtATime(benchmark::State& state)
{
    EditTagsViewController screen;
    showThousandTags(screen);
    platform::TableView* table = screen.tableView();
    QPixmap frame(table->size());
    double y = 0;
    for (auto _ : state)
        scrollAScreen(table, frame, y);
    state.SetLabel("per frame, phone");
}
BENCHMARK(BM_ScrollTagsAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}

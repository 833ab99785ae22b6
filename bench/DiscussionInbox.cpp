// The inbox's hot paths: a store of 1,000 discussions narrowed to one listing and to one contact, each
// with the table reloaded and laid out at the phone's size (budget 5 ms a narrowing); and the contact
// search over 2,000 contacts, one keystroke at a time, each filtering all of them and reloading the
// contacts table (budget 2 ms a keystroke); and the whole inbox scrolled a screen at a time (the rows that
// come in laid out, the table drawn), budget 8.3 ms a frame.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Models/PropertyMessageContext.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/ConversationsManager.h"
#include "Veltmoor/People/MessagesViewController.h"
#include "Veltmoor/Search/SearchBar.h"
#include "TableScroll.h"
#include "WidgetBenchMain.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QJsonObject>

#include <QPixmap>

#include <algorithm>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int discussionCount = 1000;
constexpr int listingCount = 40;
constexpr int contactCount = 2000;

QString emailOf(int i)
{
    return QStringLiteral("person%1@example.com").arg(i);
}

// 1,000 discussions about 40 listings with 100 people, newest first, as the store keeps them.
QList<std::shared_ptr<Conversation>> discussions(QList<std::shared_ptr<Property>>& listings)
{
    for (int i = 0; i < listingCount; ++i)
        listings << std::make_shared<Property>(
            QJsonObject { { "id", 5000 + i }, { "address", QStringLiteral("%1 Harbour Street").arg(i + 1) } });
    QList<std::shared_ptr<Conversation>> list;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (int i = 0; i < discussionCount; ++i) {
        auto conversation = std::make_shared<Conversation>(QJsonObject { { "id", i + 1 },
            { "name_to_show", QStringLiteral("Person %1").arg(i % 100) }, { "client_email", emailOf(i % 100) },
            { "read", i % 3 == 0 }, { "n_type", "LISTINGS" },
            { "updated_at", now.addSecs(-qint64(i) * 3600).toString(Qt::ISODateWithMs) } });
        conversation->nType = ContextType::Property;
        conversation->subject = listings.at(i % listingCount);
        list << conversation;
    }
    return list;
}

struct Inbox
{
    Inbox()
    {
        platform::Device::configure(platform::DeviceProfile::phone());
        DeviceManager::sharedInstance().reset();
        Storyboard::registerScenes();
        APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));
        ConversationsManager::SharedManager().setConversationsForTesting(discussions(listings));
        inbox = std::make_unique<MessagesViewController>();
        inbox->allMessages = true;
        inbox->view()->setFrame(QRectF(QPointF(0, 0), platform::DeviceProfile::phone().portraitSize));
        inbox->view()->layoutIfNeeded();
        // As while a search runs.
        inbox->contactsTableView()->setHidden(false);
        for (int i = 0; i < contactCount; ++i)
            inbox->allContacts << ShortContact(emailOf(i), QStringLiteral("First%1").arg(i), QStringLiteral("Last%1").arg(i % 300));
        platform::AnimationClock::flush();
    }
    std::unique_ptr<MessagesViewController> inbox;
    QList<std::shared_ptr<Property>> listings;
};

void BM_NarrowToListing(benchmark::State& state)
{
    Inbox setup;
    int turn = 0;
    for (auto _ : state) {
        setup.inbox->context = std::make_shared<PropertyMessageContext>(setup.listings.at(turn++ % listingCount));
        setup.inbox->filterMessagesForContact(std::nullopt);
        setup.inbox->conversationsTable()->layoutIfNeeded();
        benchmark::DoNotOptimize(setup.inbox->displayedMessages.size());
    }
    state.SetLabel(QStringLiteral("%1 of %2 rows").arg(setup.inbox->displayedMessages.size()).arg(discussionCount).toStdString());
}
BENCHMARK(BM_NarrowToListing)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

void BM_NarrowToContact(benchmark::State& state)
{
    Inbox setup;
    setup.inbox->context = nullptr;
    int turn = 0;
    for (auto _ : state) {
        const ShortContact contact(emailOf(turn++ % 100), QString(), QString());
        setup.inbox->filterMessagesForContact(contact);
        setup.inbox->conversationsTable()->layoutIfNeeded();
        benchmark::DoNotOptimize(setup.inbox->displayedMessages.size());
    }
    state.SetLabel(QStringLiteral("%1 of %2 rows").arg(setup.inbox->displayedMessages.size()).arg(discussionCount).toStdString());
}
BENCHMARK(BM_NarrowToContact)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);

// "first12 last1" typed a key at a time: each keystroke is one measured iteration.
void BM_ContactSearchKeystroke(benchmark::State& state)
{
    Inbox setup;
    const QString typed = QStringLiteral("first12 last1");
    int key = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        const int length = key++ % int(typed.size()) + 1;
        setup.inbox->searchBar()->setText(typed.left(length));
        setup.inbox->syncSearchBar();
        setup.inbox->contactsTableView()->layoutIfNeeded();
        shown = setup.inbox->displayedContacts.size();
        benchmark::DoNotOptimize(shown);
    }
    state.SetLabel(QStringLiteral("%1 contacts").arg(contactCount).toStdString());
}
BENCHMARK(BM_ContactSearchKeystroke)->Unit(benchmark::kMillisecond)->Repetitions(10)->ReportAggregatesOnly(true);


void BM_ScrollAScreenAtATime(benchmark::State& state)
{
    Inbox setup;
    setup.inbox->context = nullptr;
    setup.inbox->contactsTableView()->setHidden(true);
    setup.inbox->filterMessagesForContact(std::nullopt);
    platform::TableView* table = setup.inbox->conversationsTable();
    table->layoutIfNeeded();
    QPixmap frame(table->size());
    double y = 0;
    for (auto _ : state)
        scrollAScreen(table, frame, y);
    state.SetLabel(QStringLiteral("per frame, %1 rows").arg(setup.inbox->displayedMessages.size()).toStdString());
}
BENCHMARK(BM_ScrollAScreenAtATime)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return runWidgetBenchmarks(argc, argv);
}

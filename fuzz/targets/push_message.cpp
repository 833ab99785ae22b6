// A push payload handed to the running app. The actions it may start only count here; the
// refresh operations it queues are run to the end before the next input, and none may stay
// waiting afterwards.
#include "FuzzSupport.h"

#include "Veltmoor/App/PushNotificationsManager.h"

#include <QCoreApplication>
#include <QThread>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::startApplication();
    PushNotificationsManager::Actions actions;
    actions.refreshConversations = [] {};
    actions.removeDeletedConversation = [](qint64) {};
    actions.updateConversationFromPushNotification = [](qint64) {};
    actions.fetchUpdatedProfilePicture = [] {};
    actions.refreshCurrentUser = [] {};
    PushNotificationsManager::SharedManager().setActions(actions);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::optional<QJsonValue> value = fuzz::json(data, size);
    if (!value || !value->isObject())
        return 0;
    auto& manager = PushNotificationsManager::SharedManager();
    manager.handlePayload(value->toObject());
    // The operations hand their work to the main thread: serve it until the queue is empty.
    for (int round = 0; manager.queuedOperationCount() > 0 || manager.waitingCount() > 0; ++round) {
        FUZZ_CHECK(round < 100000);
        QCoreApplication::processEvents();
        QThread::yieldCurrentThread();
    }
    return 0;
}

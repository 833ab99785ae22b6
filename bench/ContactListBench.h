#pragma once
// The broker's contact list the people benchmarks share: at the phone's size, loaded with its contacts and
// groups without a request.
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/People/VeltmoorContact.h"
#include "Veltmoor/People/VeltmoorUserListViewController.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Device.h"
#include "platform/ui/View.h"

#include <QJsonObject>

#include <memory>

namespace contactbench {

// `count` contacts spread over the groups 1 to `groups`, with names of many scripts and cases.
inline VeltmoorUserListViewController::Contacts contacts(int count, int groups)
{
    static const QStringList first { "Ada", "Marguerite", "Bruno", "chloé", "Dmitri", "Élise", "Farah", "Gus", "Hana",
        "Ivo", "Jun", "Kai", "Lior", "Mona", "Nils", "Oona", "Pia", "Quinn", "Rosa", "Sven", "Tomás", "Uma", "Vik",
        "Wren", "Xiu", "Yara", "Zed", "ßeta", "#Team", "Øystein", "Margo" };
    static const QStringList last { "Abbott", "Marguerite", "Baker", "Castillo", "Dunn", "Eriksen", "Fong", "García",
        "Holt", "Ibsen", "Jónsdóttir", "Kowalski", "Lind", "Moreau", "Nakamura", "Okafor", "Petrov", "Quist",
        "Rahman", "Silva", "Tanaka", "Ueda", "Vance", "Weiss", "Xu", "Young", "Zimmer" };
    VeltmoorUserListViewController::Contacts all;
    all.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QJsonObject user { { "id", 100000 + i }, { "first_name", first.at(i % first.size()) },
            { "last_name", last.at((i / first.size()) % last.size()) }, { "email", QStringLiteral("c%1@example.com").arg(i) } };
        all.append(std::make_shared<VeltmoorContact>(
            QJsonObject { { "id", i + 1 }, { "list", QJsonObject { { "id", 1 + i % groups } } }, { "user", user } }));
    }
    return all;
}

// A broker's list at the phone's size with `count` contacts in the groups "Group 1" to "Group `groups`",
// counted as loaded so that nothing is requested.
inline std::unique_ptr<VeltmoorUserListViewController> makeList(int count, int groups)
{
    platform::Device::configure(platform::DeviceProfile::phone());
    Storyboard::registerScenes();
    // Nothing listens there; nothing is requested anyway, the list counting as loaded.
    APIClient::setRootURL(QStringLiteral("http://127.0.0.1:9"));
    Testing::AsBroker = true;
    auto list = std::make_unique<VeltmoorUserListViewController>();
    list->refreshData = false;
    list->didLoadContacts = true;
    list->view()->setFrame(QRectF(QPointF(0, 0), platform::DeviceProfile::phone().portraitSize));
    list->view()->layoutIfNeeded();
    for (int g = 1; g <= groups; ++g)
        list->clientGroupsByIdentifier.insert(g, ClientGroup { QStringLiteral("Group %1").arg(g), g });
    list->allContacts = contacts(count, groups);
    list->resetContactsGroupDisplayStatus();
    list->updateGroupMembershipCounts();
    platform::AnimationClock::flush();
    return list;
}

} // namespace contactbench

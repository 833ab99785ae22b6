#pragma once

#include "Veltmoor/People/VeltmoorContact.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// What the signed-in client's list of agents held at its last answer in this run, so that a link that ended
// meanwhile (her agent removed her, or refused her invitation) is told to her once, by whichever list sees it
// gone. In memory only: the first answer of a run is the starting point, and tells nothing.
class AgentLinks
{
public:
    static AgentLinks& shared();

    struct Ended
    {
        QString name;
        // The link was her invitation, never accepted: he refused it.
        bool wasWaiting = false;
    };
    // Takes a whole answer of `user`'s agents; answers the links the last answer for `user` held that this one
    // does not.
    QList<Ended> update(const QString& user, const QList<std::shared_ptr<VeltmoorContact>>& agents);
    // The words for links that ended, one line each, with what is left of the discussions.
    static QString notice(const QList<Ended>& ended);

    void resetForTesting() { m_known.clear(); }

private:
    AgentLinks() = default;
    // By user, then by the link's identifier.
    QHash<QString, QHash<QString, Ended>> m_known;
};

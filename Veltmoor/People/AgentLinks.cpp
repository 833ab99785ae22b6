/*
 * Compares each new list of a user's agents with the one remembered before, reports the links that
 * are gone, and words them as a notice. The memory is one shared object, so whichever caller
 * updates first gets the report.
 */
#include "Veltmoor/People/AgentLinks.h"

#include <QStringList>

AgentLinks& AgentLinks::shared()
{
    static AgentLinks links;
    return links;
}

QList<AgentLinks::Ended> AgentLinks::update(const QString& user, const QList<std::shared_ptr<VeltmoorContact>>& agents)
{
    QHash<QString, Ended> now;
    for (const auto& agent : agents) {
        // Null contacts and those without an identifier can't be matched later, so they are not
        // remembered.
        if (agent && !agent->objectId().isEmpty())
            now.insert(agent->objectId(), Ended { agent->displayName.trimmed(), agent->isWaitingForAnswer() });
    }
    QList<Ended> ended;
    const auto known = m_known.constFind(user.toLower());
    if (known != m_known.constEnd()) {
        for (auto link = known->constBegin(); link != known->constEnd(); ++link)
            if (!now.contains(link.key()))
                ended.append(link.value());
    }
    // Replaces the whole set after the comparison, so an ended link is reported once. The
    // lower-cased key makes "Ann" and "ann" one user.
    m_known.insert(user.toLower(), now);
    return ended;
}

QString AgentLinks::notice(const QList<Ended>& ended)
{
    QStringList lines;
    bool linked = false;
    for (const Ended& link : ended) {
        const QString name = link.name.isEmpty() ? QStringLiteral("AN AGENT") : link.name.toUpper();
        if (link.wasWaiting) {
            lines << QStringLiteral("%1 DID NOT ACCEPT YOUR INVITATION").arg(name);
        } else {
            lines << QStringLiteral("%1 IS NO LONGER YOUR AGENT").arg(name);
            linked = true;
        }
    }
    // The discussions are both people's and stay (their names too); a new one needs the link again.
    if (linked)
        lines << QStringLiteral("YOUR DISCUSSIONS STAY: YOU CAN READ AND ANSWER THEM, BUT START NO NEW ONE");
    // With no ended links this is an empty string.
    return lines.join(u'\n');
}

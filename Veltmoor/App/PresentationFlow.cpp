/*
 * Converts a flow to its text and back; the comparison is exact and case-sensitive, so "main"
 * gives nothing.
 */
#include "Veltmoor/App/PresentationFlow.h"

namespace PresentationFlows {

QString rawValue(PresentationFlow flow)
{
    // Any value but Auth reads as "Main".
    return flow == PresentationFlow::Auth ? QStringLiteral("Auth") : QStringLiteral("Main");
}

std::optional<PresentationFlow> fromRawValue(const QString& rawValue)
{
    if (rawValue == u"Main")
        return PresentationFlow::Main;
    if (rawValue == u"Auth")
        return PresentationFlow::Auth;
    return std::nullopt;
}

} // namespace PresentationFlows

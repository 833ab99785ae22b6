#pragma once

#include <QList>
#include <QString>

namespace platform {
struct Error;
}

// What a failed call that signs a visitor in or up (e-mail sign-in, sign-up, the identity provider's token)
// reads as, one rule for every screen of the sign-in window, so that the same failure is told alike wherever
// it happens. Only the service refusing what the visitor gave it reads as that screen's own text (a wrong
// password, an address already taken); a visitor held back for too many attempts (429) reads the service's
// own reason, or one built from the wait it asked for; the service failing (5xx) or kept away by the transport
// reads that it is unavailable; a missing connection says so; an answer that cannot be read, or a refusal of
// another kind, that something went wrong. A right password is never called wrong, nor a taken address a
// fault of the service.
struct AuthFailureMessage
{
    // The screen's own text for the service refusing what the visitor gave it, already localized.
    QString refusal;
    // The HTTP statuses that are that refusal.
    QList<int> refusalStatuses;
    // The sentence for a 429 that gives no reason of its own, already localized, with %1 for when to try
    // again ("in 15 minutes", "in 1 minute", "later"): "Too many failed sign-ins: please try again %1".
    QString heldBack;

    // The text for a call that failed with `error`: the transport's error, or the client's refusal error
    // carrying the answer's status and Retry-After (APIClient::kRefusalStatusKey, kRetryAfterKey).
    QString forError(const platform::Error& error) const;

    static QString connectionText();
    static QString unavailableText();
    static QString somethingWentWrongText();
};

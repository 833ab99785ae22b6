#include "Veltmoor/People/ShortContact.h"

ShortContact::ShortContact(const std::optional<QString>& email, const std::optional<QString>& firstName,
    const std::optional<QString>& lastName)
    : email(email)
    , firstName(firstName)
    , lastName(lastName)
{
}

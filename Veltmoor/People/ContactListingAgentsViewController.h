#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"

#include <QStringList>

// The e-mail form to the agents of several listings. So far it holds the listings it addresses.
class ContactListingAgentsViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    using VeltmoorViewController::VeltmoorViewController;

    // The identifiers of the listings whose agents the form writes to.
    QStringList listingIDs;
};

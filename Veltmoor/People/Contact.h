#pragma once

#include <QString>
#include <QStringList>

// One e-mail from the user to the agents of one listing.
struct Contact
{
    QString fromEmail;
    QString fromName;
    QStringList toEmails;
    QString toName;
    QString subject;
    QString message;
    // The listing's text, which the mail is about.
    QString listing;
};

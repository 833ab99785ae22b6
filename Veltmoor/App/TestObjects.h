#pragma once

#include <QString>
#include <QList>
#include <QStringList>

#include <memory>

struct ClientGroup;
class User;

// Sample records for the development switches of Testing. Nothing here runs unless a switch
// is on.
namespace TestObjects {

// Ten sample person names, a first and a last name each.
const QStringList& names();

// A uniformly drawn integer from `low` to `high`, both included; `low` when the range is empty.
int randomIntInRange(int low, int high);

// A sample user named `name`: the first word is the first name, the second word (if any) the
// last name.
std::shared_ptr<User> user(const QString& name);

// Sample client groups for the contact list ("Group0" to "Group10", numbered alike), in that order.
QList<ClientGroup> clientGroupArray();

} // namespace TestObjects

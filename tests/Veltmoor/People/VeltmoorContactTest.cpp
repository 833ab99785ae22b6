// The contact record: what an entry of the clients or agents answer becomes (group, person, the name the
// lists show), the blank entry of the add forms, and the equality the list's filters intersect with.
#include "Veltmoor/People/ClientGroup.h"
#include "Veltmoor/People/VeltmoorContact.h"
#include "Veltmoor/User/User.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

// Text that does not parse, or whose top level is not an object, comes back as an empty object
// rather than an error, so a typo in a case's JSON would be tested as the entry {}.
QJsonObject json(const char* text)
{
    return QJsonDocument::fromJson(QByteArray(text)).object();
}

// The rows below fill this by position, so the order of the fields must match theirs. The person's
// presence is held apart from the name because "user": {} gives a person whose display name is
// still empty.
struct EntryCase
{
    const char* name;
    const char* entry;
    // Empty for a list that is missing, null, without an id, or whose id is text: "3" in quotes
    // gives no group, while the number 3 does.
    std::optional<qint64> groupId;
    bool hasUser;
    QString displayName;
    // Text even where the entry holds a number: 7 becomes "7", "a1" stays as it is, and an entry
    // without an id gives "NA".
    QString objectId;
};

} // namespace

TEST(VeltmoorContact, AnEntryGivesItsGroupPersonAndDisplayName)
{
    // A last name is joined after a blank even when the first is missing or empty, hence " Quist"
    // and " Voss", but a first name alone gets no trailing blank. The upper-cased e-mail stands in
    // only when both names are missing or empty.
    const EntryCase cases[] = {
        { "empty entry", "{}", std::nullopt, false, "", "NA" },
        { "full entry", R"({"id": 7, "list": {"id": 3}, "user": {"id": 9, "first_name": "Mara", "last_name": "Quist"}})", 3,
            true, "Mara Quist", "7" },
        { "first name only", R"({"id": "a1", "user": {"first_name": "Mara"}})", std::nullopt, true, "Mara", "a1" },
        { "last name only keeps its leading blank", R"({"id": 1, "user": {"last_name": "Quist"}})", std::nullopt, true,
            " Quist", "1" },
        { "no name: the e-mail upper-cased", R"({"id": 1, "user": {"email": "mara@example.com"}})", std::nullopt, true,
            "MARA@EXAMPLE.COM", "1" },
        { "no name and no e-mail", R"({"id": 1, "user": {}})", std::nullopt, true, "", "1" },
        { "empty names: the e-mail upper-cased, never a blank row",
            R"({"id": 1, "user": {"email": "ava@agents.example", "first_name": "", "last_name": ""}})", std::nullopt, true,
            "AVA@AGENTS.EXAMPLE", "1" },
        { "empty first name with a last name", R"({"id": 1, "user": {"first_name": "", "last_name": "Voss"}})",
            std::nullopt, true, " Voss", "1" },
        { "list null", R"({"id": 1, "list": null, "user": {"first_name": "A"}})", std::nullopt, true, "A", "1" },
        { "list id as text", R"({"id": 1, "list": {"id": "3"}})", std::nullopt, false, "", "1" },
        { "list without id", R"({"id": 1, "list": {}})", std::nullopt, false, "", "1" },
        { "user of another type", R"({"id": 1, "user": "Mara"})", std::nullopt, false, "", "1" },
        { "emoji and other scripts", R"({"id": 2, "user": {"first_name": "😀", "last_name": "Ωmega"}})", std::nullopt,
            true, "😀 Ωmega", "2" },
    };
    for (const EntryCase& c : cases) {
        // The checks in this loop do not stop the test, so this name tells which row a failure
        // belongs to.
        SCOPED_TRACE(c.name);
        const VeltmoorContact contact(json(c.entry));
        EXPECT_EQ(contact.groupId, c.groupId);
        EXPECT_EQ(bool(contact.user), c.hasUser);
        EXPECT_EQ(contact.displayName, c.displayName);
        EXPECT_EQ(contact.objectId(), c.objectId);
    }
}

TEST(VeltmoorContact, TheBlankEntryHasABlankPersonAndTheNameIsFixedAtBuilding)
{
    // Unlike the entry {}, which has no person, a contact built from nothing has one; the
    // assertion comes first because the e-mail is read through it.
    const VeltmoorContact blank;
    ASSERT_TRUE(blank.user);
    EXPECT_TRUE(blank.user->email().isEmpty());
    EXPECT_FALSE(blank.groupId);
    EXPECT_TRUE(blank.displayName.isEmpty());

    VeltmoorContact contact(json(R"({"id": 1, "user": {"id": 4, "first_name": "Lena", "last_name": "Voss"}})"));
    // Replacing the person leaves displayName at "Lena Voss", while getDisplayName() and the debug
    // text follow the new person. Code that changes user therefore cannot count on displayName to
    // keep up.
    contact.user = std::make_shared<User>(json(R"({"id": 5, "first_name": "Ravi"})"));
    EXPECT_EQ(contact.displayName, QStringLiteral("Lena Voss"));
    EXPECT_EQ(contact.getDisplayName(), QStringLiteral("Ravi"));
    EXPECT_EQ(contact.debugDescription(), QStringLiteral(" :: Ravi "));
}

TEST(VeltmoorContact, EqualityIsByNamePersonAndGroupNotByTheEntry)
{
    struct Case
    {
        const char* name;
        const char* a;
        const char* b;
        bool equal;
    };
    // Each unequal pair differs in one respect. In the last, both display names are empty and
    // neither side has a group, so only the presence of a person sets them apart. Two entries with
    // no person and no group are equal even with identifiers 1 and 2.
    const Case cases[] = {
        { "only the entry identifiers differ", R"({"id": 1, "list": {"id": 2}, "user": {"id": 9, "first_name": "A"}})",
            R"({"id": 5, "list": {"id": 2}, "user": {"id": 9, "first_name": "A"}})", true },
        { "other group", R"({"id": 1, "list": {"id": 2}, "user": {"id": 9, "first_name": "A"}})",
            R"({"id": 1, "list": {"id": 3}, "user": {"id": 9, "first_name": "A"}})", false },
        { "group on one side only", R"({"id": 1, "list": {"id": 2}, "user": {"id": 9, "first_name": "A"}})",
            R"({"id": 1, "user": {"id": 9, "first_name": "A"}})", false },
        { "other person of the same name", R"({"id": 1, "user": {"id": 9, "first_name": "A"}})",
            R"({"id": 1, "user": {"id": 8, "first_name": "A"}})", false },
        { "names differ in case", R"({"id": 1, "user": {"id": 9, "first_name": "A"}})",
            R"({"id": 1, "user": {"id": 9, "first_name": "a"}})", false },
        { "neither has a person", R"({"id": 1})", R"({"id": 2})", true },
        { "a person on one side only", R"({"id": 1})", R"({"id": 1, "user": {}})", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const VeltmoorContact a(json(c.a));
        const VeltmoorContact b(json(c.b));
        // Compared both ways round, since a group or person present on one side only must give the
        // same answer from either side.
        EXPECT_EQ(a == b, c.equal);
        EXPECT_EQ(b == a, c.equal);
    }
    // isEqual takes a pointer, and null equals no contact, not even a blank one.
    EXPECT_FALSE(VeltmoorContact().isEqual(nullptr));
}

TEST(ClientGroup, KeepsItsNameAndIdentifierAsGiven)
{
    // The lower-case name comes back in the same case, with no upper-casing such as a contact's
    // e-mail gets.
    const ClientGroup group { QStringLiteral("past clients"), 12 };
    EXPECT_EQ(group.name, QStringLiteral("past clients"));
    EXPECT_EQ(group.id, 12);
}

// The one-tag editor against the stand-in: its rows (count, client row), "SAVE" coming and going with
// the edits, the closures and their order on a rename, a copy and a delete, the refusals (a name the
// user has, a connection failure) with the duplicate-name input coming back holding the typed name,
// and the gallery pictures.
#include "Veltmoor/Tags/EditTagTableViewController.h"

#include "Veltmoor/Alerts/AlertAction.h"
#include "Veltmoor/User/User.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

#include "support/DetailScreenTestBase.h"

#include "support/Settle.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class TagEditor : public detailtest::DetailScreenTestBase
{
protected:
    void SetUp() override
    {
        DetailScreenTestBase::SetUp();
        account = server.createUser(QJsonObject { { "email", "bea@example.com" }, { "first_name", "Bea" } });
        auto user = std::make_shared<User>(account.user);
        user->setRole(Role::Broker);
        user->setAuthToken(account.token);
        UserManager::sharedManager().updateCurrentUserWithSuccessfullyLoggedInUser(user);
        const QJsonObject body { { "tag",
            QJsonObject { { "type", "Listing" }, { "id", "5" }, { "tags", QJsonArray { "Garden", "Roof deck" } } } } };
        server.request("POST", "/tags/add_tag", QJsonDocument(body).toJson(QJsonDocument::Compact),
            { { "authorization", account.token.toUtf8() } });
    }

    Tag serviceTag(const QString& name) const
    {
        const auto reply = server.request("GET", "/tags", {}, { { "authorization", account.token.toUtf8() } });
        for (const QJsonValue& tag : QJsonDocument::fromJson(reply.body).array()) {
            if (tag.toObject().value("name").toString() == name)
                return Tag::fromRawData(tag.toObject()).value_or(Tag());
        }
        return Tag();
    }

    // The editor pushed on a phone stack, with closures that record what it reports.
    EditTagTableViewController* open(const Tag& tag)
    {
        // A fresh stack each time: the last one goes first, its screens before their window.
        navigation.reset();
        fixture.reset();
        showStack();
        auto* editor = new EditTagTableViewController;
        editor->tag = tag;
        editor->duplicateTagClosure = [this](const Tag& t) { events << QStringLiteral("duplicate ") + t.originalName; };
        editor->deleteTagClosure = [this](const Tag& t) { events << QStringLiteral("delete ") + t.originalName; };
        editor->willDismissVCClosure = [this] { events << QStringLiteral("dismiss"); };
        navigation->pushViewController(editor, false);
        testsupport::settle();
        return editor;
    }
    bool waitForAlert()
    {
        return testsupport::waitUntil([&] {
            testsupport::settle();
            return alert() != nullptr;
        });
    }
    void answerAlert(const QString& button)
    {
        for (const auto& action : alert()->actions()) {
            if (action->title().value_or(QString()).compare(button, Qt::CaseInsensitive) == 0) {
                AlertController* shown = alert();
                action->handler()(*action);
                shown->dismiss(false);
                testsupport::settle();
                return;
            }
        }
        ADD_FAILURE() << "no button " << button.toStdString();
    }
    bool saveShown(EditTagTableViewController* editor) const
    {
        return editor->navigationItem()->rightBarButtonItem() == editor->saveBarItem();
    }

    testsupport::StandInServer::Account account;
    QStringList events;
};

TEST_F(TagEditor, RowsOfATagWithAndWithoutAClient)
{
    struct Case
    {
        std::optional<qint64> client;
        std::optional<QString> fullName;
        double height;
        QString accessibility;
    };
    const QList<Case> cases {
        { std::nullopt, std::nullopt, 0, QStringLiteral("client email: ") },
        { 9, QStringLiteral("Carl Client"), 62, QStringLiteral("client email: Carl Client") },
        { 9, QString(), 0, QStringLiteral("client email: ") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accessibility.toStdString());
        Tag tag = serviceTag(QStringLiteral("Garden"));
        tag.taggingsCount = 3;
        tag.clientID = c.client;
        tag.clientFullName = c.fullName;
        tag.isAlerted = true;
        EditTagTableViewController* editor = open(tag);
        EXPECT_EQ(editor->heightForRow(editor->tableView, platform::IndexPath(0, 3)), c.height);
        EXPECT_EQ(editor->clientLabel->accessibilityIdentifier(), c.accessibility);
        EXPECT_EQ(editor->numOfTagItemsLabel->text(), QStringLiteral("3"));
        EXPECT_EQ(editor->numOfTagItemsLabel->accessibilityIdentifier(), QStringLiteral("items with tag: 3"));
        // Loaded with the alert on: "On" chosen, nothing to save.
        EXPECT_EQ(editor->slideSelector->getSelectedIndex(), 1);
        EXPECT_FALSE(editor->isTagModified());
        EXPECT_FALSE(editor->navigationItem()->rightBarButtonItem());
        EXPECT_EQ(editor->backBarItem()->accessibilityIdentifier(), QStringLiteral("bar button: back"));
        if (c.height > 0)
            testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tag-phone.png"));
        // Shown or not (the table never shows a row of no height), every row goes with the screen.
        const QList<QPointer<platform::TableViewCell>> rows { editor->nameTableViewCell, editor->alertTableViewCell,
            editor->countTableViewCell, editor->clientTableViewCell, editor->duplicateTableViewCell,
            editor->deleteTableViewCell };
        navigation.reset();
        fixture.reset();
        for (const QPointer<platform::TableViewCell>& row : rows)
            EXPECT_FALSE(row) << row->accessibilityIdentifier().toStdString();
    }
}

// A long name shows from its start in the name field, as a field not editing shows its text: the line editor
// put its caret after the text it was given and showed the name's end.
TEST_F(TagEditor, ALongNameShowsFromItsStart)
{
    const QString name = QStringLiteral("Start of a long tag name ") + QString(120, u'x') + QStringLiteral(" its end");
    const QJsonObject body { { "tag", QJsonObject { { "type", "Listing" }, { "id", "5" }, { "tags", QJsonArray { name } } } } };
    server.request("POST", "/tags/add_tag", QJsonDocument(body).toJson(QJsonDocument::Compact),
        { { "authorization", account.token.toUtf8() } });
    EditTagTableViewController* editor = open(serviceTag(name));
    QLineEdit* line = editor->textInputView->textField->lineEdit();
    ASSERT_TRUE(line);
    EXPECT_EQ(line->text(), name);
    EXPECT_FALSE(editor->textInputView->textField->isEditing());
    EXPECT_EQ(line->cursorPosition(), 0);
    // The first letter stands at the field's left edge, not scrolled out of it.
    EXPECT_LT(line->inputMethodQuery(Qt::ImCursorRectangle).toRectF().left(), 12);

    // Editing begun otherwise than by a click (the keyboard's Tab, the screen's own call) goes on after the name.
    fixture->screen->show(); // keys reach shown windows only
    ASSERT_TRUE(editor->textInputView->textField->becomeFirstResponder());
    testsupport::settle();
    uitest::type(editor->textInputView->textField, QStringLiteral("!"));
    testsupport::settle();
    EXPECT_EQ(line->text(), name + u'!');
}

TEST_F(TagEditor, SaveComesAndGoesWithTheEdits)
{
    EditTagTableViewController* editor = open(serviceTag(QStringLiteral("Garden")));
    editor->slideSelectionView(editor->slideSelector, 0); // the option already chosen
    EXPECT_TRUE(saveShown(editor));
    editor->textInputViewIsEntering(editor->textInputView, QStringLiteral("G"));
    EXPECT_TRUE(saveShown(editor));
    editor->textInputViewIsEntering(editor->textInputView, QString());
    EXPECT_FALSE(saveShown(editor));
    // Clean again: the back item closes without asking.
    editor->backButtonTouched();
    testsupport::settle();
    EXPECT_EQ(events, QStringList { "dismiss" });
    EXPECT_FALSE(alert());
}

TEST_F(TagEditor, ARenameReportsTheNewTagBeforeTheOld)
{
    EditTagTableViewController* editor = open(serviceTag(QStringLiteral("Garden")));
    editor->textInputViewIsEntering(editor->textInputView, QStringLiteral("Back garden"));
    editor->saveButtonTouched();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return events.contains(QStringLiteral("dismiss"));
    }));
    EXPECT_EQ(events, (QStringList { "duplicate Back garden", "delete Garden", "dismiss" }));
    EXPECT_EQ(serviceTag(QStringLiteral("Back garden")).originalName, QStringLiteral("Back garden"));

    // Only the alert changed: no closure but the dismissal.
    events.clear();
    editor = open(serviceTag(QStringLiteral("Roof deck")));
    editor->slideSelectionView(editor->slideSelector, 1);
    editor->saveButtonTouched();
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return events.contains(QStringLiteral("dismiss"));
    }));
    EXPECT_EQ(events, QStringList { "dismiss" });
    EXPECT_TRUE(serviceTag(QStringLiteral("Roof deck")).isAlerted);
}

TEST_F(TagEditor, RefusedSavesSayWhyAndKeepTheEdits)
{
    struct Case
    {
        const char* what;
        QString name;
        bool fault;
        QString title;
    };
    const QList<Case> cases {
        { "a name the user has", QStringLiteral("Roof deck"), false, QStringLiteral("TAG NAME ALREADY EXISTS.") },
        { "no connection", QStringLiteral("Lawn"), true, QStringLiteral("SOMETHING WENT WRONG!") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        events.clear();
        const Tag garden = serviceTag(QStringLiteral("Garden"));
        EditTagTableViewController* editor = open(garden);
        if (c.fault)
            server.setFault(QStringLiteral("/tags/%1").arg(garden.id), QJsonObject { { "status", 500 } });
        editor->textInputViewIsEntering(editor->textInputView, c.name);
        editor->saveButtonTouched();
        ASSERT_TRUE(waitForAlert());
        EXPECT_EQ(alert()->alertTitle().value_or(QString()), c.title);
        answerAlert(QStringLiteral("Ok"));
        EXPECT_TRUE(events.isEmpty());
        EXPECT_TRUE(saveShown(editor));
        EXPECT_EQ(editor->tag->originalName, c.name);
        server.clearFaults();
    }
}

TEST_F(TagEditor, DuplicatesAndTheirRefusals)
{
    const Tag garden = serviceTag(QStringLiteral("Garden"));
    EditTagTableViewController* editor = open(garden);
    editor->promptDuplicateTagName();
    testsupport::settle();
    ASSERT_TRUE(editor->textInputScreen);
    EXPECT_FALSE(editor->backBarItem()->isEnabled());
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tag-duplicate-phone.png"));
    // A name the user has: the conflict, and the input back with the name typed.
    editor->textInputViewController(editor->textInputScreen, QStringLiteral("Roof deck"), std::nullopt);
    EXPECT_TRUE(editor->backBarItem()->isEnabled());
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()), QStringLiteral("TAG NAME ALREADY EXISTS."));
    // Alerts show their texts in capitals.
    EXPECT_EQ(alert()->message().value_or(QString()), QStringLiteral("ROOF DECK"));
    answerAlert(QStringLiteral("Ok"));
    ASSERT_TRUE(editor->textInputScreen);
    EXPECT_EQ(editor->textInputScreen->textField()->text(), QStringLiteral("Roof deck"));

    // No connection: the connection alert, and the input back again.
    server.setFault("/tags/copy_tag/", QJsonObject { { "status", 500 } });
    editor->textInputViewController(editor->textInputScreen, QStringLiteral("Garden 2"), std::nullopt);
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()), QStringLiteral("SOMETHING WENT WRONG!"));
    answerAlert(QStringLiteral("Ok"));
    ASSERT_TRUE(editor->textInputScreen);
    EXPECT_EQ(editor->textInputScreen->textField()->text(), QStringLiteral("Garden 2"));
    server.clearFaults();
    EXPECT_TRUE(events.isEmpty());

    // Taken: the copy with the service's id, then the close.
    editor->textInputViewController(editor->textInputScreen, QStringLiteral("Garden 2"), std::nullopt);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return events.contains(QStringLiteral("dismiss"));
    }));
    EXPECT_EQ(events, (QStringList { "duplicate Garden 2", "dismiss" }));
    EXPECT_EQ(serviceTag(QStringLiteral("Garden 2")).taggingsCount, 1);
}

TEST_F(TagEditor, DeleteAsksAndReports)
{
    const Tag garden = serviceTag(QStringLiteral("Garden"));
    EditTagTableViewController* editor = open(garden);
    // Refused: said, and the editor stays.
    server.setFault(QStringLiteral("/tags/%1").arg(garden.id), QJsonObject { { "status", 500 } });
    editor->deleteTag();
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alert()->message().value_or(QString()), QStringLiteral("GARDEN"));
    answerAlert(QStringLiteral("Delete"));
    ASSERT_TRUE(waitForAlert());
    EXPECT_EQ(alert()->alertTitle().value_or(QString()), QStringLiteral("SOMETHING WENT WRONG!"));
    alert()->dismiss(false);
    testsupport::settle();
    EXPECT_TRUE(events.isEmpty());
    server.clearFaults();

    editor->deleteTag();
    ASSERT_TRUE(waitForAlert());
    answerAlert(QStringLiteral("Delete"));
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return events.contains(QStringLiteral("dismiss"));
    }));
    EXPECT_EQ(events, (QStringList { "delete Garden", "dismiss" }));
    EXPECT_EQ(serviceTag(QStringLiteral("Garden")).id, 0);
}

// From the keyboard, in the window: a name typed, Escape (the bar's back) asks whether to save it, and Escape
// on that question backs out of it: the editor stays with the name, neither saved nor discarded. Before, the
// question's Escape took DISCARD (the answer beside the emphasised SAVE) and two Escapes lost the name.
// Return in the name then takes the screen's SAVE, which it did not.
TEST_F(TagEditor, EscapeBacksOutOfTheSaveQuestionAndReturnInTheNameSaves)
{
    EditTagTableViewController* editor = open(serviceTag(QStringLiteral("Garden")));
    fixture->screen->show();
    fixture->screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(fixture->screen.get()));
    QWindow* window = uitest::windowHandleOf(fixture->screen.get());
    auto press = [window](Qt::Key key) {
        QTest::keyClick(window, key);
        testsupport::settle();
    };
    platform::TextField* name = editor->textInputView->textField;
    ASSERT_NE(name, nullptr);
    uitest::click(name);
    testsupport::settle();
    QTest::keyClick(window, Qt::Key_End);
    uitest::type(fixture->screen.get(), QStringLiteral(" plot"));
    testsupport::settle();
    ASSERT_EQ(name->text(), QStringLiteral("Garden plot"));
    ASSERT_TRUE(saveShown(editor));

    press(Qt::Key_Escape);
    ASSERT_TRUE(waitForAlert()) << "Escape is the bar's back, which asks first";
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert() && !alert()->isBeingPresented();
    }));
    EXPECT_EQ(alert()->alertTitle().value_or(QString()), QStringLiteral("WOULD YOU LIKE TO SAVE THE CHANGES MADE?"));
    press(Qt::Key_Escape);
    ASSERT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return alert() == nullptr;
    })) << "Escape closes the question";
    EXPECT_TRUE(events.isEmpty()) << "neither discarded nor saved: " << events.join(", ").toStdString();
    EXPECT_EQ(navigation->topViewController(), editor) << "the editor stays";
    EXPECT_EQ(name->text(), QStringLiteral("Garden plot"));
    EXPECT_TRUE(saveShown(editor));
    EXPECT_EQ(serviceTag(QStringLiteral("Garden plot")).id, 0);

    uitest::click(name);
    testsupport::settle();
    press(Qt::Key_Return);
    EXPECT_TRUE(testsupport::waitUntil([&] {
        testsupport::settle();
        return serviceTag(QStringLiteral("Garden plot")).id != 0;
    }, 10000)) << "Return in the name saves it";
}

TEST_F(TagEditor, TabletGallery)
{
    useDevice(platform::DeviceProfile::tablet());
    navigation.reset();
    fixture = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::tablet());
    DeviceManager::sharedInstance().reset();
    Tag tag = serviceTag(QStringLiteral("Garden"));
    tag.clientID = 9;
    tag.clientFullName = QStringLiteral("Carl Client");
    auto* editor = new EditTagTableViewController;
    editor->tag = tag;
    navigation = std::make_unique<platform::NavigationController>(editor);
    fixture->show(navigation.get());
    editor->textInputViewIsEntering(editor->textInputView, QStringLiteral("Garden"));
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tag-tablet.png"));
    editor->promptDuplicateTagName();
    testsupport::saveToGallery(fixture->window, QStringLiteral("edit-tag-duplicate-tablet.png"));
}

} // namespace

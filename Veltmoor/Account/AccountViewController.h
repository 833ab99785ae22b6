#pragma once

#include "platform/ui/ViewController.h"

#include <QPointer>

class iPhoneRootViewController;
namespace platform {
class Button;
class Label;
class NavigationController;
} // namespace platform

// The account panel, first screen of the accounts window. For now it shows who is signed in and a
// close button, the way to the user's tags, to their clients (or agents) and to the quick compare,
// and on the tablet to the discussions and (for a broker) the agent's own listings; settings and the
// rest of the panel come later.
class AccountViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit AccountViewController(QObject* parent = nullptr);

    QPointer<iPhoneRootViewController> rootViewController;
    // Closes the panel: through the phone root, or on the tablet through the shell.
    void close();
    QString userText() const;
    // The user's tags: over the panel with a fade on the phone, in the shell's panes on the tablet.
    void shouldPresentTagsView(QObject* sender = nullptr);
    // The panel's "MY TAGS" row.
    platform::Button* tagsActionView() const { return m_tagsActionView; }
    // The user's people: their clients for an agent or a guest, their agents for a client. On the phone the
    // list opens as the root of a new stack over the panel behind a fade of the window; on the tablet the
    // panel closes and the shell opens its contacts state.
    void shouldPresentContactsView(QObject* sender = nullptr);
    // The panel's "CLIENTS" (or "AGENTS") row.
    platform::Button* contactsActionView() const { return m_contactsActionView; }
    static QString contactsRowTitle();
    // The quick compare: over the panel with a fade and no slide on the phone; on the tablet the panel
    // closes and the shell opens its compare state. This row is where the compare list is opened.
    void shouldPresentCompareView(QObject* sender = nullptr);
    // The panel's "QUICK COMPARE" row.
    platform::Button* compareActionView() const { return m_compareActionView; }

    // ---- The tablet's rows: each closes the panel first and opens its state in the shell ----
    // The user's discussions; a row of the tablet's panel only.
    void shouldPresentDiscussionsView(QObject* sender = nullptr);
    platform::Button* discussionsActionView() const { return m_discussionsActionView; }
    // The agent's own listings; a row of the tablet's panel, shown to a broker only (the phone hides it
    // and its action does nothing there).
    void shouldPresentMyListingsView(QObject* sender = nullptr);
    platform::Button* myListingsActionView() const { return m_myListingsActionView; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    // The discussions row shows on the tablet, the my-listings row on the tablet for a broker.
    void updateTabletRows();
    // The stack over the panel, behind a fade of the whole window.
    void presentOverPanel(platform::NavigationController* navigation);

    platform::Label* m_user = nullptr;
    platform::Button* m_close = nullptr;
    platform::Button* m_tagsActionView = nullptr;
    platform::Button* m_contactsActionView = nullptr;
    platform::Button* m_compareActionView = nullptr;
    platform::Button* m_discussionsActionView = nullptr;
    platform::Button* m_myListingsActionView = nullptr;
};

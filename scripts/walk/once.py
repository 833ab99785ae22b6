"""The steps of what a click makes once and what asks first: a double click on a button that makes something
sends one request (ADD CLIENT's INVITE here, GENERATE REPORT in reports.py), the invitation it mails carries
its "link", a saved search's delete asks before it goes, and a name past the profile's bound is said before it
is sent, the typing kept."""

import json
import os
import re

import account
import clients
import results
import tablet as t
from basics import StepFailed

LONG_NAME = "n" * 300
LONG_NAME_TOLD = "A NAME CAN HAVE UP TO 254 CHARACTERS; THIS ONE HAS 300. PLEASE SHORTEN IT."


def posts_sent(w, path):
    """How many POSTs to `path` the app has sent, by its log's line for each request (VELTMOOR_DEBUG_LOG)."""
    with open(os.path.join(w.work, "app.log"), encoding="utf-8", errors="replace") as file:
        return len(re.findall(r"--> \[POST ?\] \S*?" + re.escape(path) + r"(?=[?\s]|$)", file.read(), re.M))


def requests_to(w, path):
    """How many requests of any method to `path` the app has sent, by its log."""
    with open(os.path.join(w.work, "app.log"), encoding="utf-8", errors="replace") as file:
        return len(re.findall(r"--> \[[A-Z]+ ?\] \S*?" + re.escape(path) + r"(?=[?\s]|$)", file.read(), re.M))


def sent_once(w, path, before, what):
    """The app's POSTs to `path` are one more than `before` once it is at rest."""
    w.wait_at_rest()
    sent = posts_sent(w, path) - before
    if sent != 1:
        raise StepFailed(f"{what} sent {sent} requests to {path}")


def step_invite_double_click(w):
    """[phone, tablet] ADD CLIENT filled in, and its INVITE (the tablet's bar) or SEND INVITATION (the phone's
    round button) clicked twice 0.1 s apart: one invitation goes (the second click, after the stand-in's quick
    answer, sent another), and the mail in the stand-in's outbox carries its "link" (how to end the link)."""
    email = "dee.double@example.com"
    if w.device == "phone":
        w.tap_until("id=addContactButton", "--", "text=ADD CLIENT")
        clients.fill_add_client(w, "Dee Double", email, "Buyers")
        before = posts_sent(w, "/api/clients")
        w.double_click("id=inviteButton")
        w.wait_for("text=CLIENT SUCCESSFULLY ADDED")
        w.click("text=OK")
        w.wait_gone("text=CLIENT SUCCESSFULLY ADDED")
    else:
        w.tap_until("id=contacts_add", "--", "text=ADD CLIENT")
        w.tap_until("id=clientNameField", "--", "class=QLineEdit", "flag=focused")
        w.type_text("Dee Double")
        w.tap_until("id=clientEmailField", "--", "class=QLineEdit", "flag=focused")
        w.type_text(email)
        w.tap_until("id=selectGroupButton", "--", "text=SELECT A GROUP")
        clients.choose_group(w, "Buyers")
        w.wait_for("id=clientGroupField", "text=Buyers")
        w.wait_at_rest()
        before = posts_sent(w, "/api/clients")
        # The user's own timing: INVITE takes no tap for a moment (0.7 s) after the picker closed itself under it.
        invite = w.wait_for("id=inviteBarButton")
        w.xdotool("mousemove", *invite.center(), "sleep", "0.9", "click", "--repeat", 2, "--delay", 100, 1)
    w.wait_gone("text=ADD CLIENT")
    w.wait_for("id=userNameLabel", "text=DEE DOUBLE")
    sent_once(w, "/api/clients", before, "a double click on INVITE")
    mails = [m for m in json.loads(w.admin_get("/__admin/outbox")).get("mails", [])
             if m.get("kind") == "client_invitation" and email in m.get("to", [])]
    if len(mails) != 1:
        raise StepFailed(f"the outbox holds {len(mails)} invitations to {email}")
    if not (mails[0].get("link") or {}).get("end"):
        raise StepFailed(f"the invitation to {email} carries no link: {mails[0]}")


def open_saved_searches(w):
    if w.device == "phone":
        results.back_out_to_results(w, 8)
        w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
        w.tap_until("id=My Saved Searches Button", "--", "id=SavedSearchesTableViewController")
    else:
        t.to_home(w)
        w.tap_until("id=savedSearchBarContainer", "--", "text=MY SAVED SEARCHES")
        w.click("text=MY SAVED SEARCHES")


def step_saved_search_delete_asks(w):
    """[phone, tablet] MY SAVED SEARCHES: a row dragged left uncovers its delete, whose click asks first,
    naming the search ("Delete this saved search?"; it went at once, with no undo); CANCEL keeps it on the
    list and the service, DELETE deletes it."""
    open_saved_searches(w)
    name = "Rentals under $5,000"
    for answer in ("CANCEL", "DELETE"):
        # Dragged left within its row: the tablet's list is a sheet in the middle of the screen.
        label = w.wait_still(f"text={name}")
        rows = [v for v in w.matches("class=SavedSearchTableViewCell") if label.inside(*v.frame)]
        if not rows:
            raise StepFailed(f"no row holds {name}")
        right, middle = rows[-1].x + rows[-1].w - 30, rows[-1].y + rows[-1].h // 2
        w.drag_from_to(right, middle, right - 200, middle)
        w.click("class=platform::SwipeActionsView")
        w.wait_for("text=DELETE THIS SAVED SEARCH?")
        w.wait_for(f"re=\u201c{re.escape(name)}\u201d")
        if not w.shows(f"text={name}"):
            raise StepFailed("the saved search went before it was asked about")
        w.click(f"text={answer}")
        w.wait_gone("text=DELETE THIS SAVED SEARCH?")
        w.wait_at_rest()
        if answer == "CANCEL" and not w.shows(f"text={name}"):
            raise StepFailed("CANCEL deleted the saved search")
    w.wait_gone(f"text={name}")
    w.wait_for("text=Two bedrooms under three million")
    if w.device == "phone":
        w.click("id=closeSavedSearches")
        w.wait_gone("id=SavedSearchesTableViewController")
    else:
        w.key("Escape")
        w.wait_gone("text=MY SAVED SEARCHES")


def step_profile_long_name(w):
    """[phone, tablet] The profile editor with a 300-character name: SAVE says the bound before anything is
    sent (it said "SOMETHING WENT WRONG. PLEASE TRY AGAIN." once the service refused it), the typing stays, and
    the name typed back leaves the editor without a question."""
    panel = "id=Account Bar Button" if w.device == "phone" else "id=iPadNavigationBarUser"
    if w.device != "phone":
        t.to_home(w)
    w.tap_until(panel, "--", "id=accountWrapperView")
    w.tap_until("id=accountName", "--", "id=settingsName")
    before = w.wait_for("id=settingsName", "re=.").text
    sent = requests_to(w, "/api/user/update")
    w.click("id=settingsName")
    w.wait_for("class=QLineEdit", "flag=focused")
    w.key("ctrl+a", "BackSpace")
    w.xdotool("type", "--delay", 15, LONG_NAME)
    w.wait_for("id=settingsName", f"text={LONG_NAME}")
    w.click("id=settingsSave")
    w.wait_for(f"text={LONG_NAME_TOLD}")
    if w.shows("re=^SOMETHING WENT WRONG"):
        raise StepFailed("the long name was sent and refused")
    w.click("text=OK")
    w.wait_gone(f"text={LONG_NAME_TOLD}")
    w.wait_for("id=settingsName", f"text={LONG_NAME}")
    if requests_to(w, "/api/user/update") != sent:
        raise StepFailed("the long name was sent to the service")
    w.click("id=settingsName")
    w.wait_for("class=QLineEdit", "flag=focused")
    w.key("ctrl+a", "BackSpace")
    w.type_text(before)
    w.wait_for("id=settingsName", f"text={before}")
    w.click("id=settingsBack")
    w.wait_gone("id=settingsName")
    if w.device != "phone":
        w.tap_until(panel, "--", "id=accountWrapperView")
    account.close_panel(w)

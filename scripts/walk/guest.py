"""The walk's steps as a guest: past the landing's "Skip for now", the search form, the discussions'
and the tags' signed-out states and the account panel's rows.
"""

import json

import account
import results
import search_form
from basics import StepFailed
from steps import LISTINGS

NOTIFICATIONS = "Would you like to receive notifications"
WELCOME_HINT = "text=EDIT SEARCH FILTERS OR SEARCH FOR A SPECIFIC ADDRESS"


def guest_discussions_centred(w):
    """Whether the guest's empty state of discussions stands in the middle of the screen, whole, with its
    button in full: the picture's title and LOG IN centred (within 2 points), the button 240 by 44 points
    inside the screen, below the text."""
    w.wait_for("prefix=It's quiet in here")
    w.wait_for("text=LOG IN", "class=platform::Button")
    # Read at rest: not while the inbox slides in or the state fades in.
    w.wait_at_rest()
    tx, _, tw, _ = search_form.points_of(w, w.wait_for("prefix=It's quiet in here"))
    bx, by, bw, bh = search_form.points_of(w, w.wait_for("text=LOG IN", "class=platform::Button"))
    middle = 195
    if abs(tx + tw // 2 - middle) > 2:
        raise StepFailed(f"the title's middle stands at x {tx + tw // 2}, not at the screen's middle ({middle})")
    if abs(bx + bw // 2 - middle) > 2:
        raise StepFailed(f"LOG IN's middle stands at x {bx + bw // 2}, not at the screen's middle ({middle})")
    if not (238 <= bw <= 242 and 42 <= bh <= 46):
        raise StepFailed(f"LOG IN is {bw}x{bh} points, not 240x44")
    if bx < 0 or bx + bw > 390 or by + bh > w.window_h * 390 // w.window_w:
        raise StepFailed(f"LOG IN ({bx} {by} {bw} {bh}) lies partly outside the screen")


def answer_the_fresh_question_by_key(w, key, yes):
    """The notifications question that comes with a fresh guest's first list, answered by `key` alone, as a
    hardware keyboard's user does; the stand-in keeps the answer it stands for (`yes`, or "Not now")."""
    def kept():
        answers = json.loads(w.admin_get("/__admin/access_requests")).get("requests", [])
        return [a.get("result") for a in answers if a.get("r_type") == "pre-push"]
    if not w.poll(lambda: w.matches(f"prefix={NOTIFICATIONS}"), timeout=10):
        raise StepFailed("a fresh guest's first list came without the notifications question")
    # Earlier sessions of the road answered it too: only the answer this key gives is looked at.
    before = len(kept())
    w.wait_at_rest()
    w.key(key)
    w.wait_gone(f"prefix={NOTIFICATIONS}")
    if not w.poll(lambda: kept()[before:] == [yes], timeout=10):
        raise StepFailed(f"{key} kept {kept()[before:]} for the notifications question, not [{yes}]")


def step_guest_skip_by_escape(w):
    """[phone] A fresh guest past the landing's "Skip for now": the first list comes with the welcome tour's
    first hint and the notifications question; Escape alone answers the question "Not now", and the tour's
    hint stands under it, still to be tapped away."""
    w.tap_until("text=Skip for now", "--", "idprefix=Listing Results: ")
    w.wait_for(WELCOME_HINT)
    answer_the_fresh_question_by_key(w, "Escape", False)
    w.wait_for(WELCOME_HINT)
    w.wait_for("class=ListingTableViewCell")


def step_tablet_guest_skip_by_return(w):
    """[tablet] A fresh guest past the landing's "Skip for now": Return alone answers the notifications
    question that comes with the first list by its preferred YES."""
    w.tap_until("text=Skip for now", "--", "id=iPadNavigationBar")
    w.wait_for(*LISTINGS)
    answer_the_fresh_question_by_key(w, "Return", True)
    w.wait_for(*LISTINGS)


def step_guest_price_range(w):
    """The guest's search form, fresh: the price range typed on the pad, then closed with its X."""
    search_form.step_edit_search(w)
    search_form.step_price_range_on_the_pad(w)
    search_form.close_search_form(w)
    w.wait_for("class=ListingTableViewCell")


def step_guest_discussions_from_a_row(w):
    """The discussion button of a results row: the guest's inbox, its empty state in the middle."""
    w.wait_for("class=ListingTableViewCell")
    w.wait_gone("flag=sliding")
    w.click_view(results.row_discussion_button(w))
    w.wait_for("id=messagesTitle")
    guest_discussions_centred(w)
    w.click("id=messagesBack")
    w.wait_gone("id=messagesTitle")
    w.wait_for("class=ListingTableViewCell")


def step_guest_discussions_from_the_panel(w):
    """The account panel's DISCUSSIONS: the same empty state, over the panel."""
    w.tap_until("id=Account Bar Button", "--", "id=discussionsActionView")
    w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
    guest_discussions_centred(w)
    w.click("id=closeMessages")
    w.wait_gone("id=messagesTitle")
    w.wait_for("id=discussionsActionView")


def step_guest_account_clients(w):
    """[phone] A guest's account panel names its first row CLIENTS, as its Part has it for a user without a role,
    beside DISCUSSIONS and MY TAGS, and offers LOG IN."""
    if not w.shows("id=accountActionView"):
        w.tap_until("id=Account Bar Button", "--", "id=accountActionView")
    w.wait_for("text=CLIENTS")
    w.wait_for("text=LOG IN")


def step_guest_tags(w):
    """The panel's MY TAGS: the log-in state at once, with no load failure before or after it."""
    w.tap_until("id=tagsActionView", "--", "text=Nothing tagged yet!")
    w.wait_for("text=LOG IN", "class=platform::Button")
    w.wait_gone("flag=fading")
    if w.shows("prefix=UNABLE TO LOAD"):
        raise StepFailed("the guest's tags show a load failure")
    w.wait_for("text=Nothing tagged yet!")
    w.click("id=bar button: close")
    w.wait_gone("text=Nothing tagged yet!")
    account.close_panel(w)

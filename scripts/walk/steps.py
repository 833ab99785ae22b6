"""What the steps of both devices share: the queries of the results and of the search form's prices,
and the helpers every area's steps use. The steps themselves are in a module for each area (signin,
results, search_form, tagging, account, clients, discussions, agent_mail, reports, quick_compare,
guest; tablet, tablet_search and tablet_discussions for the tablet's own). Each step takes the driver
(`w`) and raises StepFailed with its reason when the app does not show what it should.
"""

import json
import random
import re
import sys

from basics import StepFailed

LISTINGS = ("idprefix=Listing Results: ", "re=^[0-9,]+ listings$")
LISTINGS_ANY = ("idprefix=Listing Results: ", "re=^[0-9,]+ listings?$")
TOUR_HINTS = ("EDIT SEARCH FILTERS", "MANAGE YOUR PROFILE", "TRANSFORM DATA INTO MARKET INSIGHTS",
              "EXPLORE SEARCH RESULTS BY LOCATION")
PRICE_MIN = "id=Asking Price Minimum Value Input"
PRICE_MAX = "id=Asking Price Maximum Value Input"
TAG_FIELD = "text=[Type to find or create a tag]"
# A drawn chart tile of the market report (neither a placeholder nor a failed one).
CHART_TILE_CLASSES = (r"classre=^MarketReport(TwoPiecePie|MultiplePiecePie|Pie|Bar|MultipleBar|StackedBar|TrendsBar"
                      r"|Line)ChartTableViewCell$|^MarketReportChartMedianTableViewCell$")


def digits(text):
    return re.sub(r"[^0-9]", "", text)


def walk_name(prefix):
    return f"{prefix} {random.randint(1000, 9999)}"


def note(w, text):
    print(f"walk: {w.device}: {text}", file=sys.stderr, flush=True)


def either(*attempts):
    """The first of the waits (callables) that goes through; the last one's failure when none does."""
    for attempt in attempts[:-1]:
        try:
            return attempt()
        except StepFailed:
            pass
    return attempts[-1]()


def answer_question(w, question, answer):
    """A question the app asks before it acts ("Delete this discussion?"): it stands, and `answer` is clicked."""
    w.wait_for(f"re=^{question}$")
    w.click(f"re=^{answer}$")
    w.wait_gone(f"re=^{question}$")


def outbox_size(w):
    """How many mails the stand-in has sent."""
    import json  # pylint: disable=import-outside-toplevel
    return len(json.loads(w.admin_get("/__admin/outbox")).get("mails", []))


def public_listing(w, listing_id):
    """The stand-in's whole record of a listing, as anyone may read it."""
    try:
        answer = json.loads(w.api_call(f"/api/v3/listings/{listing_id}"))
    except (OSError, ValueError) as error:
        raise StepFailed(f"the stand-in did not give listing {listing_id}: {error}") from None
    return answer.get("listing", answer)


def walk_session(w, email):
    """A session of the walk's own on the stand-in, beside the app's, for what another user does meanwhile:
    its token."""
    try:
        answer = json.loads(w.api_call("/accounts/sign_in", {"user": {"email": email, "password": w.password}}))
    except (OSError, ValueError) as error:
        raise StepFailed(f"the stand-in signed {email} in for the walk: {error}") from None
    token = answer.get("authentication_token") or (answer.get("user") or {}).get("authentication_token")
    if not isinstance(token, str) or not token:
        raise StepFailed(f"the stand-in's sign-in of {email} gave no token")
    return token


def focused(w):
    """The view holding the keyboard's focus in a fresh dump, or None."""
    w.dump_now()
    return next((v for v in w.views if v.has_flag("focused")), None)


def _within(inner, outer):
    return outer.x <= inner.x and outer.y <= inner.y and inner.right <= outer.right and inner.bottom <= outer.bottom


def focus_in(w, *queries):
    """Whether the focus is on a view the queries name, on a part of it (a field's editor), or on a view drawn
    as it (a menu's entry around its button); a row around a button of its own is not the button."""
    now = focused(w)
    return now is not None and any(
        _within(now, v) or (_within(v, now) and v.w * v.h * 5 >= now.w * now.h * 4) for v in w.matches(*queries))


def tab_to(w, *queries, most=40, back=False, inside=False):
    """Tab (Shift+Tab when `back`) until a view the queries name holds the keyboard's focus (with `inside`, a part
    of it or a view drawn as it: focus_in), as a keyboard's user tabs to it; each press once the screen is at
    rest. Fails with where the focus went."""
    def reached():
        return focus_in(w, *queries) if inside else w.shows(*queries, "flag=focused")

    key = "shift+Tab" if back else "Tab"
    passed = []
    for _ in range(most):
        if reached():
            return
        w.key(key)
        w.wait_at_rest()
        now = focused(w)
        passed.append(f"{now.cls}[{now.id}]" if now else "nothing")
    w.poll(reached, what=f"{most} presses of {'Shift+Tab' if back else 'Tab'} never reached [{' '.join(queries)}]; "
                         f"the focus went: {' | '.join(passed[-12:])}")


def stand_in_answer(w, path, what):
    """The stand-in's answer to a GET of `path` in a session of the walk's own for the demo agent, read as JSON;
    fails with `what` (what it did not give) when it does not answer."""
    token = walk_session(w, "agent@veltmoor.example")
    try:
        return json.loads(w.api_call(path, token=token))
    except (OSError, ValueError) as error:
        raise StepFailed(f"the stand-in did not give {what}: {error}") from None


def strings_under(value, key):
    """Every text that stands under `key` anywhere in a JSON answer, in order."""
    found = []

    def collect(item):
        if isinstance(item, dict):
            if isinstance(item.get(key), str):
                found.append(item[key])
            for inner in item.values():
                collect(inner)
        elif isinstance(item, list):
            for inner in item:
                collect(inner)
    collect(value)
    return found


def click_row_arrow(w, row):
    """Clicks the arrow at the right end of a picker's row (the rightmost small view on the row, or where it
    stands when the dump names none)."""
    right = w.window_x + w.window_w
    arrows = [v for v in w.views if row.y <= v.y + v.h / 2 <= row.bottom and v.w < 60 and v.right > right - 80]
    if arrows:
        w.click_view(arrows[-1])
    else:
        w.click_at(right - 40 + 15, row.y + row.h // 2)

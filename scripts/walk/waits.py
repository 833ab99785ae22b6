"""What a user waits for, timed in the real program: the release `veltmoor` on the stand-in's sample market
(20,000 listings), under a virtual display, driven with xdotool through the walk's own driver and steps, as
the demo agent. Each wait runs from the input that asks for it (when the display delivered it, as the app
saw it) to the first view dump that shows the screen with its data and standing: nothing on it slides,
fades or moves.

  python3 -B scripts/walk/waits.py [--rounds N] [--seed-size N] [phone|tablet]...

prints one line a wait and round, "wait DEVICE NAME MS", with "main DEVICE NAME MS", what the app's main
thread ran from the input to the screen standing (the view dumps' own work included), and "failed DEVICE
NAME REASON" for a wait it could not reach. bench_UserWaits (bench/UserWaits.cpp) runs it and reports each wait's median. With
VELTMOOR_WALK_TRACE set, each look at a screen that has its data but still moves names what moves and where it
stands.

The waits: the sign-in to the results list with its prices; a saved search chosen to its list; the
tablet's saved search to its report's charts; the charts tab (phone) to its charts; a chart added from the
catalogue under the ribbon to its tile; SHOW with new criteria to the new list; CONFIRM on the mail to one
listing's agents until the form has closed; the settings screen opened; a message the demo client sends
from a device of hers until the agent's open thread shows it; and scripts/run.sh, with its market seeded
already, to the first window drawn.
"""

import json
import os
import shutil
import subprocess
import sys
import time

import account
import results
import search_form
import signin
import steps as s
import tablet as t
from basics import StepFailed, checkout_for_the_display, err, new_work_dir, now_ms
from driver import Walk

FLAGS_IN_MOTION = ("sliding", "fading", "moving")


def stands(w):
    """Whether nothing on the last dump slides, fades or moves."""
    return not any(flag in v.flags for v in w.views for flag in FLAGS_IN_MOTION)


def stands_as_felt(w):
    """Whether the screen stands for its user: nothing slides, fades out or moves, and what still changes
    changes only its opacity (the dump's `opacity`: a modal coming in with its backdrop's fade, in its
    place, whole, taking input)."""
    return not any("sliding" in v.flags or "fading" in v.flags or ("moving" in v.flags and "opacity" not in v.flags)
                   for v in w.views)


def time_until(w, ready, what, timeout=30, standing=stands, also=None):
    """From the walk's last input to the first fresh dump on which ready() holds and the screen stands (ms).
    `standing` tells whether it stands; `also`, a dict, gets the time to the first dump on which the whole
    screen stands still as well (`stands`), under "still"."""
    deadline = time.monotonic() + timeout
    # What the app's main thread ran meanwhile, the dumps' own drawing up of the views included: beside a
    # wait that an animation of the design makes long, the work that is the app's.
    sched = w.main_thread_sched()
    while True:
        w.dump_now()
        if ready():
            if standing(w):
                w.wait_window = (w.delivered_ms(), w.dump_ms)
                after = w.main_thread_sched()
                w.wait_main_ms = (after[0] - sched[0]) // 1_000_000 if sched and after else None
                ms = max(0, w.dump_ms - w.delivered_ms())
                if also is not None:
                    also["still"] = ms if stands(w) else time_until_still(w, ready, what, deadline)
                return ms
            if w.trace:
                # Where each stands as well: two looks apart tell whether what is drawn still changes.
                moving = [f"{v.cls} {v.id} {v.text[:20]} {','.join(v.flags)} at {v.x},{v.y} {v.w}x{v.h}"
                          for v in w.views if any(flag in v.flags for flag in FLAGS_IN_MOTION)]
                err(f"waits: {w.dump_ms - w.delivered_ms()} ms, ready but in motion: " + "; ".join(moving[:6]))
        if time.monotonic() >= deadline:
            raise StepFailed(f"not within {timeout} s: {what}")
        time.sleep(0.01)


def time_until_still(w, ready, what, deadline):
    """From the walk's last input to the first fresh dump on which ready() holds and nothing moves at all."""
    while True:
        w.dump_now()
        if ready() and stands(w):
            return max(0, w.dump_ms - w.delivered_ms())
        if time.monotonic() >= deadline:
            raise StepFailed(f"not still within the time: {what}")
        time.sleep(0.01)


def shows(w, *queries):
    return bool(w.matches(*queries))


def results_with_prices(w):
    return shows(w, *s.LISTINGS_ANY) and shows(w, r"re=^\$[0-9]")


def tablet_results(w):
    return shows(w, "class=ListingTableViewCell") and shows(w, r"re=^\$[0-9]")


# ---- The waits -----------------------------------------------------------------------------------------

def wait_sign_in(w):
    # A fresh home: its first listing brings the share button's tip (see open_listing).
    w.listing_hint_due = w.device == "phone"
    signin.type_sign_in(w, "agent@veltmoor.example",
                   landing="id=LandingEmailSignIn" if w.device == "tablet" else "text=Sign in with e-mail")
    ready = tablet_results if w.device == "tablet" else results_with_prices
    ms = time_until(w, lambda: ready(w) and not shows(w, "id=SigninButton"), "the results list after the sign-in")
    with w.untimed():
        if w.device == "phone":
            w.dismiss_prompt("Would you like to receive notifications")
            results.step_welcome_tour(w)
        else:
            w.answer_prompts()
    return ms


SAVED = "Two bedrooms under three million"
OTHER = "Drawn around the park"


def choose_saved_search(w, name):
    """MY SAVED SEARCHES open, untimed; the click on the search's row is the input."""
    with w.untimed():
        if w.device == "tablet":
            t.to_home(w)
            w.tap_until("id=savedSearchBarContainer", "--", "text=MY SAVED SEARCHES")
            w.tap_until("text=MY SAVED SEARCHES", "--", "id=SavedSearchesTableViewController")
        else:
            results.back_out_to_results(w, 8)
            results.to_list_view(w)
            w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
            w.tap_until("id=My Saved Searches Button", "--", "id=SavedSearchesTableViewController")
    # The click is the wait's input (the walk's click waits for the row to stand first).
    w.click(f"text={name}")


def other_saved_search(w):
    """Another saved search of the demo agent's, so that choosing SAVED loads it anew."""
    with w.untimed():
        if w.device == "tablet":
            t.to_home(w)
            w.tap_until("id=savedSearchBarContainer", "--", "text=MY SAVED SEARCHES")
            w.tap_until("text=MY SAVED SEARCHES", "--", "id=SavedSearchesTableViewController")
            list_query = "text=MY SAVED SEARCHES"
        else:
            results.back_out_to_results(w, 8)
            results.to_list_view(w)
            w.tap_until("id=SavedSearchBar", "--", "id=My Saved Searches Button")
            w.tap_until("id=My Saved Searches Button", "--", "id=SavedSearchesTableViewController")
            list_query = "id=SavedSearchesTableViewController"
        w.click(f"text={OTHER}")
        search_form.discard_changes_if_asked(w, list_query)
        w.wait_gone(list_query)
        w.wait_at_rest()


def wait_saved_search(w):
    other_saved_search(w)
    choose_saved_search(w, SAVED)
    if w.device == "tablet":
        def ready():
            return shows(w, f"text={SAVED}") and tablet_results(w) and not shows(w, "text=MY SAVED SEARCHES")
    else:
        def ready():
            return (shows(w, f"text={SAVED}") and results_with_prices(w)
                    and not shows(w, "id=SavedSearchesTableViewController"))
    return time_until(w, ready, "the saved search's list")


def charts_drawn(w):
    """The report's tiles on the display, none of them waiting for its data."""
    return (len(w.matches(s.CHART_TILE_CLASSES)) >= 2 and not shows(w, "class=MarketReportChartPlaceholderTableViewCell")
            and not shows(w, "class=platform::ActivityIndicatorView"))


def wait_saved_search_charts(w):
    """The tablet's saved search chosen: its report's six charts under the map, the first two on the display."""
    other_saved_search(w)
    choose_saved_search(w, SAVED)
    return time_until(w, lambda: shows(w, f"text={SAVED}") and charts_drawn(w), "the saved search's charts")


def wait_charts_tab(w):
    """The phone's charts tab on the demo search: its report's charts."""
    with w.untimed():
        other_saved_search(w)
        choose_saved_search(w, SAVED)
        w.wait_for(f"text={SAVED}")
        w.wait_at_rest()
        tab = w.wait_for("id=analyticsButton")
    w.click_view(tab)
    return time_until(w, lambda: shows(w, "id=chartGrid") and charts_drawn(w), "the charts tab's charts")


def chart_titles(w):
    """The titles of the report's tiles on the display."""
    return {v.id for v in w.views if v.id.endswith(": HEADER TITLE LABEL")}


def take_one_chart_off(w):
    """The reorder screen (a tile held down) and one tile's X: the report holds five charts."""
    tile = w.wait_still(s.CHART_TILE_CLASSES)
    cx, cy = tile.center()
    w.xdotool("mousemove", cx, cy, "mousedown", 1)
    w.wait_for("id=MarketReportChartReorderViewController", timeout=10)
    w.xdotool("mouseup", 1)
    w.wait_at_rest()
    before = len(w.matches("id=removeChart"))
    w.click_view(min(w.matches("id=removeChart"), key=lambda view: (view.y, view.x)))
    w.until(lambda: (w.dump_now(), len(w.matches("id=removeChart")))[1], lambda n: n == before - 1,
            lambda n: f"one click on a tile's X left {n} tiles of {before}")
    w.click("id=reorderDone")
    w.wait_gone("id=MarketReportChartReorderViewController")
    w.wait_at_rest()


def wait_add_chart(w):
    """On the report of the demo search (charts on the display): one taken off, then the add button, the first
    data set, and in the catalogue under the ribbon the first chart not on the report yet; timed from that
    chart's click to its new tile drawn with its data."""
    with w.untimed():
        take_one_chart_off(w)
        w.click("id=addChart")
        w.click("text=REBNY LISTINGS")
        w.wait_for("id=kindRibbon")
        w.wait_for("idprefix=Table View Cell: ")
        # The data-set buttons leave as the catalogue comes in, each fading out and then springing away: their
        # holder stands over the catalogue and takes its clicks until the last of them has faded (0.6 s), when
        # it is hidden. The fading buttons show nothing that moves (a view fading out is left out of the
        # account from the fade's start), so the screen looked at rest while the click went to the holder.
        w.wait_gone("id=dataSetButtons")
        w.wait_at_rest()
        # A chart on the report already (the one an earlier round added) is greyed and takes no tap.
        cells = sorted(w.matches("idprefix=Table View Cell: ", "noflag=disabled"), key=lambda v: v.y)
        if not cells:
            raise StepFailed("the chart catalogue shows no chart that is not on the report already")
    before = chart_titles(w)
    w.click_view(cells[0])

    def ready():
        return not shows(w, "id=chartCatalogue") and charts_drawn(w) and chart_titles(w) - before
    return time_until(w, ready, "the chart added to the report")


def wait_show(w):
    """The current search's form with its maximum price emptied (or its 3+ chosen), then SHOW: the new list."""
    with w.untimed():
        if w.device == "tablet":
            t.to_home(w)
        else:
            results.back_out_to_results(w, 8)
            results.to_list_view(w)
        w.wait_at_rest()
        count = " ".join(v.text for v in w.matches(*s.LISTINGS_ANY))
        search_form.form_open(w)
        w.wait_at_rest()
        search_form.widen_search(w)
        show = w.wait_for("id=Apply search")
    w.click_view(show)
    if w.device == "tablet":
        def ready():
            return not shows(w, "id=Apply search") and tablet_results(w)
    else:
        def ready():
            return (not shows(w, "id=Apply search") and results_with_prices(w)
                    and " ".join(v.text for v in w.matches(*s.LISTINGS_ANY)) != count)
    return time_until(w, ready, "the new search's list after SHOW")


def open_listing(w, nth):
    """The results' listing `nth` from the top (0 the first)."""
    with w.untimed():
        if w.device == "tablet":
            t.to_home(w)
            w.wait_at_rest()
            cells = sorted((v for v in w.matches("class=ListingTableViewCell") if v.x >= w.window_x), key=lambda v: v.y)
            if nth >= len(cells):
                raise StepFailed(f"the list shows fewer than {nth + 1} listings")
            w.click_view(cells[nth])
            w.wait_for("id=inspectionContainer")
        else:
            results.back_out_to_results(w, 8)
            results.to_list_view(w)
            w.wait_at_rest()
            # A row's address, whole between the bars.
            top, bottom = w.window_y + 150, w.window_y + w.window_h - 120
            cells = sorted((v for v in w.matches("idprefix=ADDRESS: ") if top <= v.y <= bottom), key=lambda v: v.y)
            if nth >= len(cells):
                raise StepFailed(f"the list shows fewer than {nth + 1} listings whole")
            w.click_view(cells[nth])
            w.wait_for("id=NavigationBar.back")
        results.wait_listing_price(w)
        # The phone's first listing of a home brings its share button's tip by itself once the buttons have
        # bounced in; it dims the screen and takes the clicks of the scroll to the agents and of the way back,
        # so it is tapped away first, as the walk does.
        if w.device == "phone" and getattr(w, "listing_hint_due", False):
            results.step_listing_hint(w)
            w.listing_hint_due = False
        w.wait_at_rest()


def wait_confirm(w):
    """A listing's agents' mail: its form, Send, then CONFIRM; timed until the form has closed on the listing."""
    agents = "re=^(seller|landlord)'s agents?$"
    with w.untimed():
        # The first of the results whose page names its agents.
        for nth in range(4):
            open_listing(w, nth)
            try:
                if w.device == "tablet":
                    pane = w.wait_for("id=inspectionContainer")
                    row = w.scroll_to(pane.x + pane.w // 2, pane.y + pane.h // 2, pane.y + 60, pane.bottom - 40,
                                      agents)
                else:
                    row = w.scroll_window_to(100, 120, agents)
                break
            except StepFailed:
                if nth == 3:
                    raise
        # Clicked once it stands (the scroll may still coast).
        w.until_still(row, (agents,))
        w.click(agents)
        send = "id=sendBarButton" if w.device == "tablet" else "id=sendMessageButton"
        w.wait_for("re=^contact listing agents?$")
        w.tap_until(send, "--", "text=MESSAGE WILL BE SENT TO THE FOLLOWING AGENTS:")
        w.wait_at_rest()
        confirm = w.wait_for("text=CONFIRM")
    w.click_view(confirm)
    times = {}
    if w.device == "phone":
        # The phone's answer, an alert, stands over the form until the form closes two seconds later.
        times["confirm-mail-answer"] = time_until(w, lambda: shows(w, "text=MESSAGE SUCCESSFULLY SENT"),
                                                  "the mail's answer after CONFIRM")
    form = "id=SendMessageViewController" if w.device == "tablet" else "id=sendMessageButton"
    times["confirm-mail"] = time_until(w, lambda: not shows(w, form) and not shows(w, "text=MESSAGE SUCCESSFULLY SENT")
                                       and not shows(w, "text=MESSAGE WILL BE SENT TO THE FOLLOWING AGENTS:"),
                                       "the mail form closed after CONFIRM")
    return times


def wait_settings(w):
    """The account panel's name row: the settings screen with the user's name and address, taking input.
    It stands when it stands for its user (`stands_as_felt`): the tablet's form comes in with the modal
    backdrop's fade (0.3 s by design), in its place, whole and taking input from the fade's first frame;
    "settings-opaque" is the time until that fade has ended as well."""
    with w.untimed():
        if w.device == "tablet":
            t.to_home(w)
            w.tap_until("id=iPadNavigationBarUser", "--", "id=accountWrapperView")
        else:
            results.back_out_to_results(w, 8)
            w.tap_until("id=Account Bar Button", "--", "id=accountWrapperView")
        w.wait_at_rest()
        name = w.wait_for("id=accountName")
    w.click_view(name)
    still = {}
    ms = time_until(w, lambda: shows(w, "id=settingsName", "re=.", "noflag=disabled")
                    and shows(w, "id=settingsEmail", "re=@", "noflag=disabled") and shows(w, "id=settingsSave"),
                    "the settings screen", standing=stands_as_felt, also=still)
    with w.untimed():
        w.click("id=settingsBack")
        w.wait_gone("id=settingsName")
        w.wait_at_rest()
        if w.shows("id=accountWrapperView"):
            account.close_panel(w)
    return {"settings": ms, "settings-opaque": still["still"]}


def thread_shows(w, text):
    """Whether a bubble of the open thread reads `text` (the last dump): the tablet's list beside it shows the
    row's last message too."""
    cells = [v for v in w.views if v.cls.endswith("ChatBubbleTableViewCell")]
    return any(label.inside(*cell.frame) for label in w.matches(f"text={text}") for cell in cells)


def wait_pushed_message(w):
    """A message the demo client sends from a device of hers (the stand-in's API, as her phone sends it) until
    the agent's open thread shows it, with no input of the agent's: the push service's stream, its payload
    and the thread's reload. Timed from the send; the thread is the client's newest discussion with the
    agent, brought to the top of the agent's DISCUSSIONS by a message of hers first."""
    with w.untimed():
        token = s.walk_session(w, "client@veltmoor.example")
        try:
            listed = json.loads(w.api_call("/api/notifications.json?sort_by=updated_at", token=token))
            discussion = next(d for d in listed.get("notifications", [])
                              if d.get("broker_email") == "agent@veltmoor.example")["id"]
            first = s.walk_name("Wait thread")
            w.api_call("/api/comments", {"body": first, "commentable_id": discussion,
                                         "commentable_type": "Notification"}, token=token)
        except (OSError, ValueError, StopIteration, KeyError) as error:
            raise StepFailed(f"the demo client's discussion with the agent: {error}") from None
        if w.device == "tablet":
            t.panel_row(w, "discussionsActionView")
        else:
            results.back_out_to_results(w, 8)
            w.tap_until("id=Account Bar Button", "--", "id=discussionsActionView")
            w.tap_until("id=discussionsActionView", "--", "id=messagesTitle", "text=DISCUSSIONS")
        w.tap_until("id=messagePreview", f"text={first}", "--", "id=chatTable")
        w.wait_for("id=messageInput")
        w.wait_at_rest()
    message = s.walk_name("Wait push")
    began = now_ms()
    try:
        w.api_call("/api/comments", {"body": message, "commentable_id": discussion,
                                     "commentable_type": "Notification"}, token=token)
    except OSError as error:
        raise StepFailed(f"the stand-in took no message from the client: {error}") from None
    deadline = time.monotonic() + 30
    sched = w.main_thread_sched()
    while True:
        w.dump_now()
        if thread_shows(w, message) and stands(w):
            ms = max(0, w.dump_ms - began)
            after = w.main_thread_sched()
            w.wait_main_ms = (after[0] - sched[0]) // 1_000_000 if sched and after else None
            w.wait_window = (began, w.dump_ms)
            break
        if time.monotonic() >= deadline:
            raise StepFailed("the agent's open thread never showed the client's message")
        time.sleep(0.01)
    with w.untimed():
        if w.device == "tablet":
            t.to_home(w)
        else:
            w.tap_until("id=NavigationBar.back", "--", "id=messagesTitle", "text=DISCUSSIONS")
            w.click("id=closeMessages")
            w.wait_gone("id=messagesTitle")
            if w.shows("id=accountWrapperView"):
                account.close_panel(w)
    return ms


def measure_run_sh(w, device, market_dir, port):
    """scripts/run.sh from its start to the first window drawn (the app's --exit-after-first-frame), the market
    seeded by an earlier run: what a user of the run command waits for each time."""
    env = dict(os.environ, XDG_DATA_HOME=market_dir, VELTMOOR_PORT=str(port), VELTMOOR_RUN_TRACE="1",
               XDG_CONFIG_HOME=os.path.join(market_dir, "config"), XDG_CACHE_HOME=os.path.join(market_dir, "cache"))
    began = time.monotonic()
    out = subprocess.run(["bash", "scripts/run.sh", "--device", device, "--exit-after-first-frame"], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, check=False, timeout=600)
    ms = int((time.monotonic() - began) * 1000)
    if "first-frame-ms" not in out.stdout:
        raise StepFailed("scripts/run.sh drew no window: " + out.stdout[-400:])
    # Its stages, as its trace tells them: where the wait went.
    os.makedirs(w.walk_dir, exist_ok=True)
    with open(os.path.join(w.walk_dir, f"run-sh-{device}.txt"), "a", encoding="utf-8") as file:
        file.write(f"--- {ms} ms\n" + "".join(line + "\n" for line in out.stdout.splitlines()
                                                if line.startswith(("run.sh: ", "first-frame-ms"))))
    return ms


def free_port():
    import socket  # pylint: disable=import-outside-toplevel
    with socket.socket() as sock:
        sock.bind(("127.0.0.1", 0))
        return sock.getsockname()[1]


WAITS_ALL = (
    ("saved-search", wait_saved_search),
    ("show", wait_show),
    ("confirm-mail", wait_confirm),
    ("settings", wait_settings),
    ("pushed-message", wait_pushed_message),
)


WAITS = tuple(wait for wait in WAITS_ALL
              if not os.environ.get("VELTMOOR_WAITS_ONLY") or wait[0] in os.environ["VELTMOOR_WAITS_ONLY"].split(","))


def report(device, name, ms):
    print(f"wait {device} {name} {ms}", flush=True)


def keep_requests(w, name):
    """The requests the app started or had answered during the last wait, with their times from its input
    (the app's trace, VELTMOOR_REQUEST_TRACE), appended to requests-<name>.txt beside the screenshots."""
    window = getattr(w, "wait_window", None)
    trace = os.path.join(w.work, "requests.txt")
    if not window or not os.path.exists(trace):
        return
    began, ended = window
    lines = []
    with open(trace, encoding="utf-8", errors="replace") as file:
        for line in file:
            fields = line.split()
            if len(fields) == 4 and began - 50 <= int(fields[1]) <= ended:
                lines.append(f"{int(fields[1]) - began:6d} ms {fields[0]:<5} {fields[2]:<6} {fields[3]}")
    with open(os.path.join(w.walk_dir, f"requests-{name}.txt"), "a", encoding="utf-8") as file:
        file.write(f"--- {ended - began} ms\n" + "\n".join(lines) + "\n")


def attempt(w, device, name, wait):
    try:
        w.wait_window = None
        with w.untimed():
            w.dump_now()
            w.answer_prompts()
        w.wait_main_ms = None
        times = wait(w)
        keep_requests(w, name)
        for what, ms in (times.items() if isinstance(times, dict) else ((name, times),)):
            report(device, what, ms)
        # What the main thread ran during the wait (the settings' until they stand for their user); the
        # mail's, which gives two times, has none.
        if (not isinstance(times, dict) or name == "settings") and w.wait_main_ms is not None:
            print(f"main {device} {name} {w.wait_main_ms}", flush=True)
        return True
    except StepFailed as failure:
        print(f"failed {device} {name} {failure.reason}", flush=True)
        w.screenshot(os.path.join(w.walk_dir, f"failed-{name}.png"))
        if os.path.exists(w.dump):
            shutil.copy(w.dump, os.path.join(w.walk_dir, f"failed-{name}.txt"))
        # The presses the app received, each with the view under it: a click that did nothing says what took it.
        if os.path.exists(w.dump + ".presses"):
            shutil.copy(w.dump + ".presses", os.path.join(w.walk_dir, f"failed-{name}-presses.txt"))
        # The next wait starts from a fresh start, signed in, in a home of its own: one a failure of an earlier
        # round used remembers the user signed in there, and shows no sign-in screen to time.
        w.restarts = getattr(w, "restarts", 0) + 1
        try:
            w.restart_app(device, f"home-after-{name}-{w.restarts}")
            with w.untimed():
                wait_sign_in(w)
        except StepFailed as again:
            print(f"failed {device} restart {again.reason}", flush=True)
        return False


def measure_device(w, device, rounds, seed_size):
    w.device = device
    w.walk_dir = os.path.join(w.walk_root, "waits", device)
    shutil.rmtree(w.walk_dir, ignore_errors=True)
    os.makedirs(w.walk_dir)
    w.work = new_work_dir()
    w.dump = os.path.join(w.work, "views.txt")
    os.environ["VELTMOOR_REQUEST_TRACE"] = os.path.join(w.work, "requests.txt")
    w.reset_input()
    try:
        w.start_display("1280x1000" if device == "phone" else "1400x1100")
        w.start_session_bus()
        w.seed_size = seed_size
        # The sample market takes a minute or more to seed on a busy machine.
        w.server_start_s = 600
        w.start_server()
        for round_number in range(rounds):
            if round_number == 0:
                w.start_app(device, f"home-{round_number}")
                w.window_geometry()
            else:
                w.restart_app(device, f"home-{round_number}")
            if not attempt(w, device, "sign-in", wait_sign_in):
                continue
            for name, wait in WAITS:
                attempt(w, device, name, wait)
            if device == "tablet":
                attempt(w, device, "saved-search-charts", wait_saved_search_charts)
            else:
                attempt(w, device, "charts-tab", wait_charts_tab)
            attempt(w, device, "add-chart", wait_add_chart)
    finally:
        w.end_and_keep_logs()
        os.environ.pop("VELTMOOR_REQUEST_TRACE", None)


def measure_run_command(w, devices, rounds):
    """scripts/run.sh on a display of its own, its market seeded by a first, untimed run."""
    market = new_work_dir()
    w.work = market
    w.walk_dir = os.path.join(w.walk_root, "waits")
    try:
        w.start_display("1400x1100")
        port = free_port()
        for device in devices:
            try:
                measure_run_sh(w, device, market, port)
                for _ in range(rounds):
                    report(device, "run-sh", measure_run_sh(w, device, market, port))
            except (StepFailed, subprocess.TimeoutExpired) as failure:
                print(f"failed {device} run-sh {getattr(failure, 'reason', failure)}", flush=True)
    finally:
        w.cleanup()
        shutil.rmtree(market, ignore_errors=True)
        w.work = None


def main(argv):
    root_dir = checkout_for_the_display(__file__)
    rounds, seed_size, devices, only = 3, 20000, [], None
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg == "--rounds":
            rounds = int(args.pop(0))
        elif arg == "--seed-size":
            seed_size = int(args.pop(0))
        elif arg == "--only":
            only = args.pop(0)
        elif arg in ("phone", "tablet"):
            devices.append(arg)
        elif arg in ("-h", "--help"):
            print(__doc__.strip())
            return 0
        else:
            err("usage: waits.py [--rounds N] [--seed-size N] [--only app|run-sh] [phone|tablet]...")
            return 2
    devices = devices or ["phone", "tablet"]
    preset = os.environ.get("VELTMOOR_PRESET") or "release"
    w = Walk(root_dir, preset, "report", devices)
    os.makedirs(w.walk_root, exist_ok=True)
    if only != "run-sh":
        for device in devices:
            measure_device(w, device, rounds, seed_size)
    if only != "app":
        measure_run_command(w, devices, rounds)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

"""The main tasks by keys alone, on either device, after the sign-in from the landing by keys (keys.py),
the pointer parked outside the window and never used: the questions that come with the first list answered by
Escape, a search shown (a Min price typed into the search form, SHOW), saved under a typed name, a tag created
on a listing from its row, tagged items shared from the share form (its recipient chosen from the suggestions),
and a reply of two lines (Shift+Return between them) sent by Return in a
discussion; each checked on the screen and on the stand-in."""

import re

import steps
from basics import StepFailed
from steps import LISTINGS, PRICE_MIN

NOTIFICATIONS = "prefix=Would you like to receive notifications"
NEARBY = "prefix=Want to see nearby homes"
WELCOME_HINT = "prefix=EDIT SEARCH FILTERS"
OPEN_HOUSES_START = "id=Open Houses Minimum Value Input"


def tab_to(w, *queries, **options):
    """Tab until the focus is on a view the queries name, on a part of it or on a view drawn as it."""
    steps.tab_to(w, *queries, inside=True, **options)


def press(w, key, *queries):
    """`key` once the screen is at rest (a press while a screen slides in is dropped), then the view the queries
    name shown."""
    w.wait_at_rest()
    w.key(key)
    if queries:
        w.wait_for(*queries)


def park_pointer(w):
    """The pointer put in the display's corner, outside the app's window, where it stays: nothing the walk does
    from here is a click."""
    width, height = w.display_size
    w.xdotool("mousemove", width - 2, height - 2)


def answer_by_escape(w, query, timeout):
    """The question (or hint) the query names, when it comes within `timeout` seconds, answered by Escape."""
    if w.poll(lambda: w.matches(query), timeout=timeout):
        w.wait_at_rest()
        w.key("Escape")
        w.wait_gone(query)


def step_keys_home(w):
    """The signed-in shell's first list; the notifications question and, on the phone, the welcome tour that
    come with it answered by Escape, and on the tablet the map's location question."""
    park_pointer(w)
    found = w.wait_for(*LISTINGS)
    answer_by_escape(w, NOTIFICATIONS, 10)
    if w.device == "phone":
        answer_by_escape(w, WELCOME_HINT, 5)
    else:
        answer_by_escape(w, NEARBY, 10)
    found = w.wait_for(*LISTINGS)
    w.listing_count = int(steps.digits(found.text) or 0)


def step_keys_search_shown(w):
    """The saved-search bar (Tab, Return) drops its menu; EDIT SEARCH (Tab, Return) opens the form; Tab goes down
    the whole form, past the rows its list has not made yet, to the open houses' first date and on to SHOW, then
    round to the top of the form and its Min price; a Min price typed into its field, Shift+Tab back to SHOW and
    Return: the list shows fewer listings, the search unsaved."""
    tab_to(w, "id=SavedSearchBar")
    press(w, "Return", "id=Edit Search Button")
    tab_to(w, "id=Edit Search Button")
    press(w, "Return", "id=Apply search")
    tab_to(w, OPEN_HOUSES_START, most=150)
    tab_to(w, "id=Apply search", most=150)
    tab_to(w, PRICE_MIN)
    w.type_text("1500000")
    w.wait_for(PRICE_MIN, r"re=^\$?1,?500,?000$")
    tab_to(w, "id=Apply search", back=True)
    press(w, "Return")
    w.wait_gone("id=Apply search")
    w.wait_for("text=Unsaved")
    count = int(steps.digits(w.wait_for(*LISTINGS).text) or 0)
    if count >= w.listing_count:
        raise StepFailed(f"the search shows {count} listings, as many as before ({w.listing_count})")
    w.listing_count = count


def saved_names(w):
    """The names of the demo agent's saved searches on the stand-in, read through a session of the walk's own."""
    return steps.strings_under(steps.stand_in_answer(w, "/api/favorites/searches", "the saved searches"), "name")


def step_keys_search_saved(w):
    """The bar's save (Tab, Return) asks for a name; the name typed into its field and Return: the bar names
    the search, and the stand-in holds a saved search of that name."""
    name = steps.walk_name("Keys alone search")
    tab_to(w, "id=saveSearchButton" if w.device == "phone" else "id=iPadNavigationBarSave")
    press(w, "Return", "id=TextInputSave")
    tab_to(w, "class=platform::TextField")
    w.type_text(name)
    w.wait_for("class=platform::TextField", f"text={name}")
    press(w, "Return")
    w.wait_gone("id=TextInputSave")
    w.wait_for(f"text={name}")
    if not w.poll(lambda: name in saved_names(w), timeout=10):
        raise StepFailed(f'the stand-in holds no saved search named "{name}"')


def tags_on_listing(w, listing):
    answer = steps.stand_in_answer(w, f"/api/v2/tags/tags_for_id?taggable_id={listing}&type=Listing",
                                   f"listing {listing}'s tags")
    return [tag.get("name") for tag in answer if isinstance(tag, dict)]


def step_keys_tag_applied(w):
    """A listing row's tag button (Tab, Return) opens ADD TAG; a new tag's name typed into its field and Return
    create it on the listing: its bubble shows, and the stand-in holds the listing tagged so. Escape goes back."""
    name = steps.walk_name("Keys alone tag")
    tab_to(w, "idprefix=TAG BUTTON ")
    listing = steps.focused(w).id[len("TAG BUTTON "):]
    press(w, "Return", "id=Tag Cell: Search Text Field")
    tab_to(w, "id=Tag Cell: Search Text Field")
    w.type_text(name)
    w.wait_for("id=Tag Cell: Search Text Field", f"text={name}")
    press(w, "Return", f"id=Remove Button: {name}")
    if not w.poll(lambda: name in tags_on_listing(w, listing), timeout=10):
        raise StepFailed(f'the stand-in holds no tag "{name}" on listing {listing}')
    press(w, "Escape")
    w.wait_gone("id=Tag Cell: Search Text Field")


def comments_in(w, discussion):
    answer = steps.stand_in_answer(w, f"/api/comments?commentable_type=Notification&commentable_id={discussion}",
                                   f"discussion {discussion}'s messages")
    return steps.strings_under(answer, "body")


def step_keys_reply_stored(w):
    """The account panel (Tab, Return), DISCUSSIONS (Tab, Return), a discussion's row (Tab, Return); in its
    thread two lines typed with Shift+Return between them and Return: the input is empty again and the stand-in
    holds the reply whole, both lines."""
    tab_to(w, "id=Account Bar Button" if w.device == "phone" else "id=iPadNavigationBarUser")
    press(w, "Return", "id=discussionsActionView")
    tab_to(w, "id=discussionsActionView")
    press(w, "Return", "id=messagesTitle")
    w.wait_for("idprefix=discussion: ")
    tab_to(w, "idprefix=discussion: ")
    discussion = steps.focused(w).id[len("discussion: "):]
    press(w, "Return", "id=messageInput")
    tab_to(w, "id=messageInput")
    first, second = "Perhaps 3 percent.", "I will ask the landlord."
    w.type_text(first)
    w.key("shift+Return")
    w.type_text(second)
    w.key("Return")
    whole = f"{first}\n{second}"
    if not w.poll(lambda: whole in comments_in(w, discussion), timeout=10):
        raise StepFailed(f"the stand-in does not hold the reply whole in discussion {discussion}: "
                         f"{comments_in(w, discussion)[-3:]}")
    w.wait_for("id=messageInput")
    # An empty input's text reads as its placeholder in brackets ("[]" with none).
    if not w.poll(lambda: re.fullmatch(r"\[[^\]]*\]|", (w.last("id=messageInput").text or "").strip()), timeout=5):
        raise StepFailed(f'the reply stayed in the input: "{w.last("id=messageInput").text}"')


def step_keys_share_sent(w):
    """The account panel (Tab, Return), MY TAGS (Tab, Return), a tag's row chosen by Space and APPLY by Return,
    SHARE over the tagged items and the dialog's emphasised SHARE TAGGED ITEMS by Return; in the share form a
    recipient typed in part, its suggestion chosen by Tab and Return, a title and a message typed, each reached
    by Tab, and SEND by Tab and Return: the stand-in's outbox holds one more mail."""
    tab_to(w, "id=Account Bar Button" if w.device == "phone" else "id=iPadNavigationBarUser")
    press(w, "Return", "id=tagsActionView")
    tab_to(w, "id=tagsActionView")
    press(w, "Return", "text=MY TAGS")
    w.wait_for("idprefix=label: ")
    steps.tab_to(w, "class=TagTableViewCell", "flag=focused")
    press(w, "space", "idprefix=image: tag selected ")
    tab_to(w, "text=APPLY")
    press(w, "Return", "id=Share Tagged Items Button")
    steps.tab_to(w, "id=Share Tagged Items Button", "flag=focused")
    press(w, "Return", "text=SHARE TAGGED ITEMS")
    press(w, "Return", "id=Recipient Email Field")
    tab_to(w, "id=Recipient Email Field")
    w.type_text("jordan")
    w.wait_for("re=jordan.lee@example.com")
    steps.tab_to(w, "class=ContactTableViewCell", "flag=focused", most=4)
    before = w.admin_get("/__admin/outbox").count('"kind"')
    press(w, "Return")
    w.wait_for("id=Recipient Email Field", "re=jordan.lee@example.com")
    tab_to(w, "id=Title Field", most=4)
    w.type_text("Homes for Jordan")
    tab_to(w, "id=Message Box", most=4)
    w.type_text("These are worth a look.")
    steps.tab_to(w, "id=Send Button", "flag=focused", most=8)
    press(w, "Return")
    if not w.poll(lambda: w.admin_get("/__admin/outbox").count('"kind"') > before, timeout=15):
        raise StepFailed("SEND by Return put no mail in the stand-in's outbox")
    # The notice that it went answered by Escape, then Escape back out of the form and the tags to the home (the
    # tablet's shell goes on showing MY TAGS and the tagged items, its account button at hand).
    answer_by_escape(w, "re=(?i)^the mail went", 10)
    shown = ("id=Recipient Email Field",) + (("text=MY TAGS", "text=TAGGED ITEMS") if w.device == "phone" else ())
    for _ in range(4):
        if not any(w.matches(query) for query in shown):
            return
        press(w, "Escape")
        w.wait_at_rest()
    raise StepFailed("Escape did not bring the home back from the tags")


SORT_BUTTON = "idprefix=Sort Button: "
SORT_MENU = "text=Sort listings by"


def step_keys_sort_menu(w):
    """The results' sort menu by keys: Tab to its button, Return opens it with the focus on the row of the sort in
    force, Down moves it to the next row, Escape closes the menu with the focus back on the button."""
    tab_to(w, SORT_BUTTON, most=80)
    press(w, "Return", SORT_MENU)

    def on_row(label_query):
        now = steps.focused(w)
        return now is not None and any(steps._within(label, now) for label in w.matches(label_query))

    w.poll(lambda: on_row("idprefix=cell: selected "),
           what="the sort menu opened with the focus elsewhere than on the sort in force")
    press(w, "Down")
    w.poll(lambda: on_row("idprefix=cell: deselected "), what="Down did not move the focus to the next sort")
    press(w, "Escape")
    w.wait_gone(SORT_MENU)
    w.poll(lambda: steps.focus_in(w, SORT_BUTTON), what="the sort menu closed with the focus elsewhere than on its button")

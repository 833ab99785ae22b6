"""Steps of what stays under the pointer and what the floating buttons leave clear, on either device: the desktop's
keyboard types, so nothing comes up for text and no bar, link or button moves as a text input takes the focus (a
click aimed at where it was drawn is its own): SIGN IN's "Forgot your password?", a discussion's SEND, the several
listings' SEND; the charts' round buttons cover no chart, nor a piece list's share button a row, and the "+"'s data sets
stand on plain white."""

import os

import agent_mail
import map_cards_and_lists
import results
import waits
from basics import StepFailed
from forms import on_the_display
from steps import outbox_size, walk_name


def stands_where_it_was(w, query, before, when):
    """The view matching `query` is drawn where `before` (a view of an earlier look) was: the same frame (a point
    of slack), whole in the app's window."""
    now = w.wait_still(query)
    if any(abs(a - b) > 1 for a, b in zip(now.frame, before.frame)) or not on_the_display(w, now):
        raise StepFailed(f"{query} moved from {' '.join(map(str, before.frame))} to "
                         f"{' '.join(map(str, now.frame))} {when}")
    return now


def focus_in(w, query):
    """After a click into the field matching `query`: its line edit has the focus."""
    field = w.wait_for(query)
    w.wait_until(f"{query} has the focus", lambda: any(
        field.x <= v.x and v.bottom <= field.bottom + 1 and v.y >= field.y - 1
        for v in w.matches("class=QLineEdit", "flag=focused")))


def step_sign_in_link_stays(w):
    """[phone] [tablet] SIGN IN from the landing: "Forgot your password?" stays where it is drawn as E-mail takes
    the focus, then the password, then none (a click beside the form); Back to the landing for the sign-in."""
    w.tap_until("text=Sign in with e-mail", "--", "id=SigninEmail")
    link = w.wait_still("id=SigninForgotPassword")
    w.click("id=SigninEmail")
    focus_in(w, "id=SigninEmail")
    stands_where_it_was(w, "id=SigninForgotPassword", link, "as E-mail took the focus")
    w.click("id=SigninPassword")
    focus_in(w, "id=SigninPassword")
    stands_where_it_was(w, "id=SigninForgotPassword", link, "as the password took the focus")
    form = w.wait_for("id=SigninEmail")
    # Between the header and the form: the background, whose tap ends the editing.
    w.click_at(form.x + form.w // 2, form.y - 40)
    w.wait_gone("class=QLineEdit", "flag=focused")
    stands_where_it_was(w, "id=SigninForgotPassword", link, "with no field focused")
    w.click("id=SigninBack")
    w.wait_gone("id=SigninEmail")


def step_discuss_send_where_it_stood(w):
    """[phone] The new discussion's input bar stays where it stood as the message takes the focus; the message is
    typed and a click where SEND was drawn before the focus came sends it: it shows in the thread."""
    w.discussion_text = walk_name("Walk message")
    bar_input = w.wait_still("id=messageInput")
    send = w.wait_still("id=sendButton")
    w.click("id=messageInput")
    w.wait_for("class=QPlainTextEdit", "flag=focused")
    stands_where_it_was(w, "id=messageInput", bar_input, "as the message took the focus")
    stands_where_it_was(w, "id=sendButton", send, "as the message took the focus")
    w.type_text(w.discussion_text)
    w.wait_for(f"text={w.discussion_text}")
    w.click_at(send.x + send.w // 2, send.y + send.h // 2)
    w.wait_for("class=RightChatBubbleTableViewCell")
    w.wait_for(f"text={w.discussion_text}")


def step_several_agents_send_stays(w):
    """[phone] The several-listings form's message typed at length (lines beyond its box): the box keeps its
    height and SEND stays whole where it was drawn while the message edits; a click there sends to the listings'
    agents and the form goes back to the list."""
    results.to_list_view(w)
    agent_mail.select_listings(w, 2, w.window_y + 130, w.window_y + w.window_h - 100)
    agent_mail.contact_selected_listings_agents(w)
    send = w.wait_still("id=contactAgentsSendButton")
    box = w.wait_still("id=messageInput")
    w.click_in(("id=messageInput",), lambda view: (view.x + view.w // 2, view.y + view.h // 2))
    w.wait_for("class=QPlainTextEdit", "flag=focused")
    w.key("ctrl+End")
    w.type_text(" And a few more words on each of the two homes, their light, their rooms and their streets,"
                " to run past the lines the box shows.")
    w.wait_for("re=their streets")
    stands_where_it_was(w, "id=messageInput", box, "while the message was typed")
    send = stands_where_it_was(w, "id=contactAgentsSendButton", send, "while the message was typed")
    mails = outbox_size(w)
    w.click_at(send.x + send.w // 2, send.y + send.h // 2)
    # The phone's form slides back to the list as the word that the mails went comes.
    w.wait_gone("id=contactAgentsSentence")
    map_cards_and_lists.mails_went_said(w)
    if outbox_size(w) <= mails:
        raise StepFailed("the click where SEND stood sent nothing")
    agent_mail.outbox_holds(w, "contact_brokers_with_listings", "the listings' agents")
    w.wait_for("text=Selected")
    w.click("id=Deselect all button")
    w.wait_for("idprefix=Listing Results: ")


def step_round_buttons_clear_of_charts(w):
    """[phone] [tablet] The charts tab (the tablet's pane) of the search's report: the PDF button and the "+" cover no chart tile, the
    grid's tiles ending above the buttons' row (the first bar's value stood under the PDF button)."""
    w.wait_for("id=reportPDF", untimed=True)
    grid = w.wait_still("id=chartGrid")
    w.wait_for("classre=^MarketReport.*ChartTableViewCell$", untimed=True)
    for button_id in ("reportPDF", "addChart"):
        button = w.last(f"id={button_id}")
        if button is None:
            continue
        if button.y < grid.bottom and button.x < grid.right and button.right > grid.x:
            raise StepFailed(f"{button_id} ({' '.join(map(str, button.frame))}) stands over the chart grid "
                             f"({' '.join(map(str, grid.frame))})")


def rows_clear_of_share_button(w):
    """The piece's list on show: the list (`detailListTable`) ends above the floating share button, and the
    band of the button's height left of it draws no row (the display's pixels there are white)."""
    button = w.wait_still("id=detailListShare")
    table = w.wait_for("id=detailListTable")
    if table.bottom > button.y:
        raise StepFailed(f"the list runs to {table.bottom}, under the share button (from {button.y})")
    points = [(x, y) for y in range(button.y + 2, button.bottom - 2, 6) for x in range(table.x + 4, button.x - 12, 6)]
    inked = [p for p, rgb in zip(points, w.colours_at(points)) if rgb and min(rgb) < 200]
    if inked:
        raise StepFailed(f"a row is drawn beside the share button at {inked[0]}")


def step_detail_list_clear_of_share(w):
    """[phone] The piece's list of the agent, at rest and scrolled by the wheel to its middle: no row under the share
    button (the last row's type stood under it), the list ending above the button's row."""
    rows_clear_of_share_button(w)
    table = w.wait_for("id=detailListTable")
    w.wheel(table.x + table.w // 2, table.y + table.h // 2, 5)
    w.wait_at_rest()
    rows_clear_of_share_button(w)
    w.wheel(table.x + table.w // 2, table.y + table.h // 2, -5)
    w.wait_at_rest()


def step_tablet_detail_list_clear_of_share(w):
    """[tablet] A chart's piece list in the charts pane (the doughnut tapped, its first piece): no row under the share
    button, the list ending above its row; then closed back to the charts."""
    w.tap_until("class=MarketReportTwoPiecePieChartTableViewCell", "--", "id=MarketReportResultDetailItemSelector")
    w.wait_for("id=pieceTitle")
    w.click("id=pieceTitle")
    w.wait_for("id=MarketReportResultDetailList")
    w.wait_for("id=detailField:address", "re=[a-z0-9]")
    rows_clear_of_share_button(w)
    w.click("id=NavigationBar.back")
    w.wait_for("id=MarketReportResultDetailItemSelector")
    w.click("id=pieceSelectorClose")
    w.wait_gone("id=MarketReportResultDetailItemSelector")
    w.wait_for("id=chartGrid")


def step_add_chart_backdrop(w):
    """[tablet] [phone] The "+" on a report of five charts (one taken off): the data-set buttons stand on plain white, nothing
    of the tiles drawn around them (half-faded tiles showed, "CREATING YOUR CHART…" through the first button);
    the "+" (now back) returns to the grid."""
    # The long press and the reorder screen are the way there, not what this step looks at.
    with w.untimed():
        waits.take_one_chart_off(w)
    grid = w.wait_still("id=chartGrid")
    w.click("id=addChart")
    w.wait_for("id=dataSetButtons")
    w.wait_for("text=REBNY LISTINGS")
    w.wait_at_rest()
    buttons = [v for v in w.matches("class=MarketReportChartClassCollectionViewCell")]
    buttons += w.matches("id=addChart")

    def beside_buttons(x, y):
        return not any(v.x - 4 <= x <= v.right + 4 and v.y - 4 <= y <= v.bottom + 4 for v in buttons)
    # Under the creation icon's row, over the tiles: the grid's area around the buttons.
    points = [(x, y) for y in range(grid.y + 120, grid.bottom - 4, 9) for x in range(grid.x + 4, grid.right - 4, 9)
              if beside_buttons(x, y)]
    colours = [None]

    def white():
        colours[0] = [(p, rgb) for p, rgb in zip(points, w.colours_at(points)) if rgb and min(rgb) < 250]
        return not colours[0]
    w.poll(white, lambda _: f"the charts show through the backdrop at {colours[0][0][0]} ({colours[0][0][1]})",
           fresh=False)
    w.screenshot(os.path.join(w.walk_dir, "add-chart-data-sets.png"))
    w.click("id=addChart")
    w.wait_gone("id=dataSetButtons")
    w.wait_for("id=chartGrid")

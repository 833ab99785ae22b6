"""The walk's steps of reports: the report wizard, the CMA, the market report's charts, their detail
list, reordering and PDF.
"""

import os
import re
import time

import once
import quick_compare
import results
import search_form
import steps
from basics import StepFailed


# ---- The report wizard: opened from a listing's share sheet, a building comparison chosen, walked to its
# last step and created on the stand-in, then left.

def open_report_wizard_from_listing(w):
    """The report wizard from the open listing's share sheet (CREATE REPORT), sliding in."""
    w.tap_until("id=Share Button", "--", "text=SHARE THIS LISTING:")
    w.click("text=CREATE REPORT")
    w.wait_dismissed(404, "text=SHARE THIS LISTING:")
    w.wait_for("id=ReportWizardViewController")


def step_report_open(w):
    # Out of the compare screen; the panel's MY TAGS, its tagged items (the walk's search may hold none).
    w.tap_until("id=bar button: close", "--", "id=tagsActionView")
    w.tap_until("id=tagsActionView", "--", "text=MY TAGS")
    if not w.attempt(w.wait_for, "text=TAGGED ITEMS", timeout=3):
        if not w.attempt(w.wait_for, "idprefix=image: tag selected ", timeout=3):
            w.tap_until("idprefix=label: Favorites", "--", "idprefix=image: tag selected ")
        w.click("text=APPLY")
        w.wait_for("text=TAGGED ITEMS")
    # The first tagged item that opens as a listing: its share sheet offers "Create Report".
    tried, opened = set(), False
    for _ in range(8):
        found = quick_compare.next_item_row(w, tried)
        if found is None:
            continue
        row = found[0]
        w.click_at(row.x + row.w // 2, row.y + 80)
        w.wait_for("id=NavigationBar.back")
        # The share button, at the right, comes in with the listing's slide.
        if w.attempt(w.wait_for, "id=Share Button", timeout=5, untimed=True):
            opened = True
            break
        w.click("id=NavigationBar.back")
        w.wait_gone("id=NavigationBar.back")
    if not opened:
        raise StepFailed("no tagged item opened as a listing with a share button")
    open_report_wizard_from_listing(w)
    # The wizard slides in from its first frame; it loads its report types once it is on display and shows
    # them through its refresh's two fades.
    with w.untimed():
        w.wait_for("text=Select Report")
        w.wait_for("text=Building Comparison")


def step_report_type(w):
    w.tap_until("text=Building Comparison", "--", "id=bar button: next")
    w.wait_for("text=Customize Report")


def step_report_generate(w):
    w.tap_until("id=bar button: next", "--", "id=reportWizardApplyButton")
    w.wait_for("text=Generate Report")
    w.wait_gone("id=bar button: next")


def step_report_created(w):
    # The comparison needs its title before the button takes a tap.
    w.tap_until("id=Report Title textField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("Walk comparison")
    # The row takes the title when its editing ends.
    w.key("Return")
    w.wait_gone("class=QLineEdit", "flag=focused")
    w.wait_for("id=reportWizardApplyButton", "text=GENERATE REPORT")
    w.poll(lambda: not w.matches("id=reportWizardApplyButton", "flag=disabled"), timeout=5)
    # [phone] Clicked twice 0.1 s apart, as a quick hand does: one report (the stand-in's answer came before the
    # second click, which the button, on again, took for a second report).
    before = once.posts_sent(w, "/api/report_wizard/reports")
    w.double_click("id=reportWizardApplyButton")
    w.wait_for("text=REPORT CREATED")
    w.wait_for("re=^building comparison was created with 1 listing")
    once.sent_once(w, "/api/report_wizard/reports", before, "a double click on GENERATE REPORT")
    # OK acts once the alert's fade ends: the wizard's going is timed from there.
    w.click("text=OK")
    w.wait_dismissed(404, "text=REPORT CREATED")


def step_report_leave(w):
    # A report made is not thrown away: OK on "REPORT CREATED" takes the wizard back to the listing that
    # opened it, with no question to discard it.
    w.wait_gone("id=ReportWizardViewController")
    w.wait_for("id=Share Button")
    if w.shows("text=DISCARD REPORT?"):
        raise StepFailed("the wizard asked to discard a report already made")


def step_market_report_open(w):
    """The demo agent's first saved search and the charts tab: its report's charts."""
    search_form.open_demo_saved_search(w)
    w.tap_until("id=analyticsButton", "--", "id=chartGrid")
    # The report's tiles drawn, as many as the display shows (two); the limit's step counts all six.
    w.wait_for(steps.CHART_TILE_CLASSES, count=2)
    w.wait_for("class=MarketReportTwoPiecePieChartTableViewCell")
    if w.shows("prefix=THIS CHART COULD NOT LOAD"):
        raise StepFailed("a chart of the demo report did not load")


def doughnut_total(w):
    """The total of the market report's doorman doughnut (the listings of the search it counts), once it
    stands still: its figure counts up to its total."""
    chart = w.wait_for("class=MarketReportTwoPiecePieChartTableViewCell")

    def read():
        w.dump_now()
        labels = [v for v in w.views if v.cls == "CountingLabel" and v.inside(*chart.frame)]
        total = steps.digits(labels[-1].text) if labels else ""
        return total or None
    return w.settle(read, "the doughnut shows no steady total")


def step_market_report_count(w):
    """The report's doorman doughnut counts the listings of the search on screen: the list's count."""
    if not w.saved_search_count:
        raise StepFailed("no count of the saved search's list to compare with")
    total = doughnut_total(w)
    if total != w.saved_search_count:
        raise StepFailed(f"the doughnut counts {total} listings, the list {w.saved_search_count}")


def step_market_report_limit(w):
    """The add button with six charts on the report: the limit's alert."""
    w.click("id=addChart")
    w.wait_for("text=MAXIMUM 6 CHARTS ALLOWED")
    w.click("text=OK")
    w.wait_gone("text=MAXIMUM 6 CHARTS ALLOWED")


def step_market_report_reorder(w):
    """A chart held down: the reorder screen with its wobbling tiles over its own grey."""
    # Held down once the grid stands still: a press on a tile still moving is no long press.
    cx, cy = w.wait_still("class=MarketReportTwoPiecePieChartTableViewCell").center()
    w.xdotool("mousemove", cx, cy, "mousedown", 1)
    time.sleep(1.2)
    w.xdotool("mouseup", 1)
    w.wait_for("id=MarketReportChartReorderViewController")
    grid = w.wait_for("id=reorderGrid")
    # Below the last row of tiles the screen shows its own grey, nothing of the report it covers. (The screen
    # may still be sliding up.)
    colour = [""]

    def grey():
        colour[0] = w.colour_at(grid.x + 20, grid.bottom - 30)
        return colour[0] == "247 247 247"
    w.poll(grey, lambda _: f"the reorder screen shows [{colour[0]}] below its tiles, not its grey", fresh=False)


def step_market_report_reorder_close(w):
    """The reorder screen closed without a change: the report's grid again."""
    w.click("id=reorderDismiss")
    w.wait_gone("id=MarketReportChartReorderViewController")
    w.wait_for("id=chartGrid")


def step_market_report_pdf(w):
    """The PDF button: whom to send the report to; cancelled."""
    w.click("id=reportPDF")
    w.wait_for("text=SEND REPORT PDF TO:")
    w.wait_for("text=CLIENT EMAIL")
    w.click("text=CANCEL")
    w.wait_gone("text=SEND REPORT PDF TO:")


def addresses(w):
    """The detail list's rows in the last dump, top to bottom."""
    return sorted(w.matches("id=detailField:address", "re=[a-z0-9]"), key=lambda v: v.y)


def step_detail_list_open(w):
    """A whole chart of the report tapped: its pieces to pick from, each with its colour disc; the first opens
    its list in the same stack, with the piece's title and the floating sort button's count. What the piece's
    click answers is the list sliding in and its first page's rows; the sort button leaves while the page
    loads and comes back with its count once its half-second hide has run out, which the walk waits for
    untimed."""
    w.tap_until("class=MarketReportTwoPiecePieChartTableViewCell", "--", "id=MarketReportResultDetailItemSelector")
    w.wait_for("id=pieceTitle")
    w.click("id=pieceTitle")
    w.wait_for("id=MarketReportResultDetailList")
    w.wait_for("id=detailField:address", "re=[a-z0-9]")
    with w.untimed():
        w.wait_for("id=detailListSortText", "re=^[0-9,]+ listings? by address$")
        # The floating sort button stands inside the screen, centred, above the first row's address.
        button = w.wait_for("id=detailListSortButton")
        # The button springs in and takes its count's width: measure it once it stands still.
        button = w.until_still(button, ("id=detailListSortButton",), pause=0.3)
    rows = addresses(w)
    first_y = rows[0].y if rows else 0
    if button.x < w.window_x or button.right > w.window_x + w.window_w:
        raise StepFailed(f"the sort button ({button.x}+{button.w}) leaves the screen ({w.window_x}+{w.window_w})")
    off = (button.x + button.w // 2) - (w.window_x + w.window_w // 2)
    if abs(off) > 2:
        raise StepFailed(f"the sort button is not centred ({off} points off)")
    if button.bottom > first_y:
        raise StepFailed(f"the sort button (bottom {button.bottom}) covers the first row (top {first_y})")
    # [phone] A price per bedroom reads as one, "($450,000/BR)", as the price per foot beside it does (it stood
    # bare in the third column, under no heading, as a second price). Kept as designed: the addresses shorten
    # their street and avenue (ST., AVE.).
    w.wait_for(r"re=^\(\$[0-9,]+/BR\)$")
    written_out = [v.text for v in rows if re.search(r"\b(STREET|AVENUE)\b", v.text)]
    if written_out:
        raise StepFailed(f"the piece's list writes out a street or avenue: {written_out[0]!r}")


def step_detail_list_sort(w):
    """The floating sort button opens the panel; "Lowest Price" re-sorts and the button reads its order. What
    the choice answers is the list in its new order: it empties at once and takes the first page of the new
    order (timed). The sort button leaves while that page loads and comes back reading the new order once its
    half-second hide has run out, which the walk waits for untimed."""
    w.click("id=detailListSortButton")
    # The panel slides down from above the list: its choice is clicked once it stands.
    before = [v.text for v in addresses(w)]
    if not before:
        raise StepFailed("the list shows no rows before its sort")
    w.click("id=sortItem:Lowest Price")

    def reordered():
        rows = [v.text for v in addresses(w)]
        return bool(rows) and rows != before
    w.wait_until("the rows in their new order", reordered)
    w.wait_for("id=detailListSortText", "re= by lowest price$", untimed=True)


def step_detail_list_row(w):
    """A row opens its listing above the list; back returns to the list."""
    w.wait_at_rest()
    w.wait_for("id=detailField:address", "re=[a-z0-9]")
    # The third row, well inside the list.
    rows = addresses(w)
    if len(rows) < 3:
        raise StepFailed("the list shows fewer than three rows")
    w.click_view(rows[2])
    w.wait_for("id=NavigationBar.back")
    w.wait_gone("id=detailListSortText")
    w.click("id=NavigationBar.back")
    w.wait_for("id=detailListSortText", "re= by lowest price$")


def step_detail_list_close(w):
    """Back to the pieces, then the selector's own close: the report's grid again."""
    w.click("id=NavigationBar.back")
    w.wait_for("id=MarketReportResultDetailItemSelector")
    w.wait_gone("id=MarketReportResultDetailList")
    w.click("id=pieceSelectorClose")
    w.wait_gone("id=MarketReportResultDetailItemSelector")
    w.wait_for("id=chartGrid")


def step_market_report_client_email(w):
    """[phone] The report's PDF for a client: the address prompt confirms with SEND (it sends the report, it saves
    nothing); its CANCEL and SEND stand free of the tab bar (it steps aside while the prompt is up) and inside the
    screen; CANCEL closes the prompt and the bar comes back."""
    w.click("id=reportPDF")
    w.wait_for("text=SEND REPORT PDF TO:")
    w.click("text=CLIENT EMAIL")
    w.wait_dismissed(404, "text=SEND REPORT PDF TO:")
    w.wait_for("id=TextInputSave", "text=SEND")
    w.wait_gone("flag=fading")
    for which in ("TextInputCancel", "TextInputSave"):
        button = w.wait_for(f"id={which}")
        frame = " ".join(str(n) for n in button.frame)
        if button.bottom > w.window_y + w.window_h or button.y < w.window_y:
            raise StepFailed(f"{which} ({frame}) lies outside the screen")
        # Drawn later means drawn above: the tab bar must not stand over the button.
        lines = [v.line for v in w.views if v.id == which]
        bars = [v for v in w.views if lines and v.line > lines[0] and v.id == "tabBarView"]
        if bars:
            bar = bars[0]
            if bar.x < button.right and bar.right > button.x and bar.y < button.bottom and bar.bottom > button.y:
                raise StepFailed(f"the tab bar ({' '.join(str(n) for n in bar.frame)}) covers {which} ({frame})")
    w.click("id=TextInputCancel")
    w.wait_gone("id=TextInputSave")
    w.wait_for("id=tabBarView")


# ---- A CMA over a rental: the Sale CMA takes none of it, the Rental CMA's show sheet wants a photo, and its last
# step a recipient and a subject (phone) -------------------------------------------------------------------

def bar_next(w, *flags):
    """The wizard's Next as the dump shows it (its bar item's view, flagged disabled while it takes no tap)."""
    return w.wait_for("id=bar button: next", *flags)


def step_cma_sale_over_rental(w):
    """The first rental of the demo agent's rentals, its share sheet's CREATE REPORT: the Sale CMA lists no
    comparable (a rental is not one) and its Next is disabled; back in the report types, the Rental CMA lists
    the rental and its Next takes a tap."""
    results.back_out_to_results(w, 6)
    results.to_list_view(w)
    w.wait_for("text=Rentals under $5,000")
    w.wait_still("class=ListingTableViewCell")
    rows = sorted((v for v in w.matches("class=ListingTableViewCell") if v.x >= w.window_x), key=lambda v: v.y)
    if not rows:
        raise StepFailed("the rentals list no listing")
    w.click_at(rows[0].x + rows[0].w // 2, rows[0].y + rows[0].h // 3)
    w.wait_for("id=Share Button", untimed=True)
    w.wait_at_rest()
    open_report_wizard_from_listing(w)
    with w.untimed():
        w.wait_for("text=Comparative Market Analysis")
    w.click("text=Comparative Market Analysis")
    w.click("text=Sale CMA")
    w.wait_for("id=NavigationBar", "text=Sale CMA")
    bar_next(w, "flag=disabled")
    w.wait_at_rest()
    if w.shows("class=ReportListingCollectionViewCell"):
        raise StepFailed("the Sale CMA lists the rental among its comparables")
    w.click("id=bar button: back")
    w.click("text=Rental CMA")
    w.wait_for("class=ReportListingCollectionViewCell")
    bar_next(w, "noflag=disabled")


def photo_badges(w):
    """The badges (numbers) the photo picker's photos show in the last dump, by photo, top left first: the labels
    drawn within each photo's cell, after it and before the next one."""
    cells = sorted(w.matches("class=SelectImageCollectionViewCell"), key=lambda v: v.line)
    badges = []
    for at, cell in enumerate(cells):
        end = cells[at + 1].line if at + 1 < len(cells) else None
        badges.append((cell.y, cell.x, [v.text for v in w.views if v.cls == "platform::Label" and v.line > cell.line
                                        and (end is None or v.line < end) and v.inside(*cell.frame)]))
    return [texts for _, _, texts in sorted(badges)]


def step_cma_show_sheet_photo(w):
    """Next to the rental's show sheet, whose photo is required: Next is disabled until one is chosen. The Photos
    row opens the picker; a click on the first photo gives it the badge 1 (and no other photo a badge), 1/10;
    the picker's close, and Next takes a tap."""
    w.wait_gone("id=HUDFrameView", untimed=True)
    w.click("id=bar button: next")
    # [phone] The row says what holds Next back, where its red mark alone said nothing.
    photos = w.wait_for("class=platform::Label", "text=Photos: choose at least one to go on")
    bar_next(w, "flag=disabled")
    w.wait_at_rest()
    rows = [v for v in w.matches("class=PhotoPreviewView") if v.y <= photos.y < v.bottom]
    if not rows:
        raise StepFailed("the show sheet's Photos row is not a photo row")
    buttons = [v for v in w.matches("class=platform::Button") if v.inside(*rows[-1].frame)]
    w.click_view(buttons[-1] if buttons else rows[-1])
    w.wait_for("class=PhotosEditView")
    w.wait_for("text=0/10")
    w.wait_at_rest()
    cells = sorted(w.matches("class=SelectImageCollectionViewCell"), key=lambda v: (v.y, v.x))
    if len(cells) < 2:
        raise StepFailed(f"the photo picker shows {len(cells)} photo(s)")
    w.click_view(cells[0])
    w.wait_for("text=1/10")
    w.wait_at_rest()
    w.dump_now()
    badges = photo_badges(w)
    if badges[0] != ["1"] or any(b for b in badges[1:]):
        raise StepFailed(f"after a click on the first photo the picker's badges read {badges}")
    picker = w.last("class=PhotosEditView")
    close = [v for v in w.matches("class=platform::Button") if v.inside(*picker.frame) and v.y < picker.y + 60]
    if not close:
        raise StepFailed("the photo picker shows no close button")
    w.click_view(close[-1])
    w.wait_gone("class=PhotosEditView")
    bar_next(w, "noflag=disabled")
    w.wait_gone("text=Photos: choose at least one to go on")


def step_cma_required_delivery(w):
    """Next past the options to the last step: GENERATE REPORT is disabled until both a recipient and a subject
    are given (a recipient alone leaves it so), on as the subject is typed, then makes the report; OK on "REPORT CREATED" takes the wizard
    back to the listing."""
    w.click("id=bar button: next")
    w.wait_for("text=Choose what the report shows")
    w.wait_at_rest()
    bar_next(w, "noflag=disabled")
    w.click("id=bar button: next")
    w.wait_for("id=reportWizardApplyButton", "flag=disabled")
    w.wait_at_rest()
    w.tap_until("id=Tag Cell: Search Text Field", "--", "class=QLineEdit", "flag=focused")
    w.type_text("casey.client@example.com")
    w.key("Return")
    w.wait_for("id=Remove Button: casey.client@example.com")
    w.wait_at_rest()
    if w.shows("id=reportWizardApplyButton", "noflag=disabled"):
        raise StepFailed("GENERATE REPORT takes a tap with a recipient and no subject")
    w.tap_until("id=Subject textField", "--", "class=QLineEdit", "flag=focused")
    w.type_text("Walk rental analysis")
    # [phone] On as the subject is typed, while its field still edits: it stayed grey until the caret left the
    # field (a click on blank space leaves it there).
    w.wait_for("id=reportWizardApplyButton", "noflag=disabled")
    w.key("Return")
    w.wait_for("id=reportWizardApplyButton", "noflag=disabled")
    w.tap_until("id=reportWizardApplyButton", "--", "text=REPORT CREATED")
    w.wait_for("re=^rental cma was created with 1 listing")
    w.click("text=OK")
    w.wait_dismissed(404, "text=REPORT CREATED")
    w.wait_gone("id=ReportWizardViewController")
    w.wait_for("id=Share Button")


def step_cma_listings_by_tag_scroll(w):
    """[phone] From the open listing, CREATE REPORT, Comparative Market Analysis, Sale CMA, "Add listings by tag",
    Favorites chosen and the picker closed: the tag's listings come after the step, and the wheel over the cards
    then scrolls them (the step stood still under the wheel and a drag, its cards below the first out of reach).
    Back leaves the wizard, its changes discarded."""
    w.wait_for("id=Share Button", untimed=True)
    w.wait_at_rest()
    open_report_wizard_from_listing(w)
    with w.untimed():
        w.wait_for("text=Comparative Market Analysis")
    w.click("text=Comparative Market Analysis")
    w.click("text=Sale CMA")
    w.wait_for("id=NavigationBar", "text=Sale CMA")
    w.wait_gone("id=HUDFrameView", untimed=True)
    w.wait_at_rest()
    w.tap_until("text=Add listings by tag", "--", "idprefix=label: Favorites")
    w.tap_until("idprefix=label: Favorites", "--", "idprefix=image: tag selected ")
    # A second tag, for more cards than the screen holds.
    if w.shows("idprefix=label: Open house tour"):
        w.click("idprefix=label: Open house tour")
        w.wait_for("idprefix=image: tag selected ", count=2)
    w.click("id=bar button: close")
    w.wait_gone("idprefix=label: Favorites")
    w.wait_gone("id=HUDFrameView", untimed=True)
    w.wait_for("class=ReportListingCollectionViewCell")
    w.wait_at_rest()
    cards = w.wait_for("class=ReportListingCollectionViewCell")
    lists = [v for v in w.matches("class=platform::CollectionView")
             if v.x <= cards.x and v.right >= cards.right and v.y <= cards.y + 2]
    if not lists:
        raise StepFailed("no list holds the wizard's cards")
    cards_list = max(lists, key=lambda v: v.w * v.h)
    w.screenshot(os.path.join(w.walk_dir, "cma-tagged-cards.png"))
    # Only the cards in sight are in the dump: one that the list's bottom edge cuts says there is more below.
    cut = [v for v in w.matches("class=ReportListingCollectionViewCell") if v.y < cards_list.bottom < v.bottom]
    top = min(v.y for v in w.matches("class=ReportListingCollectionViewCell"))
    w.wheel(cards_list.x + cards_list.w // 2, cards_list.y + cards_list.h // 2, 3)
    moved = w.poll(lambda: w.matches("class=ReportListingCollectionViewCell")
                   and min(v.y for v in w.matches("class=ReportListingCollectionViewCell")) < top - 20, timeout=5)
    if not moved and cut:
        raise StepFailed("the wizard's cards stand still under the wheel, the last in sight cut by the list's edge")
    if not moved:
        shown = w.matches("class=ReportListingCollectionViewCell")
        steps.note(w, f"the tags' listings fit the screen ({len(shown)} cards in a list of {cards_list.h} points): "
                "nothing to scroll")
    for _ in range(3):
        if w.shows("text=DISCARD"):
            w.click("text=DISCARD")
            break
        if not w.shows("id=ReportWizardViewController"):
            break
        w.click("id=bar button: back")
        w.wait_at_rest()
    w.wait_gone("id=ReportWizardViewController")
    w.wait_for("id=Share Button")

"""Steps of what a listing reads alike on every road and what a form says it did: the open-house badge of a
map cluster's cards (as the results list's rows give it), and CONTACT LISTING AGENTS' word that its mails went."""

from driver import StepFailed


def dark_share(w, view):
    """The share of a view's pixels on the display that are dark (the badges' ground is black at 0.75)."""
    points = [(view.x + dx, view.y + dy) for dx in range(1, max(2, view.w - 1), 3) for dy in range(1, max(2, view.h - 1), 3)]
    colours = [rgb for rgb in w.colours_at(points) if rgb]
    if not colours:
        return 0.0
    return sum(1 for r, g, b in colours if max(r, g, b) < 90) / len(colours)


def card_badges(w):
    """The open-house badges the cluster's cards show whole on the display, each with its card."""
    w.dump_now()
    found = []
    for card in w.matches("class=SelectedPropertyCollectionViewCell"):
        if card.x < w.window_x or card.right > w.window_x + w.window_w:
            continue
        for badge in w.matches("idprefix=OPEN HOUSE: OH: "):
            if badge.inside(card.x, card.y, card.w, card.h):
                found.append((card, badge))
    return found


def step_cluster_card_open_house(w):
    """[phone] The cluster's cards: a card of a listing with an open house to come badges it on its photo's
    corner as the results list's row does ("OH: SUN, JAN 17, 11 AM"), drawn white on the dark pill inside the
    card (the cards had no badge: the same listing read with an open house in the list and none on the map).
    The strip is swiped card by card until one shows it."""
    w.wait_for("class=SelectedPropertyCollectionViewCell")
    for _ in range(12):
        w.wait_at_rest()
        found = card_badges(w)
        if found:
            card, badge = found[0]
            text = badge.id[len("OPEN HOUSE: "):]
            if not w.shows(f"text={text}"):
                raise StepFailed(f'the badge "{text}" is named but its words are not drawn')
            if dark_share(w, badge) < 0.3:
                raise StepFailed(f'the badge "{text}" is not drawn on its dark pill ({dark_share(w, badge):.2f})')
            return
        cards = [v for v in w.matches("class=SelectedPropertyCollectionViewCell") if v.x >= w.window_x]
        if not cards:
            raise StepFailed("no card shows")
        middle = cards[0].y + cards[0].h // 2
        right = w.window_x + w.window_w - 30
        w.drag_from_to(right, middle, right - int(w.window_w * 0.8), middle)
    raise StepFailed("no card of the cluster's first twelve badges an open house")


def mails_went_said(w):
    """[both] After CONTACT LISTING AGENTS' SEND: the form gone, "MESSAGE SENT" says where the mails went
    over the screen it left for (SEND closed the form and said nothing, where sharing tagged items and a
    report's PDF say so); OK takes the word away."""
    w.wait_for("text=MESSAGE SENT")
    w.wait_for("re=(?i)^your message went to the listing agents of ")
    if w.shows("id=contactAgentsSentence"):
        raise StepFailed("the form stands under its word that the mails went")
    w.click("text=OK")
    w.wait_dismissed(404, "text=MESSAGE SENT")

#pragma once

// What the crawl knows it will find: the findings being mended elsewhere and the fields no typing
// is asked of, each a table with its reason.
#include "Veltmoor/App/crawl/Basics.h"

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/Device.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

namespace veltmoor::crawl {

// ---- Findings known and being mended elsewhere: each with its reason, so that the crawl stays green meanwhile.
// A finding is matched by device ("" for both), role ("" for every one), screen and the start of its text.
struct KnownFinding
{
    const char* device;
    const char* role;
    const char* screen;
    const char* finding;
    const char* reason;
};
inline constexpr KnownFinding knownFindings[] = {
    // The account panel's HELP: its notice, once answered, takes the program down as its backdrop goes.
    // A list scrolled on purpose: the tag list brings the tag just made to its top and flashes its row.
    { "", "", "tag editor's copy prompt", "platform::TableView shows scrolled",
        "once the copy is made the tag list scrolls the new tag to its top and flashes it, by its design: the "
        "list shows where the user's new tag is, not a list left scrolled" },
    // Controls rightly inert in the state the crawl finds them in, each with its reason.
    { "", "", "EDIT SEARCH (menu)", "NEIGHBORHOODS",
        "a token list's own tap beside its bubbles, which only the report wizard's and a listing's lists answer; "
        "the search form's lists answer their bubbles, their x and their +" },
    { "", "", "EDIT SEARCH (menu)", "BUILDINGS", "a token list's own tap beside its bubbles (see NEIGHBORHOODS)" },
    { "", "", "EDIT SEARCH (menu)", "CUSTOM BOUNDARIES",
        "a token list's own tap beside its bubbles (see NEIGHBORHOODS)" },
    { "", "", "EDIT SEARCH (menu)", "Port Averell",
        "a neighbourhood's bubble: of the location bubbles only a custom boundary's opens something (its drawing); "
        "a neighbourhood goes by its x" },
    { "", "", "building detail", "CO-OP",
        "the building's stacked sales chart: its legend's taps go to a chart delegate that only the market report's "
        "bar and pie charts have" },
    { "", "", "building detail", "CONDO", "the building's stacked sales chart's legend (see CO-OP)" },
    { "", "", "building detail", "TOWNHOUSE", "the building's stacked sales chart's legend (see CO-OP)" },
    { "", "", "building detail", "202", "the building's stacked sales chart's year labels (see CO-OP)" },
    { "", "", "building detail", "'2", "the building's stacked sales chart's period label (see CO-OP)" },
    { "", "", "calculator (tablet)", "MONTHLY PAYMENT",
        "the payment chart's pages: they show and turn by a swipe or a click on their dots; a click on a page chooses nothing" },
    { "", "", "calculator (tablet)", "LIFETIME PAYMENTS",
        "the payment chart's second page, which a click on its dot now shows (see MONTHLY PAYMENT)" },
    { "", "", "chat", "ccContainer",
        "the chat placed by the crawler with neither a discussion nor a subject, as no screen of the app opens it: "
        "its header, CC and send have nothing to act on; the chosen discussion's crawl covers them" },
    { "", "", "chat", "chatHeader", "the chat placed with neither a discussion nor a subject (see ccContainer)" },
    { "", "", "chat", "sendButton", "the chat placed with neither a discussion nor a subject (see ccContainer)" },
    { "", "", "DISCUSSIONS, a discussion chosen", "sendButton",
        "a reply without words sends nothing, and the button is drawn pale while the message is empty" },
    { "tablet", "", "compare", "START SEARCHING",
        "the compare list placed by the crawler in the inspector pane of the shell's default state (the app opens it "
        "over the account panel, which START SEARCHING closes): going to the default state changes nothing there" },
    { "", "", "historical period selector", "resetYears",
        "RESET with the years as they opened: nothing to put back (after a turn of the wheels it puts them back)" },
    { "tablet", "", "price range (tablet)", "RESET",
        "RESET with the wheels where they opened: nothing to put back (after a turn it puts them back)" },
    { "", "", "EDIT SEARCH (menu)", "NO MIN takes a click",
        "the price range slider moves by a drag of its knobs; a click on it is no way to set it" },
    { "", "", "property analytics", "platform::CollectionViewCell",
        "a screen no code of the app opens, whose two pages are blank" },
    { "", "", "property analytics", "for a reader, a row a user cannot name",
        "a screen no code of the app opens, whose two pages are blank: a page shows nothing to read" },
};
const char* knownReason(Device device, Role role, const QString& screen, const QString& finding);

// The screens whose first field takes no input of a form's, so that leaving with it typed into asks nothing: it
// narrows a list, looks something up or is kept by the screen. Matched by screen and the start of the field's name.
struct TypingNotAsked
{
    const char* screen;
    const char* field;
    const char* reason;
};
inline constexpr TypingNotAsked typingNotAskedFor[] = {
    // A field that narrows a list or looks something up: what it holds is a query, gone with the list.
    { "", "Tag Cell: Search Text Field", "the tag and neighbourhood pickers' search: a query, not an input to keep" },
    { "", "contactsSearchBar", "the contacts' search: a query" },
    { "", "messagesSearchBar", "the discussions' search: a query" },
    { "SEARCH BY ADDRESS (menu)", "", "the address search: a query, whose answers the screen shows as it is typed" },
    // A prompt's CANCEL is the user's own answer that the typing goes.
    { "SAVE's name prompt", "", "a prompt: its CANCEL says the name goes" },
    { "market report's name prompt", "", "a prompt: its CANCEL says the name goes" },
    { "market report's e-mail prompt", "", "a prompt: its CANCEL says the address goes" },
    { "tag editor's copy prompt", "", "a prompt: its CANCEL says the name goes" },
    { "client groups' rename prompt", "", "a prompt: its CANCEL says the name goes" },
    // What the user typed there is no work of theirs to lose.
    { "sign in", "", "the sign-in's address and password, typed again in a moment; its back is the way to give up" },
    { "forgot password", "", "the reset's one address; its back is the way to give up" },
    { "sign up", "", "the account's details before there is an account; its back is the way to give up" },
    { "custom boundary of EDIT SEARCH", "Polygon Name TextField",
        "the name of a boundary not drawn: nothing of it is kept; a boundary being drawn asks before it goes" },
};
// An input whose typing, left unsent, the app keeps for later instead of asking: a discussion's reply waits for
// its thread (in the discussions store, or in the input of the thread screen the tablet's collapsed pane still
// holds) and shows again when the thread is opened. Whether `typed` is so kept now; the crawl then takes it away,
// so that no later state of the crawl finds it in its thread.
bool typingKept(const QString& field, const QString& typed);

bool typingNotAsked(const QString& screen, const QString& field);

} // namespace veltmoor::crawl

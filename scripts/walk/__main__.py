"""Walks the run command itself: starts the stand-in server with a small seeded market and the real
`veltmoor` program under a virtual display (Xvfb), drives it from outside with xdotool as a user would
(clicks, typing, the wheel) and, after each step, checks what the app shows through its test-only view
dump (VELTMOOR_VIEW_DUMP: every visible view with its text and its frame on the display). Each step keeps a
screenshot under build/<preset>/walk/<device>/.

  scripts/walk.sh [--no-build] [phone|tablet]...     # both devices by default
  scripts/walk.sh --no-build --repeat 5 tablet-kill  # a part of a road, five times from a fresh start
  VELTMOOR_PRESET=asan scripts/walk.sh ...           # the sanitizers' build: any report fails the walk

A step that does not show what it should fails the walk, which prints the step, the dump and the
screenshot's path. Waits poll the dump for what they expect, with a time-out, never a fixed sleep.

Each step also prints what the user waited for in it: the longest time from one of the walk's inputs (a
click, a key, typing, the wheel, a drag let go) to the first view dump that shows what the walk waits for
after it (or no longer shows what it waits to see go, or shows it on its way out, sliding or fading), taken
from the dump file's own time; the clock starts when the display delivered the input, which the app writes
beside the dump. Every step has a budget for that wait (300 ms unless STEP_BUDGETS_MS names another). The
release build, which the run command runs (VELTMOOR_PRESET=release scripts/walk.sh), fails a step over its
budget; the debug build, which the test command walks, prints each time beside its budget and fails none on
time: a debug build on a loaded two-core machine takes one and a half to three times as long as the release
build and says nothing of what a user waits for. VELTMOOR_WALK_BUDGETS=enforce|report chooses otherwise.
How the walk works is in scripts/walk/README.md.
"""

SETTINGS = """Settings (environment):
  VELTMOOR_WALK_TIMEOUT        how long a step polls for what it expects, in seconds (20; 60 for the
                               asan preset)
  VELTMOOR_PRESET              debug (the default); release walks the build the run command runs, with
                               its budgets enforced; asan fails on any sanitizer report in the logs
  VELTMOOR_WALK_BUDGETS        enforce (the release build's default) or report (the debug build's)
  VELTMOOR_WALK_DISPLAY        the X display to use; by default the first free one from 0
  VELTMOOR_WALK_PHONE_DISPLAY, VELTMOOR_WALK_TABLET_DISPLAY
                               the virtual screen's size (1280x1000, 1400x1100)
  VELTMOOR_WALK_TRACE          set: every wait is printed
  VELTMOOR_JOBS                build jobs when the walk builds (nproc)
In scripts/walk/__main__.py:
  PENDING_STEPS                steps that run and report but do not fail the walk (while their screen
                               is being mended)
  SLOW_STEPS                   steps still over their budget in the release build, each with its reason;
                               they print their time and fail nothing
  STEP_BUDGETS_MS              a step's budget where it is not the 300 ms of DEFAULT_BUDGET_MS
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import time

import account
import agent_mail
import clients
import consent
import discussions
import sign_in_sends_and_charts as fl
import forms as f
import guest
import shell_keys as k
import keys_alone as ka
import map_cards_and_lists
import listings_and_map
import map_keys
import keys_show
import once
import quick_compare
import reader
import reports
import results
import search_form
import signin
import tablet as t
import tablet_discussions
import tablet_search
import tagging
import two
from basics import StepFailed, checkout_for_the_display, err, log, new_work_dir
from driver import Walk

# Steps whose screens are still being mended: they run and report, but their failure does not fail the walk
# (and a pending step that passes says so, so that it can leave this list).
PENDING_STEPS = ()

# What a step may make the user wait (ms), where it is not the 300 ms of a screen, a modal, a listing or a
# building opening, a search applied or a save.
STEP_BUDGETS_MS = {
    # The charts tab's six tiles of the demo search, each a request of its own.
    "market-report-open": 1000,
    "tablet-saved-searches": 1000,
}
DEFAULT_BUDGET_MS = 300

# Steps that make the user wait past their budget in the release build, each with what it waits for (none
# today: add a step here only with its reason). They print their time and the walk goes on; a slow step that
# comes within its budget says so, so that it can leave the list.
SLOW_STEPS = ()

TABLET_ROAD = (
    ("landing", t.step_landing),
    ("tablet-sign-in-lockout", signin.step_sign_in_lockout),
    ("tablet-sign-in-link-stays", fl.step_sign_in_link_stays),
    ("tablet-sign-in-by-keys-alone", k.step_tablet_sign_in_by_keys_alone),
    ("tablet-panes", t.step_tablet_panes),
    ("tablet-home", t.step_tablet_home),
    ("tablet-home-stands-still", results.step_stands_still),
    ("tablet-open-house-badges", results.step_open_house_badges),
    ("tablet-listing", t.step_tablet_listing),
    ("tablet-viewer-in-app-window", results.step_viewer_in_app_window),
    ("tablet-contact-agent", t.step_tablet_contact_agent),
    ("tablet-modal", t.step_tablet_modal),
    ("tablet-calculator-dot", t.step_tablet_calculator_dot),
    ("tablet-calculator-keys", k.step_tablet_calculator_keys),
    ("tablet-backdrop-tap", t.step_tablet_backdrop_tap),
    ("tablet-back-home", t.step_tablet_back_home),
    ("tablet-contact-agents-cc", t.step_tablet_contact_agents_cc),
    ("tablet-contact-agents-bad-cc-message", t.step_tablet_contact_agents_bad_cc_message),
    ("tablet-search-menu", tablet_search.step_tablet_search_menu),
    ("tablet-search-menu-close", tablet_search.step_tablet_search_menu_close),
    ("tablet-map-behind-address-search", tablet_search.step_tablet_map_behind_address_search),
    ("tablet-search-form", tablet_search.step_tablet_search_form),
    ("tablet-escape-closes", tablet_search.step_tablet_escape_closes),
    ("tablet-show-refused", tablet_search.step_tablet_show_refused),
    ("tablet-custom-boundary", tablet_search.step_tablet_custom_boundary),
    ("tablet-save-name", tablet_search.step_tablet_save_name),
    ("tablet-save-form-titled", tablet_search.step_tablet_save_form_titled),
    ("tablet-save-name-type", tablet_search.step_tablet_save_name_type),
    ("tablet-search-price", tablet_search.step_tablet_search_price),
    ("tablet-quit-asks", k.step_tablet_quit_asks),
    ("tablet-price-under-pointer", tablet_search.step_tablet_price_under_pointer),
    ("tablet-save-search", tablet_search.step_tablet_save_search),
    ("tablet-saved-searches", tablet_search.step_tablet_saved_searches),
    ("tablet-saved-searches-close", tablet_search.step_tablet_saved_searches_close),
    ("tablet-round-buttons-clear-of-charts", fl.step_round_buttons_clear_of_charts),
    ("tablet-detail-list-clear-of-share", fl.step_tablet_detail_list_clear_of_share),
    ("tablet-pdf-client-email", t.step_tablet_pdf_client_email),
    ("tablet-pdf-of-unsaved-edits", tablet_search.step_tablet_pdf_of_unsaved_edits),
    ("tablet-add-chart-backdrop", fl.step_add_chart_backdrop),
    ("tablet-unsaved-switch", tablet_search.step_tablet_unsaved_switch),
    ("tablet-building", t.step_tablet_building),
    ("tablet-recorded-sales", t.step_tablet_recorded_sales),
    ("tablet-building-listing", t.step_tablet_building_listing),
    ("tablet-tag-name-bound", t.step_tablet_tag_name_bound),
    ("tablet-tag-case-twin", f.step_tablet_tag_case_twin),
    ("tablet-past-listing-sold", t.step_tablet_past_listing_sold),
    ("tablet-compare-toggle-look", quick_compare.step_compare_toggle_look),
    ("tablet-account", t.step_tablet_account),
    ("tablet-account-escape", k.step_tablet_account_escape),
    ("tablet-tags", t.step_tablet_tags),
    ("tablet-tags-items", t.step_tablet_tags_items),
    ("tablet-tags-share-offers-no-report", f.step_tablet_tags_share_offers_no_report),
    ("tablet-tags-share-message", tagging.step_tablet_tags_share_message),
    ("tablet-tags-contact-agents-cc", t.step_tablet_tags_contact_agents_cc),
    ("tablet-contacts", t.step_tablet_contacts),
    ("tablet-removed-client-uncounted", t.step_tablet_removed_client_uncounted),
    ("tablet-sheet-fields-stay", t.step_tablet_sheet_fields_stay),
    ("tablet-add-client-group-done", t.step_tablet_add_client_group_done),
    ("tablet-add-client-send", t.step_tablet_add_client_send),
    ("tablet-new-discussion-names-client", tablet_discussions.step_tablet_new_discussion_names_client),
    ("tablet-new-discussion-bubble-thread", tablet_discussions.step_tablet_new_discussion_bubble_thread),
    ("tablet-discussions", tablet_discussions.step_tablet_discussions),
    ("tablet-discussion-read-and-blank-reply", tablet_discussions.step_tablet_discussion_read_and_blank_reply),
    ("tablet-thread-draft-kept", tablet_discussions.step_tablet_thread_draft_kept),
    ("tablet-discussions-search", tablet_discussions.step_tablet_discussions_search),
    ("tablet-inbox-suggestion-drop-down", map_cards_and_lists.step_inbox_suggestion_drop_down),
    ("tablet-thread-followed", discussions.step_thread_followed),
    ("tablet-my-listings", t.step_tablet_my_listings),
    ("tablet-price-click-keeps", tablet_search.step_tablet_price_click_keeps),
    ("tablet-price-show", tablet_search.step_tablet_price_show),
    ("tablet-home-again", t.step_tablet_home_again),
    ("form-saved-price-close", search_form.step_form_saved_price_close),
    ("form-amenity-saved", search_form.step_form_amenity_saved),
    ("tablet-overwrite-dated", tablet_search.step_tablet_overwrite_dated),
    ("tablet-map-after-show", search_form.step_map_after_show),
    ("tablet-settings-reset-password", t.step_tablet_settings_reset_password),
    ("tablet-settings-keys-as-they-come", t.step_tablet_settings_take_keys_as_they_come),
    ("tablet-contacts-after-settings", t.step_tablet_contacts_after_settings),
    ("tablet-listing-words", t.step_tablet_listing_words),
    ("tablet-help", t.step_tablet_help),
    ("tablet-contact-headers", t.step_tablet_contact_headers),
    ("tablet-contact-letter-stays", map_cards_and_lists.step_tablet_contact_letter_stays),
    ("tablet-boundary-opens-on-the-search", tablet_search.step_tablet_boundary_opens_on_the_search),
    ("tablet-pdf-button-picture", t.step_tablet_pdf_button_picture),
    ("tablet-reorder-each-x", t.step_tablet_reorder_each_x),
    ("tablet-charts-change-saves", tablet_search.step_tablet_charts_change_saves),
    ("tablet-profile-emptied-name", account.step_profile_emptied_name),
    ("tablet-slow-save-log-out", t.step_tablet_slow_save_log_out),
    ("tablet-terms-left-loading", signin.step_terms_left_loading),
    ("tablet-guest-save", tablet_search.step_tablet_guest_save),
    ("tablet-guest-account-clients", t.step_tablet_guest_account_clients),
)

PHONE_ROAD = (
    ("sign-in-lockout", signin.step_sign_in_lockout),
    ("sign-in-link-stays", fl.step_sign_in_link_stays),
    ("sign-in-by-keys-alone", k.step_sign_in_by_keys_alone),
    ("list", results.step_list),
    ("open-house-badges", results.step_open_house_badges),
    ("welcome-tour", results.step_welcome_tour),
    ("list-stands-still", results.step_stands_still),
    ("map", results.step_map),
    ("cluster", results.step_cluster),
    ("cluster-card-open-house", map_cards_and_lists.step_cluster_card_open_house),
    ("listing", results.step_listing),
    ("listing-hint", results.step_listing_hint),
    ("photo-viewer", results.step_photo_viewer),
    ("viewer-in-app-window", results.step_viewer_in_app_window),
    ("listing-tags", tagging.step_listing_tags),
    ("tag-name-bound", tagging.step_tag_name_bound),
    ("tag-case-twin", f.step_tag_case_twin),
    ("long-tag-strip", tagging.step_long_tag_strip),
    ("calculator", results.step_calculator),
    ("calculator-term", results.step_calculator_term),
    ("calculator-close", results.step_calculator_close),
    ("listing-charts", results.step_listing_charts),
    ("listing-similar", results.step_charts_row_end),
    ("discuss-sheet", discussions.step_discuss_sheet),
    ("discuss-new", discussions.step_discuss_new),
    ("discuss-send-where-it-stood", fl.step_discuss_send_where_it_stood),
    ("discuss-header", discussions.step_discuss_header),
    ("discuss-bubble", discussions.step_discuss_bubble),
    ("discuss-inbox", discussions.step_discuss_inbox),
    ("discuss-inbox-row", discussions.step_discuss_inbox_row),
    ("discuss-inbox-button", discussions.step_discuss_inbox_button),
    ("inbox-suggestion-drop-down", map_cards_and_lists.step_inbox_suggestion_drop_down),
    ("discuss-inbox-swipe", discussions.step_discuss_inbox_swipe),
    ("contact-agent", agent_mail.step_contact_agent),
    ("contact-agent-sent", agent_mail.step_contact_agent_sent),
    ("building", results.step_building),
    ("building-photo-share", results.step_building_photo_share),
    ("building-area-map", results.step_building_area_map),
    ("building-call", results.step_building_call),
    ("building-charts", results.step_building_charts),
    ("building-charts-end", results.step_charts_row_end),
    ("building-filter-by-address", results.step_building_filter_by_address),
    ("building-listings-change-under-wheel", results.step_building_listings_change_under_wheel),
    ("back-to-results", results.step_back_to_results),
    ("past-listing-sold", results.step_past_listing_sold),
    ("compare-toggle-look", quick_compare.step_compare_toggle_look),
    ("past-listing-back", results.step_past_listing_back),
    ("results-discuss", results.step_results_discuss),
    ("two-agents-mail-buttons", f.step_two_agents_mail_buttons),
    ("contact-agents", agent_mail.step_contact_agents),
    ("several-agents-send-stays", fl.step_several_agents_send_stays),
    ("edit-search", search_form.step_edit_search),
    ("price-min-above-max", search_form.step_price_min_above_max),
    ("edit-search-again", search_form.step_edit_search_again),
    ("price-picker", search_form.step_price_picker),
    ("quit-asks", k.step_quit_asks),
    ("neighbourhoods", search_form.step_neighbourhoods),
    ("neighbourhood-group", search_form.step_neighbourhood_group),
    ("checked-group-children", map_cards_and_lists.step_checked_group_children),
    ("custom-boundary", search_form.step_custom_boundary),
    ("bedrooms", search_form.step_bedrooms),
    ("apply-refused", search_form.step_apply_refused),
    ("apply", search_form.step_apply),
    ("save", search_form.step_save),
    ("escape-closes", signin.step_escape_closes),
    ("clients", clients.step_clients),
    ("contact-letter-stays", map_cards_and_lists.step_contact_letter_stays),
    ("clients-search", clients.step_clients_search),
    ("clients-search-nobody", f.step_clients_search_nobody),
    ("clients-swipe", clients.step_clients_swipe),
    ("clients-card", clients.step_clients_card),
    ("clients-card-discussions", clients.step_clients_card_discussions),
    ("clients-card-header-and-words", clients.step_clients_card_header_and_words),
    ("clients-card-group", clients.step_clients_card_group),
    ("clients-groups", clients.step_clients_groups),
    ("clients-add", clients.step_clients_add),
    ("clients-add-send", clients.step_clients_add_send),
    ("clients-add-group-done", clients.step_clients_add_group_done),
    ("clients-add-by-words", clients.step_clients_add_by_words),
    ("clients-add-late-refusal", f.step_clients_add_late_refusal),
    ("clients-close", clients.step_clients_close),
    ("tags", tagging.step_tags),
    ("tags-swipe", tagging.step_tags_swipe),
    ("tags-apply", tagging.step_tags_apply),
    ("tags-share", tagging.step_tags_share),
    ("tags-share-message", tagging.step_tags_share_message),
    ("tags-share-send-above-done", tagging.step_share_send_above_done),
    ("tags-share-refused", tagging.step_tags_share_refused),
    ("tags-share-back", tagging.step_tags_share_back),
    ("tags-change-keeps-share", tagging.step_tags_change_keeps_share),
    ("tags-back-keeps-place", tagging.step_tags_back_keeps_place),
    ("compare-add", quick_compare.step_compare_add),
    ("compare-open", quick_compare.step_compare_open),
    ("compare-hint", results.step_compare_hint),
    ("compare-remove", quick_compare.step_compare_remove),
    ("report-open", reports.step_report_open),
    ("report-type", reports.step_report_type),
    ("report-generate", reports.step_report_generate),
    ("report-created", reports.step_report_created),
    ("report-leave", reports.step_report_leave),
    ("saved-search-open", search_form.step_saved_search_open),
    ("saved-searches-close", search_form.step_saved_searches_close),
    ("market-report-open", reports.step_market_report_open),
    ("market-report-round-buttons-clear", fl.step_round_buttons_clear_of_charts),
    ("market-report-count", reports.step_market_report_count),
    ("market-report-limit", reports.step_market_report_limit),
    ("market-report-reorder", reports.step_market_report_reorder),
    ("market-report-reorder-close", reports.step_market_report_reorder_close),
    ("market-report-pdf", reports.step_market_report_pdf),
    ("market-report-client-email", reports.step_market_report_client_email),
    ("detail-list-open", reports.step_detail_list_open),
    ("detail-list-clear-of-share", fl.step_detail_list_clear_of_share),
    ("detail-list-sort", reports.step_detail_list_sort),
    ("detail-list-row", reports.step_detail_list_row),
    ("detail-list-close", reports.step_detail_list_close),
    ("account-open", account.step_account_open),
    ("account-discussions", account.step_account_discussions),
    ("account-thread-reply", discussions.step_thread_reply),
    ("account-thread-draft-kept", discussions.step_thread_draft_kept),
    ("account-thread-followed", discussions.step_thread_followed),
    ("account-invite", account.step_account_invite),
    ("account-settings", account.step_account_settings),
    ("profile-back-asks", account.step_profile_back_asks),
    ("account-help", account.step_account_help),
    ("account-close", account.step_account_close),
    ("account-escape", k.step_account_escape),
    ("form-saved-price-close", search_form.step_form_saved_price_close),
    ("form-amenity-saved", search_form.step_form_amenity_saved),
    ("map-after-show", search_form.step_map_after_show),
    ("save-long-name", search_form.step_save_long_name),
    # The long name saved the changed search: another change for the steps that want one not saved.
    ("map-after-show-again", search_form.step_map_after_show),
    ("unsaved-switch", search_form.step_unsaved_switch),
    ("saved-searches-new-while-held", search_form.step_new_search_while_held),
    ("cma-sale-over-rental", reports.step_cma_sale_over_rental),
    ("cma-show-sheet-photo", reports.step_cma_show_sheet_photo),
    ("cma-required-delivery", reports.step_cma_required_delivery),
    ("cma-listings-by-tag-scroll", reports.step_cma_listings_by_tag_scroll),
    ("compare-before-restart", quick_compare.step_compare_before_restart),
)

# The phone's new tag on the demo search's first listing, then a restart in a home of its own, signed in again
# as the agent, and that listing's tags.
TAGS_AFTER_RESTART = (
    ("restart-sign-in", signin.step_sign_in),
    ("restart-list", results.step_list),
    ("restart-welcome-tour", results.step_welcome_tour),
    ("tags-after-restart", tagging.step_tags_after_restart),
)
# In a fresh session of the agent's (the log-out ends it), the editor over the account panel, Back while the
# save runs, then LOG OUT.
SLOW_SAVE = (
    ("slow-save-sign-in", signin.step_sign_in),
    ("slow-save-list", results.step_list),
    ("slow-save-welcome-tour", results.step_welcome_tour),
    ("slow-save-log-out", account.step_slow_save_log_out),
    ("slow-save-terms-left-loading", signin.step_terms_left_loading),
)
CLIENT = (
    ("client-sign-in", signin.step_client_sign_in),
    ("client-welcome-tour", results.step_welcome_tour),
    ("client-profile-emptied-name", account.step_profile_emptied_name),
    ("client-profile-empty-last-name", account.step_profile_empty_last_name),
    ("client-agent-card", clients.step_client_agent_card),
    ("client-add-agent", clients.step_client_add_agent),
    ("client-discussions-search", clients.step_client_discussions_search),
    ("client-discussion-rental-header", discussions.step_discussion_rental_header),
    # What the client finds once she signs in again (client-sheet-bubble-reads).
    ("client-agent-shares-a-listing", discussions.step_agent_shares_the_first_row),
)
# A guest, signed out: the discussions from a row and from the panel, the price range on the pad, the tags.
GUEST = (
    ("guest-skip-escape", guest.step_guest_skip_by_escape),
    ("guest-welcome-tour", results.step_welcome_tour),
    ("guest-discussions-from-a-row", guest.step_guest_discussions_from_a_row),
    ("guest-price-range", guest.step_guest_price_range),
    ("guest-discussions-from-the-panel", guest.step_guest_discussions_from_the_panel),
    ("guest-account-clients", guest.step_guest_account_clients),
    ("guest-tags", guest.step_guest_tags),
)


def road(w, steps):
    """Runs the steps in order until one fails; whether all passed."""
    return all(w.run_step(name, step) for name, step in steps)


def started_again(w, start, home, how=""):
    """The app started again by `start` (the driver's restart or kill-and-restart); a start that fails is a failure
    of the walk."""
    try:
        start(w.device, home)
        return True
    except StepFailed as failure:
        err(f"walk: {w.device}: the app did not start again{how}: {failure.reason}")
        w.failures += 1
        return False


def restarted(w, home):
    """The app started again in a fresh home."""
    return started_again(w, w.restart_app, home)


def killed(w, home):
    """The app killed (no clean exit) and started again in the same home."""
    return started_again(w, w.kill_and_restart_app, home, " after its kill")


def walk_tablet(w):
    road(w, TABLET_ROAD)
    walk_tablet_kill(w)
    # The address the tablet's ADD CLIENT invited signs up.
    if restarted(w, "tablet-invited-home"):
        w.run_step("tablet-invited-sign-up", t.step_tablet_invited_sign_up)
    if restarted(w, "tablet-guest-home"):
        walk_tablet_guest(w)


def walk_tablet_guest(w):
    """A fresh guest on the tablet, whose first list's notifications question Return answers."""
    w.run_step("tablet-guest-skip-return", guest.step_tablet_guest_skip_by_return)


def walk_phone_guest(w):
    """A fresh guest on the phone (the welcome tour and the notifications question, answered by Escape) and what
    a guest finds signed out, on its own."""
    road(w, GUEST)


def walk_tablet_kill(w, home="tablet-kill-home"):
    """A sign-in outlives a run that ends without its clean exit. A discussion the client started meanwhile is
    loaded, unread, as the app starts again."""
    if (restarted(w, home) and w.run_step("tablet-sign-in-before-a-kill", t.step_tablet_sign_in)
            and w.run_step("tablet-client-shares-a-listing", tablet_discussions.step_tablet_client_shares_the_first_row)
            and killed(w, home)
            and w.run_step("tablet-signed-in-after-a-kill", t.step_tablet_signed_in_after_a_kill)):
        w.run_step("tablet-sheet-bubble-reads", tablet_discussions.step_tablet_sheet_bubble_reads)


def walk_tablet_new_discussion(w):
    if w.run_step("tablet-sign-in", t.step_tablet_sign_in):
        w.run_step("tablet-new-discussion-bubble-thread", tablet_discussions.step_tablet_new_discussion_bubble_thread)


def walk_tablet_contact_agents_cc(w):
    road(w, (("tablet-sign-in", t.step_tablet_sign_in), ("tablet-home", t.step_tablet_home),
             ("tablet-contact-agents-cc", t.step_tablet_contact_agents_cc), ("tablet-tags", t.step_tablet_tags),
             ("tablet-tags-items", t.step_tablet_tags_items),
             ("tablet-tags-share-message", tagging.step_tablet_tags_share_message),
             ("tablet-tags-contact-agents-cc", t.step_tablet_tags_contact_agents_cc)))


def walk_tablet_show_refused(w):
    road(w, (("tablet-sign-in", t.step_tablet_sign_in), ("tablet-home", t.step_tablet_home),
             ("tablet-show-refused", tablet_search.step_tablet_show_refused)))


def walk_phone_forms(w):
    """The phone's road to the forms' own words and marks, on its own (scripts/walk/forms.py)."""
    road(w, (("sign-in", signin.step_sign_in), ("list", results.step_list), ("welcome-tour", results.step_welcome_tour),
             ("map", results.step_map), ("cluster", results.step_cluster),
             ("cluster-card-open-house", map_cards_and_lists.step_cluster_card_open_house), ("listing", results.step_listing),
             ("listing-hint", results.step_listing_hint), ("listing-tags", tagging.step_listing_tags),
             ("tag-case-twin", f.step_tag_case_twin), ("building", results.step_building),
             ("building-photo-share", results.step_building_photo_share), ("back-to-results", results.step_back_to_results),
             ("results-discuss", results.step_results_discuss),
             ("two-agents-mail-buttons", f.step_two_agents_mail_buttons), ("clients", clients.step_clients),
             ("clients-search", clients.step_clients_search), ("clients-search-nobody", f.step_clients_search_nobody),
             ("clients-add-send", clients.step_clients_add_send),
             ("clients-add-late-refusal", f.step_clients_add_late_refusal)))


def walk_phone_looks(w):
    """The phone's road to what reads alike on every road and what a form says it did (scripts/walk/map_cards_and_lists.py),
    on its own."""
    road(w, (("sign-in", signin.step_sign_in), ("list", results.step_list), ("welcome-tour", results.step_welcome_tour),
             ("map", results.step_map), ("cluster", results.step_cluster),
             ("cluster-card-open-house", map_cards_and_lists.step_cluster_card_open_house), ("listing", results.step_listing),
             ("listing-hint", results.step_listing_hint), ("listing-back-to-map", map_cards_and_lists.step_listing_back_to_map),
             ("contact-agents", agent_mail.step_contact_agents),
             ("edit-search", search_form.step_edit_search), ("neighbourhoods", search_form.step_neighbourhoods),
             ("neighbourhood-group", search_form.step_neighbourhood_group),
             ("checked-group-children", map_cards_and_lists.step_checked_group_children)))


def walk_phone_consent(w):
    """The phone's road of an agent asked by his clients' invitations (scripts/walk/consent.py), on its own."""
    road(w, (("sign-in", signin.step_sign_in), ("list", results.step_list), ("welcome-tour", results.step_welcome_tour),
             ("clients", clients.step_clients), ("clients-invitations", consent.step_phone_clients_invitations)))


def walk_phone_once(w):
    """The phone's road to what is made once and what asks first (scripts/walk/once.py), on its own."""
    road(w, (("sign-in", signin.step_sign_in), ("list", results.step_list), ("welcome-tour", results.step_welcome_tour),
             ("profile-long-name", once.step_profile_long_name),
             ("saved-search-delete-asks", once.step_saved_search_delete_asks),
             ("clients", clients.step_clients), ("invite-double-click", once.step_invite_double_click)))


def walk_tablet_once(w):
    """The same on the tablet."""
    road(w, (("tablet-sign-in", t.step_tablet_sign_in), ("tablet-home", t.step_tablet_home),
             ("tablet-profile-long-name", once.step_profile_long_name),
             ("tablet-saved-search-delete-asks", once.step_saved_search_delete_asks),
             ("tablet-contacts", t.step_tablet_contacts), ("tablet-invite-double-click", once.step_invite_double_click)))


def walk_tablet_forms(w):
    """The tablet's road to the forms' own words (scripts/walk/forms.py), on its own."""
    road(w, (("tablet-sign-in", t.step_tablet_sign_in), ("tablet-home", t.step_tablet_home),
             ("tablet-building", t.step_tablet_building),
             ("tablet-building-photo-share", f.step_tablet_building_photo_share),
             ("tablet-tags", t.step_tablet_tags), ("tablet-tags-items", t.step_tablet_tags_items),
             ("tablet-tags-share-offers-no-report", f.step_tablet_tags_share_offers_no_report),
             ("tablet-contacts", t.step_tablet_contacts),
             ("tablet-add-client-late-refusal", f.step_tablet_add_client_late_refusal)))


def walk_tablet_lists(w):
    """The tablet's lists as the wheel and a search leave them (scripts/walk/map_cards_and_lists.py), on their own."""
    road(w, (("tablet-sign-in", t.step_tablet_sign_in), ("tablet-home", t.step_tablet_home),
             ("tablet-contact-letter-stays", map_cards_and_lists.step_tablet_contact_letter_stays),
             ("tablet-discussions", tablet_discussions.step_tablet_discussions),
             ("tablet-inbox-suggestion-drop-down", map_cards_and_lists.step_inbox_suggestion_drop_down)))


def walk_phone_reply_draft(w):
    """[phone] A reply typed into a discussion and not sent: kept for its thread by Back, asked about by Ctrl+Q,
    CANCEL keeping it and DISCARD ending the app (scripts/walk/discussions.py), on its own."""
    road(w, (("sign-in", signin.step_sign_in), ("list", results.step_list), ("welcome-tour", results.step_welcome_tour),
             ("account-open", account.step_account_open),
             ("account-thread-draft-kept", discussions.step_thread_draft_kept),
             ("account-thread-reply-by-keys", discussions.step_thread_reply_by_keys),
             ("account-thread-draft-discarded", discussions.step_thread_draft_discarded)))


def walk_tablet_reply_draft(w):
    """[tablet] The same beside the tablet's discussions list: kept by another row chosen and by the discussions
    left and opened again, asked about by Ctrl+Q, CANCEL keeping it and DISCARD ending the app
    (scripts/walk/tablet_discussions.py), on its own."""
    road(w, (("tablet-sign-in", t.step_tablet_sign_in), ("tablet-home", t.step_tablet_home),
             ("tablet-discussions", tablet_discussions.step_tablet_discussions),
             ("tablet-thread-draft-kept", tablet_discussions.step_tablet_thread_draft_kept),
             ("tablet-thread-reply-by-keys", tablet_discussions.step_tablet_thread_reply_by_keys),
             ("tablet-thread-draft-discarded", tablet_discussions.step_tablet_thread_draft_discarded)))


# The main tasks after the sign-in (the share form among them), by keys alone (scripts/walk/keys_alone.py).
KEYS_ALONE_TASKS = (("keys-home", ka.step_keys_home), ("keys-search-shown", ka.step_keys_search_shown),
                    ("keys-sort-menu", ka.step_keys_sort_menu),
                    ("keys-search-saved", ka.step_keys_search_saved), ("keys-tag-applied", ka.step_keys_tag_applied),
                    ("keys-share-sent", ka.step_keys_share_sent), ("keys-reply-stored", ka.step_keys_reply_stored))


def keys_alone(w):
    """The device's sign-in from the landing by keys alone, the pointer never used (scripts/walk/shell_keys.py), the
    main tasks after it (scripts/walk/keys_alone.py), then in a fresh home Return in the search form's price
    running SHOW (scripts/walk/keys_show.py) and, the map asking for the location, the results map by keys
    (scripts/walk/map_keys.py); whether all passed."""
    tablet = w.device == "tablet"
    prefix = "tablet-" if tablet else ""
    sign_in = k.step_tablet_sign_in_by_keys_alone if tablet else k.step_sign_in_by_keys_alone
    passed = road(w, ((f"{prefix}sign-in-by-keys-alone", sign_in),)
                  + tuple((f"{prefix}{name}", step) for name, step in KEYS_ALONE_TASKS))
    if not restarted(w, f"{prefix}map-keys-home"):
        return False
    # The phone's price step ends the welcome tour the first list brings. On the tablet the first list's questions
    # (the notifications, then the map's location five seconds on) are answered first: one that came over the
    # search form would take the Return typed into its price.
    first = ((f"{prefix}keys-home-again", ka.step_keys_home),) if tablet else ()
    return road(w, ((f"{prefix}sign-in-by-keys-alone-again", sign_in),) + first + (
        (f"{prefix}return-in-the-price-shows",
         keys_show.step_tablet_return_in_the_price_shows if tablet else keys_show.step_return_in_the_price_shows),
        (f"{prefix}map-by-keys", map_keys.step_tablet_map_by_keys if tablet else map_keys.step_map_by_keys))
    ) and passed


def walk_phone_keys(w):
    """[phone] The sign-in, the main tasks and the results map by keys alone; the phone's road signs in so
    too."""
    keys_alone(w)


def walk_tablet_keys(w):
    """[tablet] The same on the tablet."""
    keys_alone(w)


def walk_keys(w):
    """The tablet's keys-alone road, then the phone's in a fresh home (the display is the first device's size,
    which the phone's window fits)."""
    keys_alone(w)
    w.device = "phone"
    if restarted(w, "phone-keys-home"):
        keys_alone(w)


def walk_phone_lists(w):
    """The phone's lists as the wheel and a search leave them (scripts/walk/map_cards_and_lists.py), on their own."""
    road(w, (("sign-in", signin.step_sign_in), ("list", results.step_list), ("welcome-tour", results.step_welcome_tour),
             ("clients", clients.step_clients), ("contact-letter-stays", map_cards_and_lists.step_contact_letter_stays),
             ("clients-close", clients.step_clients_close), ("map", results.step_map), ("cluster", results.step_cluster),
             ("listing", results.step_listing), ("listing-hint", results.step_listing_hint),
             ("discuss-sheet", discussions.step_discuss_sheet), ("discuss-new", discussions.step_discuss_new),
             ("discuss-send-where-it-stood", fl.step_discuss_send_where_it_stood),
             ("discuss-header", discussions.step_discuss_header), ("discuss-bubble", discussions.step_discuss_bubble),
             ("discuss-inbox", discussions.step_discuss_inbox),
             ("inbox-suggestion-drop-down", map_cards_and_lists.step_inbox_suggestion_drop_down)))


def walk_phone_charts(w):
    """The phone's road to the charts' "+" on a report of five charts (one taken off, which the phone's road keeps
    for its later steps), on its own."""
    road(w, (("sign-in", signin.step_sign_in), ("list", results.step_list), ("welcome-tour", results.step_welcome_tour),
             ("market-report-open", reports.step_market_report_open),
             ("add-chart-backdrop", fl.step_add_chart_backdrop)))


def walk_phone_past_sold(w):
    """The phone's road to a past listing whose closing is on record and the compare toggle's look on its screen
    (scripts/walk/results.py, quick_compare.py), on its own."""
    road(w, (("sign-in", signin.step_sign_in), ("list", results.step_list), ("welcome-tour", results.step_welcome_tour),
             ("past-listing-sold", results.step_past_listing_sold), ("listing-hint", results.step_listing_hint),
             ("compare-toggle-look", quick_compare.step_compare_toggle_look),
             ("past-listing-back", results.step_past_listing_back)))


def walk_tablet_past_sold(w):
    """The same on the tablet (scripts/walk/tablet.py, quick_compare.py), on its own."""
    road(w, (("tablet-sign-in", t.step_tablet_sign_in), ("tablet-home", t.step_tablet_home),
             ("tablet-past-listing-sold", t.step_tablet_past_listing_sold),
             ("tablet-compare-toggle-look", quick_compare.step_compare_toggle_look)))


def walk_phone_listings_and_map(w):
    """[phone] What reads alike on every road (scripts/walk/listings_and_map.py), on its own: the sort named as its row,
    the card strip resting on a card, the photo standing still as "Photo copied" comes, and a building found by
    its address typed with the unit."""
    road(w, (("sign-in", signin.step_sign_in), ("list", results.step_list), ("welcome-tour", results.step_welcome_tour),
             ("clients", clients.step_clients),
             ("contact-letters-after-end", listings_and_map.step_contact_letters_after_end),
             ("clients-close", clients.step_clients_close),
             ("sort-named-as-its-row", listings_and_map.step_sort_named_as_its_row),
             ("map", results.step_map), ("map-pin-numbers", listings_and_map.step_map_pin_numbers),
             ("cluster", results.step_cluster),
             ("card-strip-rests-on-a-card", listings_and_map.step_card_strip_rests_on_a_card),
             ("listing", results.step_listing), ("listing-hint", results.step_listing_hint),
             ("building", results.step_building), ("photo-stays-as-copied", listings_and_map.step_photo_stays_as_copied),
             ("back-to-results", results.step_back_to_results),
             ("address-with-unit", listings_and_map.step_address_with_unit)))


def walk_tablet_listings_and_map(w):
    """[tablet] The same on the tablet (scripts/walk/listings_and_map.py), on its own: the sort named as its row, a
    listing opened from its building's current listings with its monthlies, and a building found by its address
    typed with the unit."""
    road(w, (("tablet-sign-in", t.step_tablet_sign_in), ("tablet-home", t.step_tablet_home),
             ("tablet-sort-named-as-its-row", listings_and_map.step_sort_named_as_its_row),
             ("tablet-map-pin-numbers", listings_and_map.step_map_pin_numbers),
             ("tablet-contact-letters-after-end", listings_and_map.step_tablet_contact_letters_after_end),
             ("tablet-building", t.step_tablet_building),
             ("tablet-building-current-listing", listings_and_map.step_tablet_building_current_listing),
             ("tablet-shown-listing-pin", listings_and_map.step_map_pin_numbers),
             ("tablet-building-listing-monthlies", listings_and_map.step_tablet_building_listing_monthlies),
             ("tablet-address-with-unit", listings_and_map.step_tablet_address_with_unit)))


READER = (
    ("reader-landing", reader.step_landing_read),
    ("reader-sign-in-by-keys", reader.step_sign_in_by_keys),
    ("reader-results", reader.step_results_read),
)


def walk_reader(w):
    """The screen reader's road on the tablet, then on the phone in a fresh home: read, pressed and typed over
    AT-SPI and keys alone."""
    try:
        if road(w, READER):
            w.device = "phone"
            if restarted(w, "phone-home"):
                road(w, READER)
    finally:
        if getattr(w, "reader", None):
            w.reader.close()
            w.reader = None


def walk_phone(w):
    # The compare list outlives a clean restart in the same home.
    if road(w, PHONE_ROAD) and started_again(w, w.restart_app, "home", " in the same home"):
        w.run_step("compare-after-restart", quick_compare.step_compare_after_restart)
    if w.run_step("tag-list-after-create", tagging.step_tag_list_after_create) and restarted(w, "agent-home-again"):
        road(w, TAGS_AFTER_RESTART)
    if restarted(w, "slow-save-home"):
        road(w, SLOW_SAVE)
    # Only a save that went through can be looked for after a restart.
    if restarted(w, "client-home") and road(w, CLIENT) and restarted(w, "client-home-again"):
        if (w.run_step("client-profile-after-restart", account.step_profile_after_restart)
                and w.run_step("client-sheet-bubble-reads", discussions.step_client_sheet_bubble_reads)
                and killed(w, "client-home-again")):
            w.run_step("client-signed-in-after-a-kill", signin.step_signed_in_after_a_kill)
    if restarted(w, "invited-home"):
        w.run_step("invited-sign-up", signin.step_invited_sign_up)
    if restarted(w, "guest-home"):
        road(w, GUEST)


SANITIZER_REPORT = re.compile(r"ERROR: (Address|Leak)Sanitizer|runtime error:")


# What the walk can walk, each on its device: a device's whole road (both by default), or a part of one on
# its own (its screenshots in build/<preset>/walk/<name>/), to try a step that fails now and then many times
# in a row (--repeat N) without the road before it. What each part walks is in WALK_NOTES below, which
# --help prints.
WALKS = {
    "phone": ("phone", walk_phone),
    "tablet": ("tablet", walk_tablet),
    "tablet-kill": ("tablet", walk_tablet_kill),
    "tablet-new-discussion": ("tablet", walk_tablet_new_discussion),
    "tablet-contact-agents-cc": ("tablet", walk_tablet_contact_agents_cc),
    "tablet-show-refused": ("tablet", walk_tablet_show_refused),
    "two-people": ("phone", two.walk_two_people),
    "phone-forms": ("phone", walk_phone_forms),
    "phone-looks": ("phone", walk_phone_looks),
    "phone-charts": ("phone", walk_phone_charts),
    "phone-consent": ("phone", walk_phone_consent),
    "tablet-forms": ("tablet", walk_tablet_forms),
    "phone-once": ("phone", walk_phone_once),
    "tablet-once": ("tablet", walk_tablet_once),
    "tablet-lists": ("tablet", walk_tablet_lists),
    "phone-lists": ("phone", walk_phone_lists),
    "phone-reply-draft": ("phone", walk_phone_reply_draft),
    "tablet-reply-draft": ("tablet", walk_tablet_reply_draft),
    "phone-keys": ("phone", walk_phone_keys),
    "tablet-keys": ("tablet", walk_tablet_keys),
    "keys": ("tablet", walk_keys),
    "phone-guest": ("phone", walk_phone_guest),
    "tablet-guest": ("tablet", walk_tablet_guest),
    "phone-listings-and-map": ("phone", walk_phone_listings_and_map),
    "tablet-listings-and-map": ("tablet", walk_tablet_listings_and_map),
    "phone-past-sold": ("phone", walk_phone_past_sold),
    "reader": ("tablet", walk_reader),
    "tablet-past-sold": ("tablet", walk_tablet_past_sold),
}
# The parts walked as a screen reader walks them: the app on the desktop's accessibility bus, and no click of
# the walk's own (a permission question is the reader's to answer).
READER_WALKS = ("reader",)
# What each part walks, from a fresh start unless it says otherwise; a part without a note here is listed
# by its name alone.
WALK_NOTES = {
    "phone": "the phone's whole road",
    "tablet": "the tablet's whole road",
    "tablet-kill": "the tablet's sign-in, the client's share, the kill and the share opened from its listing's sheet",
    "tablet-new-discussion": "the sign-in, a discussion started from a listing's sheet and opened again from its "
                             "bubble",
    "tablet-contact-agents-cc": "the sign-in and CONTACT LISTING AGENTS from the results and from the tagged items, "
                                "with addresses in CC that are none, and SHARE TAGGED ITEMS' message typed with no "
                                "Done bar over the screen",
    "tablet-show-refused": "the sign-in and the search form's SHOW whose list is refused, then unanswered",
    "two-people": "two apps at once against one stand-in: the client's phone (this part's display and stand-in) "
                  "and the agent's tablet (a display of its own); each one's work reaches the other's screens as "
                  "they run (two.py)",
    "phone-forms": "the sign-in, Share in a building's photo viewer, the mail form of a listing of two agents and "
                   "ADD CLIENT's refusal that answers after its form went, while the next form is open (forms.py)",
    "phone-looks": "the sign-in, a map cluster card's open-house badge, CONTACT LISTING AGENTS' word that its mails "
                   "went and a checked group's neighborhoods in the places picker (map_cards_and_lists.py)",
    "phone-charts": "the sign-in, the demo search's charts, one taken off and the \"+\"'s data sets on plain white "
                    "(sign_in_sends_and_charts.py)",
    "phone-consent": "the agent's sign-in on the phone and MY CLIENTS asking about two clients' invitations, one "
                     "accepted and one refused (consent.py, whose other steps are in two-people)",
    "tablet-forms": "the tablet's sign-in, Share in a building's photo viewer and ADD CLIENT's late refusal",
    "phone-once": "the sign-in, a 300-character name in the profile editor said before it is sent, a saved "
                  "search's delete asking first (CANCEL keeps it, DELETE deletes it) and ADD CLIENT's invitation "
                  "clicked twice 0.1 s apart sending one, whose mail carries its link (once.py; GENERATE REPORT's "
                  "double click is in the phone's road, reports.py)",
    "tablet-once": "the same on the tablet",
    "tablet-lists": "the tablet's sign-in, CLIENTS' section letter after a notch of the wheel and the inbox's "
                    "contact suggestion ending as a drop-down",
    "phone-lists": "the same on the phone (map_cards_and_lists.py)",
    "phone-reply-draft": "the sign-in and a discussion's reply typed and not sent, kept for its thread by Back, "
                         "asked about by Ctrl+Q (\"DISCARD CHANGES?\"), CANCEL keeping it and DISCARD ending the app "
                         "(discussions.py)",
    "phone-keys": "the sign-in from the landing by keys alone, as the devices' roads sign in (shell_keys.py), then by "
                  "keys alone, the pointer parked outside the window, a search shown, saved under a typed name, a "
                  "tag created on a listing, tagged items shared from the share form and a reply of two lines stored "
                  "in a discussion, each checked on the "
                  "stand-in (keys_alone.py); then in a fresh home the results map by keys: a cluster reached by Tab, "
                  "opened by Return, Escape, + (map_keys.py), after Return in the search form's price "
                  "pressing SHOW (keys_show.py)",
    "tablet-keys": "the same on the tablet",
    "keys": "tablet-keys, then phone-keys in a fresh home: the part the test command walks",
    "tablet-reply-draft": "the same beside the tablet's discussions list, kept by another row chosen and by the "
                          "discussions left and opened again (tablet_discussions.py)",
    "phone-guest": "a fresh guest past \"Skip for now\", the notifications question over the welcome tour answered "
                   "by Escape, and the guest's signed-out screens (guest.py)",
    "tablet-guest": "a fresh guest on the tablet, the first list's question answered by Return (the tablet's road "
                    "ends with it)",
    "phone-listings-and-map": "the sign-in, MY CLIENTS' section letters never one over another after End, the sort named "
                      "as the sort panel's row, the map's pins each saying how many listings they hold (no number "
                      "for one), the map's card strip coming to rest on a card after a swipe, the photo viewer's "
                      "photo standing still as \"Photo copied\" comes and SEARCH BY ADDRESS with a unit typed after "
                      "the address (listings_and_map.py)",
    "tablet-listings-and-map": "the same sort, the map's pins, CLIENTS' letters after End, the shown listing's pin with no "
                       "number, a listing opened from its building's CURRENT LISTINGS showing its monthlies, and the "
                       "address with its unit",
    "phone-past-sold": "against the whole sample market of scripts/run.sh: the sign-in, SEARCH BY ADDRESS to The "
                       "Amberly, its PAST LISTINGS filtered to 53 Dunmere Lane #16E, whose row and screen read SOLD, "
                       "and the compare toggle's look there (the walk's own small market has no such unit: the roads "
                       "walk one of its own of the same kind, SOLD_PAST_LISTINGS in results.py)",
    "tablet-past-sold": "the same on the tablet",
    "reader": "with the desktop's accessibility bus: the screen reader's road on the tablet, then the phone, over "
              "AT-SPI alone (the landing's buttons read, the sign-in by keys, three rows read and one opened; "
              "reader.py)",
}


def parts_help():
    """The parts --help lists: each name, its device and what it walks, in WALKS's order."""
    lines = ["parts:"]
    for name, (device, _) in WALKS.items():
        note = WALK_NOTES.get(name)
        lines.append(f"  {name} ({device})" + (f": {note}" if note else ""))
    return "\n".join(lines) + "\n"


# The parts walked against the whole sample market, whose seeding takes a minute or more on a busy machine; the
# others against the walk's own small market.
WHOLE_MARKET_WALKS = ("phone-past-sold", "tablet-past-sold")


def walk_device(w, name, round_=0, repeat=1):
    device, walk = WALKS[name]
    w.device = device
    w.times_name = name
    w.walk_dir = os.path.join(w.walk_root, name)
    shutil.rmtree(w.walk_dir, ignore_errors=True)
    os.makedirs(w.walk_dir)
    w.work = new_work_dir()
    w.dump = os.path.join(w.work, "views.txt")
    w.step_number = 0
    w.seed_size, w.server_start_s = (20000, 180) if name in WHOLE_MARKET_WALKS else (600, 30)
    # The app's start is no input of the user's: nothing is timed from the last click of the device before.
    w.reset_input()
    try:
        try:
            # The tablet opens in landscape (1,366 x 1,024), which fits its display unscaled.
            w.start_display(os.environ.get("VELTMOOR_WALK_PHONE_DISPLAY") or "1280x1000" if device == "phone"
                            else os.environ.get("VELTMOOR_WALK_TABLET_DISPLAY") or "1400x1100")
            w.start_session_bus()
            w.reading = name in READER_WALKS
            w.app_env = {}
            if w.reading:
                w.start_accessibility_bus()
            w.start_server()
        except StepFailed as failure:
            err(f"walk: {failure.reason}")
            w.failures += 1
            return
        w.start_app(device)
        try:
            w.window_geometry()
        except StepFailed as failure:
            err(f"walk: {device}: the app shows no window: {failure.reason}")
            with open(os.path.join(w.work, "app.log"), encoding="utf-8", errors="replace") as file:
                sys.stderr.write(file.read())
            w.failures += 1
            return
        rounds = f" (round {round_ + 1} of {repeat})" if repeat > 1 else ""
        log(f"walk: {name} on {os.environ.get('DISPLAY')}, stand-in at {w.api}, screenshots in {w.walk_dir}{rounds}")
        walk(w)
    finally:
        w.end_and_keep_logs()
    # Under the sanitizers (VELTMOOR_PRESET=asan) a report in either log fails the walk.
    reports = []
    for name in ("app.log", "server.log"):
        try:
            with open(os.path.join(w.walk_dir, name), encoding="utf-8", errors="replace") as file:
                lines = file.read().split("\n")
        except OSError:
            continue
        for at, line in enumerate(lines):
            if SANITIZER_REPORT.search(line):
                reports += lines[at:at + 13]
    if reports:
        err(f"walk: {device}: sanitizer reports in {w.walk_dir}/app.log or server.log:")
        err("\n".join(reports[:80]))
        w.failures += 1


def main(argv):
    root_dir = checkout_for_the_display(__file__)
    usage = "usage: scripts/walk.sh [--no-build] [--repeat N] [PART]... (the parts: --help)"
    build = True
    devices = []
    repeat = 1
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg in WALKS:
            devices.append(arg)
        elif arg == "--no-build":
            build = False
        elif arg == "--repeat" and args and args[0].isdigit() and int(args[0]) > 0:
            repeat = int(args.pop(0))
        elif arg in ("-h", "--help"):
            print(usage + "\n")
            print(__doc__.strip() + "\n")
            print(parts_help())
            print(SETTINGS, end="")
            return 0
        else:
            err(usage)
            return 2
    devices = devices or ["phone", "tablet"]
    preset = os.environ.get("VELTMOOR_PRESET") or "debug"
    budgets = os.environ.get("VELTMOOR_WALK_BUDGETS") or ("enforce" if preset == "release" else "report")

    subprocess.run(["bash", "scripts/install-deps.sh"], check=True)
    # The test command has just built everything and says so with --no-build.
    if build:
        subprocess.run(["cmake", "--preset", preset], stdout=subprocess.DEVNULL, check=True)
        subprocess.run(["cmake", "--build", "--preset", preset, "-j", os.environ.get("VELTMOOR_JOBS") or
                        str(os.cpu_count()), "--target", "veltmoor", "veltmoor-server"], check=True)
    # The app and the stand-in talk over loopback only, and what the app shows must not depend on the
    # machine's own links (a build machine may have no route out, and the app then said "No Internet
    # Connection" and refused to open a listing). Where it may, the walk runs in a network namespace of its
    # own whose one link is loopback, so every machine walks the same network.
    if (not os.environ.get("VELTMOOR_WALK_ISOLATED") and shutil.which("ip")
            and subprocess.run(["unshare", "-rn", "true"], stderr=subprocess.DEVNULL, check=False).returncode == 0):
        os.environ["VELTMOOR_WALK_ISOLATED"] = "1"
        sys.stdout.flush()
        os.execvp("unshare", ["unshare", "-rn", "sh", "-c", 'ip link set lo up && exec "$0" "$@"',
                              sys.executable, "-B", os.path.dirname(os.path.abspath(__file__)), "--no-build",
                              "--repeat", str(repeat), *devices])

    w = Walk(root_dir, preset, budgets, devices)
    w.pending, w.slow = PENDING_STEPS, SLOW_STEPS
    w.budgets_ms, w.default_budget_ms = STEP_BUDGETS_MS, DEFAULT_BUDGET_MS
    # A sanitizer build reports into the app's and the server's logs and leaves the library leaks the test
    # suite leaves (the same suppressions).
    if preset == "asan":
        os.environ.setdefault("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1")
        os.environ.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        os.environ.setdefault("LSAN_OPTIONS", f"suppressions={root_dir}/tests/sanitizers/lsan.supp:"
                              "print_suppressions=0")

    # An interrupt or a stop request ends the processes the walk started (the app first) and removes the
    # device's scratch folder, as the end of a walk does.
    def stop(signum, _frame):
        raise SystemExit(128 + signum)
    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)

    started = time.monotonic()
    os.makedirs(w.walk_root, exist_ok=True)
    for name in devices:
        open(os.path.join(w.walk_root, f"times-{name}.txt"), "w", encoding="utf-8").close()
        # Each round from a fresh start (display, stand-in, app); the first round that fails ends the repeats
        # and keeps its screenshots and logs.
        for round_ in range(repeat):
            failures = w.failures
            began = time.monotonic()
            walk_device(w, name, round_, repeat)
            if repeat > 1:
                log(f"walk: {name}: round {round_ + 1} of {repeat} "
                    f"{'passed' if w.failures == failures else 'FAILED'} in {int(time.monotonic() - began)} s")
            if w.failures != failures:
                break
    # What the steps made the user wait, the longest first (every step's in times-<device>.txt: device, step,
    # waited ms, budget ms).
    log(f"walk: the longest waits ({preset} build, budgets {budgets}):")
    times = []
    for name in devices:
        with open(os.path.join(w.walk_root, f"times-{name}.txt"), encoding="utf-8") as file:
            times += [line.split() for line in file if len(line.split()) == 4]
    for device, name, waited, budget in sorted(times, key=lambda f: (-int(f[2]), " ".join(f)))[:10]:
        log(f"walk:   {device:<7} {name:<32} {int(waited):6d} ms (budget {int(budget)} ms)")
    log(f"walk: done in {int(time.monotonic() - started)} s, {w.failures} failed step(s)")
    return 0 if w.failures == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

// The wizard's listing step: cards in their sections, reordering by the drag handle within a
// section and the renumbering after it, a delete right after a move, one open card at a time, the
// tags container, the edit button and the subject-property card, and the loads the step waits for
// (the first listing, tagged items) with their failures.
#include "ReportWizardTestSupport.h"

#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Tags/TagSearchView.h"
#include "Veltmoor/Tags/TagsViewController.h"
#include "VeltmoorUI/Cell/CollectionView/HeaderCollectionReusableView.h"
#include "VeltmoorUI/TagListView/TagListView.h"

#include "platform/ui/Button.h"
#include "support/WindowInput.h"
#include "support/Settle.h"

#include <QJsonArray>
#include <QJsonDocument>
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"

namespace {

using namespace wizardtest;

// Checks the wizard step in which listings are ordered, deleted and added by tag, partly with
// pointer input through the window and partly by calling the wizard directly. Most tests begin
// with openSaleAnalysis(), which leaves the wizard on that step, and then look up section numbers
// with sectionOf(). ids() reads the order from the model while orderLabels() gives the numbers on
// the cards, so the two can be checked apart. The cards follow the model with a delay, so tests
// settle or wait before reading them. The failure tests hold a server answer, look at the loading
// state, then let the answer go.
class ReportWizardListingStepTest : public WizardTest
{
protected:
    // The sale analysis over three active listings and one sold one, on its listing step.
    void openSaleAnalysis(QList<Entity> items = {})
    {
        // An empty list stands for the default four, so this helper cannot open a wizard without
        // listings. Status 100 puts a listing among the active ones and 500 among the sold, so 11,
        // 12 and 13 share a section and 14 is alone in its own.
        if (items.isEmpty())
            items = { listing(11, 100), listing(12, 100), listing(13, 100), listing(14, 500) };
        openWithTypes(items);
        ASSERT_TRUE(wizard);
        chooseType("Comparative Market Analysis");
        chooseTypeAndWait("Sale CMA");
        // A failure here ends the helper but not the test that called it.
        ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
    }
    // Section numbers are looked up by kind instead of being written into the tests. The result is
    // -1 if the step has no such section, which is no usable index.
    int sectionOf(ListingSection kind) const
    {
        for (auto it = wizard->viewModel().hashedSections.cbegin(); it != wizard->viewModel().hashedSections.cend(); ++it)
            if (it.value() == kind)
                return it.key();
        return -1;
    }
    // Reads the model and not the cards, so a move or a delete can be checked before the cards are
    // renumbered. The entity of every row is dereferenced, so ask only for sections that hold
    // listings.
    QStringList ids(int section)
    {
        QStringList list;
        for (int row = 0; row < wizard->viewModel().numberOfItemsInSection(section); ++row)
            list << wizard->viewModel().entity({ section, row })->objectId();
        return list;
    }
    // Drags the card's handle onto another card, through the window.
    void dragCard(int section, int fromRow, int toRow, int toSection = -1)
    {
        // Both cards have to be on screen, since the drag needs their real positions. Leaving out
        // toSection means a drag within the one section.
        ReportListingCollectionViewCell* from = card(section, fromRow);
        ASSERT_TRUE(from);
        platform::CollectionViewCell* onto = collection()->cellForItem({ toSection < 0 ? section : toSection, toRow });
        ASSERT_TRUE(onto);
        // Points of the collection, which stays put while the card follows the finger.
        QWidget* handle = from->dragButton;
        QWidget* list = collection();
        const QPointF start = list->mapFrom(handle->window(), handle->mapTo(handle->window(), handle->rect().center()));
        // The end keeps the x of the start, so the drag runs straight up or down and only the
        // height of the target card decides where it lands. Both points are worked out before the
        // drag, while the cards are still at rest.
        const QPointF end(start.x(), list->mapFrom(onto->window(), onto->mapTo(onto->window(), onto->rect().center())).y());
        uitest::drag(list, start, end, 16, 10);
        testsupport::settle();
    }
};

TEST_F(ReportWizardListingStepTest, CardsShowTheirItemsInStatusSections)
{
    openSaleAnalysis();
    const int active = sectionOf(ListingSection::active);
    const int sold = sectionOf(ListingSection::sold);
    ASSERT_GE(active, 0);
    ASSERT_GE(sold, 0);
    // Within a section the listings keep the order in which they were given; 14 is parted from the
    // others by its status alone.
    EXPECT_EQ(ids(active), (QStringList { "11", "12", "13" }));
    EXPECT_EQ(ids(sold), (QStringList { "14" }));
    EXPECT_EQ(orderLabels(active), (QStringList { "1", "2", "3" }));
    const QRectF item = collection()->layoutAttributesForItem({ active, 0 })->frame;
    EXPECT_DOUBLE_EQ(item.height(), 86);
    EXPECT_DOUBLE_EQ(item.width(), collection()->frame().width());
    // Edit and delete behind every card of an analysis that allows editing.
    EXPECT_EQ(card(active, 0)->buttonStackView->arrangedSubviews().size(), 2);
    // The tags container: the placeholder, and at least 25 + 26 high without tags.
    const int tags = sectionOf(ListingSection::tagSelection);
    ASSERT_GE(tags, 0);
    // The height is checked twice, here as the wizard works it out and below as the layout uses
    // it, so a layout that ignores the wizard's value is noticed.
    EXPECT_DOUBLE_EQ(wizard->tagsContainerHeight(), 51);
    auto* container = dynamic_cast<TagsContainerCollectionViewCell*>(collection()->cellForItem({ tags, 0 }));
    ASSERT_TRUE(container);
    EXPECT_EQ(container->placeholderLabel->text(), "Add listings by tag");
    EXPECT_DOUBLE_EQ(collection()->layoutAttributesForItem({ tags, 0 })->frame.height(), 51);
    // The cast takes the wizard to its delegate base, so that two pointers of one type are
    // compared. Through this delegate the tag list tells the wizard that a bubble was removed.
    EXPECT_EQ(container->tagListView->delegate, static_cast<TagListViewDelegate*>(wizard));
}

TEST_F(ReportWizardListingStepTest, ACardMovesOnlyWithinASectionOfSeveralAndIsRenumberedAfterwards)
{
    openSaleAnalysis();
    const int active = sectionOf(ListingSection::active);
    const int sold = sectionOf(ListingSection::sold);
    // One card alone, the subject property and the tags never move.
    EXPECT_FALSE(wizard->canMoveItem(collection(), { sold, 0 }));
    // Section 0 belongs to the subject property.
    EXPECT_FALSE(wizard->canMoveItem(collection(), { 0, 0 }));
    EXPECT_FALSE(wizard->canMoveItem(collection(), { sectionOf(ListingSection::tagSelection), 0 }));
    EXPECT_TRUE(wizard->canMoveItem(collection(), { active, 0 }));

    // Toward another section: it stays in its own.
    dragCard(active, 0, 0, sold);
    // The drag may still be winding down when the helper returns, so the order is read once the
    // wizard says it is over.
    EXPECT_TRUE(settleUntil([&] { return !wizard->isDraggingCard; }));
    EXPECT_EQ(ids(active), (QStringList { "11", "12", "13" }));
    EXPECT_FALSE(wizard->isDraggingCard);

    // The card is taken out and put in at its new place, not swapped: 11, 12, 13 becomes 12, 13,
    // 11, where a swap would give 13, 12, 11.
    dragCard(active, 0, 2);
    EXPECT_EQ(ids(active), (QStringList { "12", "13", "11" }));
    EXPECT_FALSE(wizard->isDraggingCard);
    // The renumbering comes a moment after the move, hence the wait. The comparison is repeated
    // below because a failed wait says only "false", while EXPECT_EQ prints the labels.
    EXPECT_TRUE(settleUntil([&] { return orderLabels(active) == QStringList { "1", "2", "3" }; }));
    EXPECT_EQ(orderLabels(active), (QStringList { "1", "2", "3" }));
    // Each card still carries one reorder recognizer after the reloads.
    ReportListingCollectionViewCell* first = card(active, 0);
    // Reloads reuse cells, so a recognizer added on every configuration would pile up on the same
    // button. They are counted by object name, as the button may carry others; each comparison
    // adds 0 or 1.
    int reorders = 0;
    for (platform::GestureRecognizer* recognizer : first->dragButton->gestureRecognizers())
        reorders += recognizer->objectName() == QStringLiteral("reportWizardReorder");
    EXPECT_EQ(reorders, 1);
}

TEST_F(ReportWizardListingStepTest, ADeleteRightAfterAMoveRemovesTheCardTouched)
{
    openSaleAnalysis();
    const int active = sectionOf(ListingSection::active);
    // No wait for the new numbers after this: the delete below has to fall between the move and
    // the renumbering.
    dragCard(active, 0, 2);
    ASSERT_EQ(ids(active), (QStringList { "12", "13", "11" }));
    // Within the moment before the cards are renumbered: delete the card now last, the one moved.
    ReportListingCollectionViewCell* moved = dynamic_cast<ReportListingCollectionViewCell*>(
        collection()->cellForItem({ active, 2 }));
    ASSERT_TRUE(moved);
    ASSERT_TRUE(moved->deleteButtonClosure);
    // Listing 11 was set up in row 0 and now stands in row 2. A delete that trusted the row from
    // the set-up would remove 12 and leave 13 and 11; the right one removes 11 and leaves 12 and
    // 13.
    moved->deleteButtonClosure(nullptr);
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(ids(active), (QStringList { "12", "13" }));
    // The section could lose the card while the wizard's full list kept the item, so that list is
    // checked too.
    QStringList all;
    for (const Entity& item : wizard->entities())
        all << item.objectId();
    EXPECT_FALSE(all.contains("11"));
    EXPECT_TRUE(all.contains("12"));
    EXPECT_TRUE(settleUntil([&] { return orderLabels(active) == QStringList { "1", "2" }; }));
    EXPECT_EQ(orderLabels(active), (QStringList { "1", "2" }));
}

TEST_F(ReportWizardListingStepTest, OneCardIsOpenAtATime)
{
    openSaleAnalysis();
    const int active = sectionOf(ListingSection::active);
    // Both pointers are used to the end of the test, so nothing in between may reload the
    // collection: a reload can give these cells to other rows.
    ReportListingCollectionViewCell* first = card(active, 0);
    ReportListingCollectionViewCell* second = card(active, 1);
    ASSERT_TRUE(first && second);
    // Swipes from 20 points inside the card's right edge, at half its height, 160 points to the
    // left. The points are turned into the list's coordinates because the input goes to the list,
    // not to the card.
    auto swipeOpen = [&](ReportListingCollectionViewCell* cell) {
        QWidget* list = collection();
        const QPointF start = list->mapFrom(cell->window(), cell->mapTo(cell->window(), QPoint(cell->rect().width() - 20, cell->rect().height() / 2)));
        uitest::drag(list, start, start - QPointF(160, 0), 12, 10);
        testsupport::settle({ .passes = 4 });
    };
    swipeOpen(first);
    EXPECT_EQ(first->state(), State::open);
    EXPECT_EQ(wizard->activeCell, first);
    swipeOpen(second);
    EXPECT_EQ(second->state(), State::open);
    EXPECT_EQ(first->state(), State::closed);
    EXPECT_EQ(wizard->activeCell, second);
    // Selecting any card closes the open one.
    wizard->didSelectItem(collection(), { sectionOf(ListingSection::tagSelection), 0 });
    testsupport::settle({ .passes = 4 });
    EXPECT_EQ(second->state(), State::closed);
    EXPECT_EQ(wizard->activeCell, nullptr);
}

TEST_F(ReportWizardListingStepTest, WithoutEditingTheCardsOfferOnlyDelete)
{
    openWithTypes({ listing(11, 100), listing(12, 100), reportfixtures::building(30) });
    ASSERT_TRUE(wizard);
    // This type is chosen straight from the top, with no level of kinds in between as the sale
    // analysis has.
    chooseTypeAndWait("Building Comparison");
    ASSERT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
    EXPECT_FALSE(wizard->viewModel().allowListingEditing());
    int cards = 0;
    for (int section = 0; section < collection()->numberOfSections(); ++section) {
        for (int row = 0; row < collection()->numberOfItems(section); ++row) {
            // Cells that are not listing cards, such as the tags container, give null here and are
            // passed over.
            if (ReportListingCollectionViewCell* shown = card(section, row)) {
                ++cards;
                EXPECT_EQ(shown->buttonStackView->arrangedSubviews().size(), 1);
            }
        }
    }
    // Guards the loop above: if no card were found, the button check would never run and the test
    // would pass without having checked anything. The three are the two listings and the building.
    EXPECT_EQ(cards, 3);
}

TEST_F(ReportWizardListingStepTest, TheSubjectPropertyCardHasNoOrderNumberAndItsDeleteResetsTheForm)
{
    openSaleAnalysis();
    // A reference, so the changes below reach the wizard's own model and not a copy.
    ReportViewModel& model = wizard->viewModel();
    ASSERT_TRUE(model.configuration.subjectPropertyForm);
    model.configuration.subjectPropertyForm->elements[0].text = QStringLiteral("396 Thistle Row");
    // Text and flag are set together, as if the form had been filled in by hand; the collection is
    // then reloaded so that the subject's card appears.
    model.configuration.subjectPropertyForm->isModified = true;
    collection()->reloadData();
    testsupport::settle({ .passes = 4 });
    ASSERT_TRUE(model.subjectPropertyEntity());
    ReportListingCollectionViewCell* subject = card(0, 0);
    ASSERT_TRUE(subject);
    EXPECT_TRUE(subject->leftView->isHidden());
    EXPECT_FALSE(card(sectionOf(ListingSection::active), 0)->leftView->isHidden());
    // Typed without a price, the subject shows none rather than "$0"; with one, that price.
    auto texts = [](ReportListingCollectionViewCell* cell) {
        QStringList shown;
        // The labels the card shows: a reused card keeps the labels it no longer shows, hidden.
        for (const platform::Label* label : cell->findChildren<platform::Label*>())
            if (label->isVisibleTo(cell))
                shown << label->text();
        return shown.join(u'|');
    };
    EXPECT_FALSE(texts(subject).contains(QStringLiteral("$0"))) << texts(subject).toStdString();
    EXPECT_TRUE(texts(subject).contains(QStringLiteral("396 Thistle Row"))) << texts(subject).toStdString();
    // The form holds the price as bare digits, and the card formats it: 1750000 becomes
    // $1,750,000.
    model.configuration.subjectPropertyForm->elements[1].text = QStringLiteral("1750000");
    collection()->reloadData();
    testsupport::settle({ .passes = 4 });
    // Looked up again, because after a reload the old pointer may belong to another row.
    subject = card(0, 0);
    ASSERT_TRUE(subject);
    EXPECT_TRUE(texts(subject).contains(QStringLiteral("$1,750,000"))) << texts(subject).toStdString();
    subject = card(0, 0);
    subject->deleteButtonClosure(nullptr);
    testsupport::settle({ .passes = 4 });
    // The delete empties section 0 and the form behind it. The four listings stay, since the
    // subject property is not counted among the entities.
    EXPECT_FALSE(model.subjectPropertyEntity());
    EXPECT_EQ(collection()->numberOfItems(0), 0);
    EXPECT_EQ(model.entities.size(), 4);
}

TEST_F(ReportWizardListingStepTest, RemovingABubbleRemovesThatTagAndDeletingItsLastItemDropsIt)
{
    openSaleAnalysis({ listing(11, 100, false, { "Uptown" }), listing(12, 100, false, { "Lofts" }),
        listing(13, 100, false, { "Park" }) });
    ReportViewModel& model = wizard->viewModel();
    // Sets the tags on the model directly, so nothing is fetched from the server, unlike
    // applyChosenTags(). The listings above already carry these names.
    model.setTags({ Tag(QStringLiteral("Uptown")), Tag(QStringLiteral("Lofts")), Tag(QStringLiteral("Park")) });
    collection()->reloadData();
    testsupport::settle({ .passes = 4 });
    const int tags = sectionOf(ListingSection::tagSelection);
    auto* container = dynamic_cast<TagsContainerCollectionViewCell*>(collection()->cellForItem({ tags, 0 }));
    ASSERT_TRUE(container);
    EXPECT_EQ(container->tags, (QStringList { "Uptown", "Lofts", "Park" }));
    EXPECT_GT(wizard->tagsContainerHeight(), 51 - 1);

    // Row 1 is the second bubble, "Lofts". Its neighbours on both sides have to stay, which a
    // removal off by one row would not leave.
    wizard->tagListViewRemoveTagAtRow(container->tagListView, 1);
    testsupport::settle({ .passes = 4 });
    QStringList names;
    for (const Tag& tag : model.tags())
        names << tag.originalName;
    EXPECT_EQ(names, (QStringList { "Uptown", "Park" }));
    // The items the wizard was opened with stay.
    EXPECT_EQ(model.entities.size(), 3);

    // Deleting the one card that carries "Park" drops the tag.
    const int active = sectionOf(ListingSection::active);
    // Row 2 is listing 13, the only one with "Park". Once it is gone no item carries that tag, so
    // the tag goes too, while "Uptown" stays because listing 11 still has it. Listing 12 still
    // carries "Lofts", yet that tag does not come back.
    ReportListingCollectionViewCell* park = card(active, 2);
    ASSERT_TRUE(park);
    park->deleteButtonClosure(nullptr);
    testsupport::settle({ .passes = 4 });
    names.clear();
    for (const Tag& tag : model.tags())
        names << tag.originalName;
    EXPECT_EQ(names, (QStringList { "Uptown" }));
    container = dynamic_cast<TagsContainerCollectionViewCell*>(collection()->cellForItem({ tags, 0 }));
    ASSERT_TRUE(container);
    EXPECT_EQ(container->tags, (QStringList { "Uptown" }));
}

TEST_F(ReportWizardListingStepTest, AFailedTagFetchOffersRetryAndKeepsTagsAndCards)
{
    openSaleAnalysis();
    // The server keeps the request waiting and will answer it with 500, which leaves time to look
    // at the HUD in between.
    server.holdAnswers(QStringLiteral("/api/v3/tags/items"), QJsonObject { { "status", 500 } });
    // Taken before the tags are applied, to show below that a failed fetch adds and removes
    // nothing.
    const int before = wizard->viewModel().entities.size();
    wizard->applyChosenTags({ Tag(QStringLiteral("Uptown")) });
    // The HUD shows while the tagged items load.
    EXPECT_TRUE(ZarHUD::sharedHUD().isVisible());
    // The fault may be lifted only once the request has arrived. Lifted sooner, a late request
    // could be answered normally and no failure would come.
    ASSERT_TRUE(server.waitUntilHeld(QStringLiteral("/api/v3/tags/items")));
    EXPECT_TRUE(ZarHUD::sharedHUD().isVisible());
    server.liftFault(QStringLiteral("/api/v3/tags/items"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return wizardAlert() != nullptr; }, 8000));
    AlertController* failure = wizardAlert();
    EXPECT_EQ(screentest::upperTitle(failure), "COULD NOT LOAD THE TAGGED LISTINGS");
    QStringList buttons = screentest::actionTitles(failure);
    // Sorted, so that the order of the buttons does not matter to the check.
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList { "CANCEL", "RETRY" }));
    // The chosen tag does not stay in the model when its items could not be loaded; otherwise the
    // step would show a bubble without its listings.
    EXPECT_TRUE(wizard->viewModel().tags().isEmpty());
    EXPECT_EQ(wizard->viewModel().entities.size(), before);
    screentest::runAction(failure, "CANCEL");
    testsupport::settle({ .passes = 4 });
}

TEST_F(ReportWizardListingStepTest, AFailedFirstListingLoadIsToldAndTheWizardGoesOn)
{
    // Not yet loaded in full: choosing the report type asks the stand-in for it.
    Entity partial = listing(77, 100);
    // The flag is what makes the wizard fetch the listing; with true there would be no request to
    // hold.
    partial.property()->detailsFullyLoaded = false;
    server.holdAnswers(QStringLiteral("/api/v3/listings/77"), QJsonObject { { "status", 500 } });
    // Opened without openSaleAnalysis(), because that helper waits for the listing step, and the
    // step cannot come while the answer is held.
    openWithTypes({ partial });
    ASSERT_TRUE(wizard);
    chooseType("Comparative Market Analysis");
    // The descent shows nothing; applying the type shows the HUD while the listing loads.
    EXPECT_FALSE(ZarHUD::sharedHUD().isVisible());
    chooseType("Sale CMA");
    EXPECT_TRUE(ZarHUD::sharedHUD().isVisible());
    ASSERT_TRUE(server.waitUntilHeld(QStringLiteral("/api/v3/listings/77")));
    EXPECT_TRUE(ZarHUD::sharedHUD().isVisible());
    server.liftFault(QStringLiteral("/api/v3/listings/77"));
    ASSERT_TRUE(testsupport::waitUntil([this] { return wizardAlert() != nullptr; }, 8000));
    EXPECT_EQ(screentest::upperTitle(wizardAlert()), "COULD NOT LOAD THE LISTING");
    // The message is optional. An absent one is read as an empty string, so the check fails for
    // both.
    EXPECT_FALSE(wizardAlert()->message().value_or(QString()).isEmpty());
    screentest::runAction(wizardAlert(), "OK");
    // The failure does not block the wizard: after OK the listing step comes with the listing as
    // it was, and the title shows that the type was applied.
    EXPECT_TRUE(settleUntil([&] { return wizard->viewModel().reportStep == ReportStep::listingSelectionOrEditing; }));
    EXPECT_EQ(wizard->viewModel().reportStep, ReportStep::listingSelectionOrEditing);
    EXPECT_EQ(wizard->navigationItem()->title(), "Sale CMA");
}

TEST_F(ReportWizardListingStepTest, ALongListScrollsAndAnUnknownSupplementaryKindGivesNothing)
{
    QList<Entity> items;
    // Twelve listings, 200 to 211, with odd positions active and even ones sold, six in each
    // section. At 86 points a card they take 1032 points, without the headers and the tags
    // container.
    for (int i = 0; i < 12; ++i)
        items.append(listing(200 + i, i % 2 ? 100 : 500));
    openSaleAnalysis(items);
    EXPECT_GT(collection()->contentSize().height(), collection()->frame().height());
    EXPECT_TRUE(collection()->isScrollEnabled());
    // Only section headers are supplied: another kind is a plain nothing, never an abort.
    EXPECT_EQ(wizard->viewForSupplementaryElement(collection(), QStringLiteral("Badge"), { 2, 0 }), nullptr);
    // The counterpart to the check above: the same method, asked for the kind it does know, gives
    // a header view.
    auto* header = wizard->viewForSupplementaryElement(
        collection(), platform::CollectionView::elementKindSectionHeader, { sectionOf(ListingSection::active), 0 });
    EXPECT_TRUE(dynamic_cast<HeaderCollectionReusableView*>(header));
}

// The listing step over two listings fits its screen; the listings of a chosen tag, which arrive after the step
// came, make it longer than the screen: the wheel over the cards, through the window, then scrolls them to the
// comparables below (the step kept the scrolling it measured when it came, and stood still).
TEST_F(ReportWizardListingStepTest, ListingsAddedByTagScrollUnderTheWheel)
{
    // A user is needed because the requests that add the tags carry the token.
    const auto agent = server.createUser({ { "email", "agent@agents.example" }, { "role", "broker" } });
    signIn(agent.token, agent.email, agent.id);
    QJsonArray added;
    // Ids 900 to 909, the first five active and the other five sold, so that both sections grow.
    // The first address reads "60 Dunmere Place #1B".
    for (int i = 0; i < 10; ++i)
        added.append(QJsonObject { { "id", 900 + i }, { "listing_price", 1200000 + i * 1000 }, { "status_code", i < 5 ? 100 : 500 },
            { "sale_or_rental", "S" }, { "num_bedrooms", 2 }, { "num_baths", 1 }, { "sqft", 900 },
            { "address_with_unit", QStringLiteral("%1 Dunmere Place #%2B").arg(60 + i).arg(i + 1) },
            { "address", QStringLiteral("%1 Dunmere Place").arg(60 + i) }, { "property_type_code", 540 } });
    ASSERT_EQ(server.request("POST", QStringLiteral("/__admin/listings"), QJsonDocument(added).toJson()).status, 200);
    // The tag is added listing by listing, in ten requests. They use the ids posted above, so the
    // listings have to be on the server first.
    for (int i = 0; i < 10; ++i) {
        const QJsonObject body { { "tag", QJsonObject { { "type", "Listing" }, { "id", QString::number(900 + i) },
                                           { "tags", QJsonArray { "Comps" } } } } };
        ASSERT_EQ(server.request("POST", QStringLiteral("/tags/add_tag"), QJsonDocument(body).toJson(),
                      { { "authorization", agent.token.toUtf8() }, { "content-type", "application/json" } }).status, 200);
    }
    openSaleAnalysis({ listing(11, 100), listing(12, 500) });
    testsupport::settle({ .passes = 4 });
    // The starting point has to fit the screen. If two listings already overflowed it, scrolling
    // at the end would not show that the step took notice of its later growth.
    ASSERT_LE(collection()->contentSize().height(), collection()->frame().height());
    const int before = wizard->viewModel().entities.size();
    wizard->applyChosenTags({ Tag(QStringLiteral("Comps")) });
    // Waits for the items and for the HUD to go, from 2 entities to at least 12. The count alone
    // could be reached while the HUD still lies over the cards.
    ASSERT_TRUE(settleUntil([&] {
        return wizard->viewModel().entities.size() >= before + 10 && !ZarHUD::sharedHUD().isVisible();
    }));
    testsupport::settle({ .passes = 4 });
    ASSERT_GT(collection()->contentSize().height(), collection()->frame().height());
    const QPointF middle(collection()->width() / 2, collection()->height() / 2);
    // The wheel turns at the middle of the list, where the cards are; a negative y moves on to
    // what lies below.
    uitest::wheel(collection(), middle, QPoint(0, -360));
    // The offset may change only after the event has been handled, so it is waited for; on failure
    // the offset and the content height are printed.
    EXPECT_TRUE(settleUntil([&] { return collection()->contentOffset().y() > 0; }))
        << "the cards stand at " << collection()->contentOffset().y() << " of " << collection()->contentSize().height();
}

TEST_F(ReportWizardListingStepTest, TheTagsScreenOpensAsAPickerOfTheChosenTags)
{
    // The wizard is an agent's.
    const auto agent = server.createUser({ { "email", "agent@agents.example" }, { "role", "broker" } });
    signIn(agent.token, agent.email, agent.id);
    openSaleAnalysis();
    // Set on the model without a fetch; this is the choice the picker has to come up with.
    wizard->viewModel().setTags({ Tag(QStringLiteral("Uptown")) });
    const int tags = sectionOf(ListingSection::tagSelection);
    collection()->reloadData();
    testsupport::settle({ .passes = 4 });
    // A tap on the container, through the window.
    platform::CollectionViewCell* container = collection()->cellForItem({ tags, 0 });
    ASSERT_TRUE(container);
    // Aimed 12 points from the right edge and 6 from the bottom, to hit the container itself and
    // not the "Uptown" bubble.
    uitest::click(container, QPointF(container->width() - 12, container->height() - 6));
    testsupport::settle({ .passes = 4 });
    auto* stack = dynamic_cast<platform::NavigationController*>(wizard->presentedViewController());
    ASSERT_TRUE(stack);
    // value(0) gives null for an empty stack, where at(0) would abort, so the assertion below can
    // report it.
    auto* picker = dynamic_cast<TagsViewController*>(stack->viewControllers().value(0));
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->tagBarTitle, "ADD TAGS");
    EXPECT_FALSE(picker->showBottomButton);
    // As shown: a picker's choice comes back when it closes, and it has no APPLY to search with.
    ASSERT_TRUE(picker->tagSearchView() && picker->tagSearchView()->applyButton);
    EXPECT_EQ(picker->tagSearchView()->applyButtonHeight(), 0);
    EXPECT_TRUE(picker->tagSearchView()->applyButton->isHidden() || picker->tagSearchView()->applyButton->height() == 0);
    EXPECT_EQ(picker->parentVC, wizard);
    // The wizard's tags are chosen once the user's tags arrive.
    EXPECT_TRUE(settleUntil([picker] { return !picker->preSelectedTags; }));
    EXPECT_TRUE(picker->selectedTagNameSet.contains(QStringLiteral("Uptown")));
    // The closure carries the choice back to the wizard, so a picker without one could not return
    // anything.
    ASSERT_TRUE(picker->selectedTagsClosure);
    wizard->dismiss(false);
    testsupport::settle({ .passes = 4 });
}

TEST_F(ReportWizardListingStepTest, OnTheTabletTheShellShowsTheTagsScreen)
{
    struct Shell : NavigationManager::Container
    {
        int tagsShown = 0;
        bool isOffline() const override { return false; }
        void showInInspector(platform::ViewController*) override { }
        void hideModalOverlay() override { }
        void updateInterfaceForTagSelection() override { ++tagsShown; }
    } shell;
    // The wizard is opened while the device is still the phone, and only then do the shell and the
    // tablet profile take over.
    openSaleAnalysis();
    NavigationManager::sharedInstance().setContainer(&shell);
    useDevice(platform::DeviceProfile::tablet());
    wizard->presentTagsViewController();
    EXPECT_EQ(shell.tagsShown, 1);
    // The shell shows the tags, so the wizard must not present a screen of its own as well.
    EXPECT_EQ(wizard->presentedViewController(), nullptr);
    // The manager is shared and holds the address of a local object, so it has to let go before
    // the test returns. The device is put back for the same reason, as later tests expect the
    // phone. The checks above are EXPECTs, so a failed one does not skip these lines.
    NavigationManager::sharedInstance().setContainer(nullptr);
    useDevice(platform::DeviceProfile::phone());
}

} // namespace

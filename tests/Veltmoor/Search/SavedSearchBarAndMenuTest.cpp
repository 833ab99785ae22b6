// The saved-search bar (its status lines, the chevron, opening through the host) and the search menu
// (its pills, closures and the order its views move in), driven through the window as a display would,
// with their gallery pictures (gallery/saved-search-bar-*.png, gallery/search-menu-*.png).
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Search/ButtonIndex.h"
#include "Veltmoor/Search/SavedSearchBar.h"
#include "Veltmoor/Search/SavedSearchBarDelegate.h"
#include "Veltmoor/Search/SearchMenuView.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagButtonView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/AnimationClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include "support/Gallery.h"
#include "support/PostedWork.h"
#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QTransform>

#include <gtest/gtest.h>

#include <functional>

namespace {

using State = SavedSearchBar::SearchInterfaceState;

struct Host : SavedSearchBarDelegate
{
    void savedSearchBarShouldOpen(std::function<void(bool, const platform::Error&)> completion) override
    {
        ++opens;
        pending = std::move(completion);
    }
    void savedSearchBarOpenDidFail(const platform::Error& failure) override
    {
        ++failures;
        lastFailure = failure;
    }
    void savedSearchBarShouldCloseWithPrompt() override { ++closes; }
    int opens = 0;
    int failures = 0;
    int closes = 0;
    std::function<void(bool, const platform::Error&)> pending;
    platform::Error lastFailure;
};

class BarAndMenu : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SearchModelManager::resetSharedForTesting();
        platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Wifi);
    }
    void TearDown() override
    {
        ui.reset();
        platform::Reachability::shared().setStatusForTesting(std::nullopt);
        SearchModelManager::resetSharedForTesting();
        DeviceManager::sharedInstance().reset();
    }

    // A bare screen holding `view` at the top, shown on the device.
    platform::ViewController* showOn(const platform::DeviceProfile& profile, platform::View* view)
    {
        ui = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        auto* screen = new platform::ViewController;
        screen->view()->setBackgroundColor(QColor(0xf9, 0xf9, 0xf9));
        screen->view()->addSubview(view);
        ui->show(screen);
        if (!ui->screen->isVisible())
            ui->screen->show();
        testsupport::settle();
        return screen;
    }
    SavedSearchBar* bar(const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        SavedSearchBar* made = SavedSearchBar::loadFromNib(QRectF(60, 60, 270, 44));
        showOn(profile, made);
        return made;
    }

    std::unique_ptr<uitest::ScreenFixture> ui;
};

} // namespace

TEST_F(BarAndMenu, TheBarIsMadeClosedAndItsStatusLineFollowsTheSearchState)
{
    SavedSearchBar* b = bar();
    EXPECT_EQ(b->searchInterfaceState, State::closed);
    EXPECT_EQ(b->chevronDownImgView->tintColor(), UIColor::darkBlue70());
    SearchModelManager& manager = SearchModelManager::sharedManager();

    // A clean search's name: capitals, and the clean line in black.
    manager.currentSearchState = SearchState::clean;
    b->setSavedSearchNameTo(QStringLiteral("Upper East Side 2BR"));
    testsupport::settle();
    EXPECT_EQ(b->savedSearchName->text(), QStringLiteral("UPPER EAST SIDE 2BR"));
    EXPECT_EQ(b->name(), QStringLiteral("Upper East Side 2BR"));
    EXPECT_EQ(b->statusText(), QStringLiteral("TAP TO EDIT OR SAVE"));
    EXPECT_EQ(b->statusColor(), Constants::Colors::blackColor());

    // Dirtied while closed: "UNSAVED" in #BC6464; a second time changes nothing.
    b->searchDidBecomeDirty();
    testsupport::settle();
    EXPECT_EQ(manager.currentSearchState, SearchState::dirty);
    EXPECT_EQ(b->statusText(), QStringLiteral("UNSAVED"));
    EXPECT_EQ(b->statusColor(), QColor(0xbc, 0x64, 0x64));
    b->subtext->setTextColor(Qt::blue); // a transition would put the colour back
    b->searchDidBecomeDirty();
    testsupport::settle();
    EXPECT_EQ(manager.currentSearchState, SearchState::dirty);
    EXPECT_EQ(b->statusColor(), QColor(Qt::blue));

    // A name given to a dirty search leaves the status line alone.
    b->setSavedSearchNameTo(QStringLiteral("Soho lofts"));
    testsupport::settle();
    EXPECT_EQ(b->statusText(), QStringLiteral("UNSAVED"));
    EXPECT_EQ(b->statusColor(), QColor(Qt::blue));

    // Closing: dirty gives "UNSAVED", clean "TAP TO EDIT OR SAVE" in black.
    b->closeDidComplete();
    testsupport::settle();
    EXPECT_EQ(b->statusText(), QStringLiteral("UNSAVED"));
    EXPECT_EQ(b->statusColor(), QColor(0xbc, 0x64, 0x64));
    manager.currentSearchState = SearchState::clean;
    b->closeDidComplete();
    testsupport::settle();
    EXPECT_EQ(b->statusText(), QStringLiteral("TAP TO EDIT OR SAVE"));
    EXPECT_EQ(b->statusColor(), Constants::Colors::blackColor());

    // Written directly: at once, in capitals, in the colour it has.
    b->setSubtextTo(QStringLiteral("saved today"));
    EXPECT_EQ(b->statusText(), QStringLiteral("SAVED TODAY"));
    EXPECT_EQ(b->statusColor(), Constants::Colors::blackColor());

    // With no search interface state, a dirtied search gets an empty line.
    b->setSubtextTo(QStringLiteral("TAP TO EDIT OR SAVE"));
    b->searchInterfaceState = State::none;
    b->searchDidBecomeDirty();
    testsupport::settle();
    EXPECT_EQ(b->statusText(), QString());
}

// A name too long for one line of the phone's bar shrinks and takes a second line before anything of it is
// cut; a short one stays on one line at its size. (What no size and two lines can hold is cut at its end.)
// Whatever the name, the bar then stands still: fitting it is part of the bar's layout, and a fitting that
// set the name's font asked for another layout, round and round while the screen stood.
TEST_F(BarAndMenu, ALongNameShrinksOntoTwoLinesBeforeItIsCut)
{
    SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
    SavedSearchBar* b = SavedSearchBar::loadFromNib(QRectF(60, 60, 230, 41));
    showOn(platform::DeviceProfile::phone(), b);
    const struct
    {
        QString name;
        bool whole;
        bool smaller;
    } cases[] = {
        { "Soho lofts", true, false },
        { "Upper East Side two bedrooms near the park", true, true },
        { "Walk two bedrooms by the park 1234", true, true },
        { QString("Loft ").repeated(60), false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        b->setSavedSearchNameTo(c.name);
        testsupport::settle();
        platform::Label* shown = b->savedSearchName;
        EXPECT_EQ(shown->text(), c.name.toUpper());
        EXPECT_EQ(shown->isTruncated(), !c.whole);
        const QFont font = shown->font();
        const double size = (font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize()) * shown->actualScaleFactor();
        EXPECT_EQ(size < 15, c.smaller) << size;
        EXPECT_GE(size, 7.5);
        // What is drawn stands in the name's own height, above the status line.
        EXPECT_LE(shown->sizeThatFits(QSizeF(shown->bounds().width(), 0)).height(), shown->bounds().height() + 0.5);
        if (c.name.startsWith("Walk"))
            testsupport::saveToGallery(b, QStringLiteral("saved-search-bar-long-name-phone.png"));
        int passes = 0;
        const auto counting = QObject::connect(b, &platform::View::didLayoutSubviews, [&] { ++passes; });
        // A layout that asks for another has it on the next turn of the loop: a few turns show a loop.
        for (int turn = 0; turn < 4; ++turn)
            EXPECT_TRUE(testsupport::runPostedSoFar());
        QObject::disconnect(counting);
        EXPECT_EQ(passes, 0) << "the bar lays itself out again and again";
    }
}

TEST_F(BarAndMenu, TheStatusLineFadesOutChangesItsTextAndFadesBackIn)
{
    SavedSearchBar* b = bar();
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::manual);
    SearchModelManager::sharedManager().currentSearchState = SearchState::clean;
    b->setSubtextTo(QStringLiteral("TAP TO EDIT OR SAVE"));
    b->searchDidBecomeDirty();
    // Fading out, the old text still shows.
    platform::AnimationClock::advance(100);
    EXPECT_EQ(b->statusText(), QStringLiteral("TAP TO EDIT OR SAVE"));
    EXPECT_LT(b->subtext->alpha(), 1.0);
    // After 0.15 s the text changes and fades back in with its colour.
    platform::AnimationClock::advance(60);
    EXPECT_EQ(b->statusText(), QStringLiteral("UNSAVED"));
    platform::AnimationClock::advance(200);
    EXPECT_DOUBLE_EQ(b->subtext->alpha(), 1.0);
    EXPECT_EQ(b->statusColor(), QColor(0xbc, 0x64, 0x64));
    platform::AnimationClock::setMode(platform::AnimationClock::Mode::instant);
}

TEST_F(BarAndMenu, OpeningAsksAFreshReadingAndTheHostThenColoursTheLine)
{
    SavedSearchBar* b = bar();
    Host host;
    b->delegate = &host;
    SearchModelManager::sharedManager().currentSearchState = SearchState::clean;

    // Offline or unknown: the host hears of the failure and is never asked.
    for (auto status : { platform::Reachability::Status::Offline, platform::Reachability::Status::Unknown }) {
        platform::Reachability::shared().setStatusForTesting(status);
        b->open();
    }
    EXPECT_EQ(host.failures, 2);
    EXPECT_EQ(host.opens, 0);
    EXPECT_EQ(b->searchInterfaceState, State::closed);

    // Online: the host is asked; a refusal is a failure and changes nothing, and the host hears it to say why.
    platform::Reachability::shared().setStatusForTesting(platform::Reachability::Status::Cellular);
    b->open();
    ASSERT_EQ(host.opens, 1);
    const platform::Error refused(QStringLiteral("com.veltmoor.app.viewModel"), 403);
    host.pending(false, refused);
    EXPECT_EQ(host.failures, 3);
    EXPECT_EQ(host.lastFailure, refused);
    EXPECT_EQ(b->searchInterfaceState, State::closed);

    // Accepted on the phone: open, and the line asks to save in tradewind.
    b->open();
    host.pending(true, platform::Error());
    testsupport::settle();
    EXPECT_EQ(b->searchInterfaceState, State::open);
    EXPECT_EQ(b->statusText(), QStringLiteral("TAP TO SAVE CHANGES"));
    EXPECT_EQ(b->statusColor(), QColor(0x37, 0xd2, 0xbe));
    // Dirtied while open, the same words: already shown, so no change of colour.
    b->searchDidBecomeDirty();
    testsupport::settle();
    EXPECT_EQ(b->statusColor(), QColor(0x37, 0xd2, 0xbe));
    // From the clean line while open, the words come in #BC6464, not in tradewind.
    b->setSubtextTo(QStringLiteral("TAP TO EDIT OR SAVE"));
    b->searchDidBecomeDirty();
    testsupport::settle();
    EXPECT_EQ(b->statusText(), QStringLiteral("TAP TO SAVE CHANGES"));
    EXPECT_EQ(b->statusColor(), QColor(0xbc, 0x64, 0x64));

    b->requestClose();
    EXPECT_EQ(host.closes, 1);
    // No delegate: nothing is asked.
    b->delegate = nullptr;
    b->open();
    b->requestClose();
    EXPECT_EQ(host.opens, 2);
    EXPECT_EQ(host.closes, 1);
}

TEST_F(BarAndMenu, OnTheTabletOpeningLeavesTheStatusLine)
{
    SavedSearchBar* b = bar(platform::DeviceProfile::tablet());
    Host host;
    b->delegate = &host;
    b->setSubtextTo(QStringLiteral("TAP TO EDIT OR SAVE"));
    b->open();
    ASSERT_TRUE(host.pending);
    host.pending(true, platform::Error());
    testsupport::settle();
    EXPECT_EQ(b->searchInterfaceState, State::open);
    EXPECT_EQ(b->statusText(), QStringLiteral("TAP TO EDIT OR SAVE"));
}

TEST_F(BarAndMenu, TapsRunTheClosureExceptWhileAMenuAnimationRuns)
{
    SavedSearchBar* b = bar();
    int taps = 0;
    uitest::click(b);
    testsupport::settle();
    EXPECT_EQ(taps, 0); // no closure, nothing
    b->reloadClosure = [&] { ++taps; };
    uitest::click(b);
    testsupport::settle();
    EXPECT_EQ(taps, 1);

    // The chevron turns half a turn each time a menu animation starts, and the state toggles.
    const QTransform before = b->chevronDownImgView->transform();
    b->animateChevronImage(true);
    testsupport::settle();
    EXPECT_EQ(b->searchInterfaceState, State::open);
    EXPECT_EQ(b->chevronDownImgView->transform(), QTransform(before).rotate(180));
    uitest::click(b);
    testsupport::settle();
    EXPECT_EQ(taps, 1) << "a tap while the menu moves is ignored";
    b->animateChevronImage(false);
    testsupport::settle();
    EXPECT_EQ(b->searchInterfaceState, State::closed);
    EXPECT_EQ(b->chevronDownImgView->transform(), QTransform(before).rotate(180)) << "no turn at the end";
    uitest::click(b);
    testsupport::settle();
    EXPECT_EQ(taps, 2);
    b->animateChevronImage(true);
    testsupport::settle();
    EXPECT_TRUE(b->chevronDownImgView->transform().isIdentity() || b->chevronDownImgView->transform() == before);

    // none stays none.
    State state = State::none;
    state.toggle();
    EXPECT_EQ(state, State::none);
}

TEST_F(BarAndMenu, GalleryOfTheBarsFourStatusLines)
{
    ui = std::make_unique<uitest::ScreenFixture>(platform::DeviceProfile::phone());
    for (const auto& [device, profile] : { std::pair { QStringLiteral("phone"), platform::DeviceProfile::phone() },
             std::pair { QStringLiteral("tablet"), platform::DeviceProfile::tablet() } }) {
        auto* stack = new platform::View(QRectF(0, 0, 330, 4 * 52 + 8));
        stack->setBackgroundColor(Qt::white);
        showOn(profile, stack);
        SearchModelManager& manager = SearchModelManager::sharedManager();
        QList<SavedSearchBar*> bars;
        for (int i = 0; i < 4; ++i) {
            SavedSearchBar* b = SavedSearchBar::loadFromNib(QRectF(30, 8 + i * 52, 270, 44));
            stack->addSubview(b);
            bars << b;
        }
        manager.currentSearchState = SearchState::clean;
        bars[0]->setSavedSearchNameTo(QStringLiteral("Harbor lofts"));
        bars[1]->setSavedSearchNameTo(QStringLiteral("Harbor lofts"));
        bars[1]->searchDidBecomeDirty();
        manager.currentSearchState = SearchState::clean;
        bars[2]->setSavedSearchNameTo(QStringLiteral("My new search"));
        bars[2]->searchInterfaceState = State::open;
        DeviceManager::sharedInstance().reset();
        bars[2]->beginSearchInterfaceState();
        if (device == QStringLiteral("tablet"))
            bars[2]->setSubtextTo(SavedSearchBar::SearchInterfaceStateText);
        bars[3]->setSavedSearchNameTo(QStringLiteral("My new search"));
        bars[3]->searchInterfaceState = State::open;
        bars[3]->searchDidBecomeDirty();
        testsupport::settle();
        testsupport::saveToGallery(stack, QStringLiteral("saved-search-bar-%1.png").arg(device));
    }
}

TEST_F(BarAndMenu, TheMenuReportsItsChoicesAndCloseThroughTheWindow)
{
    QList<std::pair<platform::Button*, int>> chosen;
    int closed = 0;
    auto* menu = new SearchMenuView(
        QRectF(39, 80, 200, SearchMenuView::defaultHeight),
        [&](platform::Button* button, int index) { chosen.append({ button, index }); },
        [&](platform::Button*) { ++closed; });
    showOn(platform::DeviceProfile::phone(), menu);

    const QList<TagButtonView*> pills { menu->editSearch, menu->searchByAddress, menu->savedSearches };
    const QStringList titles { "EDIT SEARCH", "SEARCH BY ADDRESS", "MY SAVED SEARCHES" };
    const QStringList identifiers { "Edit Search Button", "Search By Address Button", "My Saved Searches Button" };
    for (int i = 0; i < 3; ++i) {
        TagButtonView* pill = pills.at(i);
        ASSERT_TRUE(pill);
        EXPECT_EQ(pill->tag(), i);
        EXPECT_EQ(pill->mode(), TagViewMode::labelAndButton);
        EXPECT_EQ(pill->label->text(), titles.at(i));
        EXPECT_EQ(pill->label->textColor(), UIColor::gray96());
        EXPECT_EQ(pill->button->tintColor(), UIColor::tradewindLight());
        EXPECT_EQ(pill->labelLeadingConstraint->constant(), SearchMenuView::labelLeadingOffset);
        EXPECT_EQ(pill->tagButton()->accessibilityIdentifier(), identifiers.at(i));
        EXPECT_EQ(menu->tagView(*ButtonIndex::fromIndex(i)), pill);
    }
    EXPECT_EQ(menu->closeButton->accessibilityIdentifier(), QStringLiteral("Close Button"));
    EXPECT_EQ(menu->closeButton->cornerRadius(), menu->closeButton->frame().width() / 2);
    EXPECT_EQ(menu->defaultHeightLaidOut(), menu->closeButton->frame().bottom());

    uitest::click(menu->searchByAddress);
    testsupport::settle();
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().second, 1);
    EXPECT_EQ(chosen.first().first, menu->searchByAddress->tagButton());
    uitest::click(menu->savedSearches);
    testsupport::settle();
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen.last().second, 2);

    // The choice closure was bound when the menu was made; the close closure is read at each tap.
    int later = 0;
    menu->buttonTouched = [&](platform::Button*, int) { ++later; };
    uitest::click(menu->editSearch);
    testsupport::settle();
    EXPECT_EQ(later, 0);
    ASSERT_EQ(chosen.size(), 3);
    EXPECT_EQ(chosen.last().second, 0);
    uitest::click(menu->closeButton);
    testsupport::settle();
    EXPECT_EQ(closed, 1);
    int laterClose = 0;
    menu->closeButtonClosure = [&](platform::Button*) { ++laterClose; };
    uitest::click(menu->closeButton);
    testsupport::settle();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(laterClose, 1);

    // The order hosts move the views in.
    const QList<platform::View*> folding { menu->editSearch, menu->searchByAddress, menu->savedSearches,
        menu->closeButton };
    EXPECT_EQ(menu->animationSubviews(false), folding);
    QList<platform::View*> opening(folding.rbegin(), folding.rend());
    EXPECT_EQ(menu->animationSubviews(true), opening);
    testsupport::saveToGallery(ui->screen.get(), QStringLiteral("search-menu-phone.png"));
}

TEST_F(BarAndMenu, AMenuWithoutClosuresIgnoresTaps)
{
    auto* menu = new SearchMenuView(QRectF(39, 80, 200, SearchMenuView::defaultHeight));
    showOn(platform::DeviceProfile::tablet(), menu);
    EXPECT_FALSE(menu->buttonTouched);
    uitest::click(menu->editSearch);
    uitest::click(menu->closeButton);
    testsupport::settle();
    // Given afterwards, the choice closure still does not reach the pills.
    int chosen = 0;
    menu->buttonTouched = [&](platform::Button*, int) { ++chosen; };
    uitest::click(menu->savedSearches);
    testsupport::settle();
    EXPECT_EQ(chosen, 0);
    testsupport::saveToGallery(ui->screen.get(), QStringLiteral("search-menu-tablet.png"));
}

TEST(ButtonIndex, MapsOnlyTheThreeChoices)
{
    EXPECT_EQ(ButtonIndex(ButtonIndex::savedSearches).rawValue(), 2);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(ButtonIndex::fromRawValue(i));
        EXPECT_EQ(ButtonIndex::fromRawValue(i)->rawValue(), i);
        EXPECT_EQ(ButtonIndex::fromIndex(i)->rawValue(), i);
    }
    EXPECT_FALSE(ButtonIndex::fromRawValue(3));
    EXPECT_FALSE(ButtonIndex::fromIndex(-1));
    EXPECT_EQ(ButtonIndex(ButtonIndex::searchByAddress).title(), QStringLiteral("SEARCH BY ADDRESS"));
}

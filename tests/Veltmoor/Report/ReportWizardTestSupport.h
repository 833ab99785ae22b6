#pragma once

// What the report wizard's screen tests share: the wizard pushed from a screen of a phone's
// navigation stack (as the listing detail, the results list and the tags screen push it), the
// stand-in server for what the wizard asks of it, and helpers that tap round buttons, bar
// buttons and cards through the window.
#include "support/DetailScreenTestBase.h"
#include "ReportFixtures.h"
#include "ReportFormTestSupport.h"
#include "support/Settle.h"
#include "support/StandInScreenTest.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Report/ReportWizardViewController.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Button/SubmitButton.h"
#include "VeltmoorUI/Cell/CollectionView/ReportListingCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/RoundButtonCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/TagsContainerCollectionViewCell.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationItem.h"

#include <QAbstractButton>
#include <QTest>

namespace wizardtest {

using reportfixtures::listing;

// The tablet shell's side, counting the modal panes it is told to hide.
struct ModalShell : NavigationManager::Container
{
    int overlaysHidden = 0;
    bool isOffline() const override { return false; }
    void showInInspector(platform::ViewController*) override { }
    void hideModalOverlay() override { ++overlaysHidden; }
};

class WizardTest : public detailtest::DetailScreenTestBase
{
protected:
    void TearDown() override
    {
        ZarHUD::sharedHUD().hide(false);
        DetailScreenTestBase::TearDown();
    }

    // A navigation stack over an empty first screen, `root`, shown on the device; a stack shown before
    // goes first, its screens with it.
    void showStackOn(const platform::DeviceProfile& profile)
    {
        navigation.reset();
        fixture.reset();
        useDevice(profile);
        fixture = std::make_unique<uitest::ScreenFixture>(profile);
        root = new platform::ViewController;
        navigation = std::make_unique<platform::NavigationController>(root);
        fixture->show(navigation.get());
    }

    // A phone's stack over an empty first screen, shown; a stack shown before goes first, its
    // screens (a wizard among them) with it.
    void showPhoneStack()
    {
        wizard = nullptr;
        navigation.reset();
        fixture.reset();
        showStack();
        // The app's bars are opaque: screens start below the bar.
        navigation->navigationBar()->setTranslucent(false);
        fixture->screen->show();
    }
    // The wizard pushed over `items` from the stack's first screen, shown on a phone.
    ReportWizardViewController* open(const QList<Entity>& items)
    {
        showPhoneStack();
        ViewControllerExtension::pushToReportWizard(root, items);
        testsupport::settle({ .passes = 4 });
        wizard = qobject_cast<ReportWizardViewController*>(navigation->topViewController());
        EXPECT_TRUE(wizard);
        return wizard;
    }
    // The wizard once its report types show.
    ReportWizardViewController* openWithTypes(const QList<Entity>& items)
    {
        open(items);
        if (wizard) {
            EXPECT_TRUE(testsupport::waitUntil([this] { return collection()->numberOfItems(0) > 0; }, 5000));
        }
        testsupport::settle({ .passes = 4 });
        return wizard;
    }
    // Settles until `done` answers true (a reload or a step that follows on a timer), or the generous
    // time-out passes; returns `done()`.
    static bool settleUntil(const std::function<bool()>& done)
    {
        return testsupport::waitUntil([&] {
            testsupport::settle({ .passes = 4 });
            return done();
        });
    }
    platform::CollectionView* collection() const { return wizard->collectionView; }

    // The round button of that title, tapped through the window.
    void chooseType(const QString& title)
    {
        const std::shared_ptr<ReportType> node = wizard->viewModel().report;
        ASSERT_TRUE(node && node->children);
        int row = -1;
        for (int i = 0; i < node->children->size(); ++i)
            if (node->children->at(i)->title == title)
                row = i;
        ASSERT_GE(row, 0) << title.toStdString();
        platform::CollectionViewCell* cell = collection()->cellForItem(platform::IndexPath(0, row));
        ASSERT_TRUE(cell);
        uitest::click(cell);
        testsupport::settle({ .passes = 4 });
    }
    // Waits for the first item's load and the step change.
    void chooseTypeAndWait(const QString& title)
    {
        chooseType(title);
        testsupport::waitUntil([this] { return !wizard->isRefreshing() && !ZarHUD::sharedHUD().isVisible(); }, 5000);
        testsupport::settle({ .passes = 4 });
    }
    // A bar button of the wizard's bar with that title, tapped through the window.
    void clickBarButton(const QString& text)
    {
        for (QAbstractButton* button : navigation->view()->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && button->text() == text) {
                uitest::click(button);
                testsupport::settle({ .passes = 4 });
                return;
            }
        }
        platform::BarButtonItem* item = wizard->navigationItem()->rightBarButtonItem();
        ASSERT_TRUE(item && item->title() == text) << text.toStdString();
        item->trigger();
        testsupport::settle({ .passes = 4 });
    }
    void back()
    {
        platform::BarButtonItem* item = wizard->navigationItem()->leftBarButtonItem();
        ASSERT_TRUE(item);
        item->trigger();
        testsupport::settle({ .passes = 4 });
    }
    QStringList typeTitles() const
    {
        QStringList titles;
        for (int i = 0; i < collection()->numberOfItems(0); ++i)
            if (auto* cell = dynamic_cast<RoundButtonCollectionViewCell*>(collection()->cellForItem({ 0, i })))
                titles << cell->roundButton->title(platform::ControlState::normal);
        return titles;
    }
    ReportListingCollectionViewCell* card(int section, int row) const
    {
        collection()->scrollToItem({ section, row }, platform::CollectionView::ScrollPosition::top, false);
        collection()->layoutIfNeeded();
        return dynamic_cast<ReportListingCollectionViewCell*>(collection()->cellForItem({ section, row }));
    }
    QStringList orderLabels(int section) const
    {
        QStringList labels;
        for (int row = 0; row < collection()->numberOfItems(section); ++row)
            if (ReportListingCollectionViewCell* shown = card(section, row))
                labels << shown->orderLabel->text();
        return labels;
    }
    // The sale analysis's last step given what it needs: a recipient and a subject.
    void addressTheReport()
    {
        Element recipients = wizard->elements.first();
        recipients.tags = { QStringLiteral("buyer@example.com") };
        wizard->updateElement(recipients);
        Element subject = wizard->elements.at(1);
        subject.text = QStringLiteral("Comparables");
        wizard->updateElement(subject);
    }
    // The alert over the wizard, if any.
    AlertController* wizardAlert() const { return qobject_cast<AlertController*>(wizard->presentedViewController()); }

    ReportWizardViewController* wizard = nullptr;
};

} // namespace wizardtest

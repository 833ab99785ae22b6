/*
 * Wraps the search form in a screen that adds a navigation title, a close button and a save
 * button. viewDidLoad() makes the form, attaches it and gives it the shell and the search; from
 * then on the buttons reach the form through cancel() and saveAs(). The form is held weakly, so
 * each use checks that it is still there, and calls made before the view has loaded do nothing to
 * it.
 */
#include "Veltmoor/App/MainSearchContainerViewController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/Search/SearchModel.h"
#include "Veltmoor/Search/SearchModelManager.h"
#include "Veltmoor/Search/SearchTableViewController.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SceneRegistry.h"

MainSearchContainerViewController::MainSearchContainerViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

QString MainSearchContainerViewController::subtitle() const
{
    // The form's own search wins over `searchModel`, since the form may have fetched one that was
    // never handed to this screen.
    const std::shared_ptr<SearchModel> search
        = m_form && m_form->viewModel().searchModel() ? m_form->viewModel().searchModel() : searchModel;
    return search && search->name() ? search->name()->toUpper() : QStringLiteral("MY NEW SEARCH");
}

void MainSearchContainerViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1").arg(platform::typeName<MainSearchContainerViewController>()));
    auto* form = new SearchTableViewController;
    m_form = form;
    addChild(form);
    view()->addSubview(form->view());
    form->didMove(this);
    // A manager set before the view loaded could not be passed on then, so it is handed over here,
    // ahead of the search.
    if (SavedSearchBarManager* manager = savedSearchBarManager())
        form->setSavedSearchBarManager(manager);
    if (searchModel)
        form->setModel(searchModel);
    else
        form->fetchSearchModel();
    // The title and the bar's buttons live in a navigation bar: shown alone, the container has neither.
    if (!navigationController())
        return;
    // The bar names the current search, the one the form was opened on.
    const std::shared_ptr<SearchModel> current = SearchModelManager::sharedManager().currentSearch();
    navigationItem()->setTitle(
        current && current->name() ? current->name()->toUpper() : QStringLiteral("MY NEW SEARCH"));
    // The bar buttons' handlers hold the screen weakly, so a tap that comes after it has gone does
    // nothing.
    QPointer<MainSearchContainerViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ViewControllerExtension::closeBarButton([self](platform::Button* button) {
        button->addTarget(
            platform::ControlEvent::touchUpInside,
            [self](platform::Control*) {
                if (self)
                    self->cancel();
            },
            button);
    }));
    auto* save = new platform::BarButtonItem(QStringLiteral("SAVE"), platform::BarButtonItem::Style::done, [self] {
        if (self)
            self->saveAs();
    });
    if (const std::optional<QFont> font = UIFont::named(Constants::Fonts::GloberKernedBook, 12))
        BarButtonItemExtension::setTitleFont(save, *font, Constants::Colors::tradewindColor());
    navigationItem()->setRightBarButtonItem(save);
}

void MainSearchContainerViewController::setSavedSearchBarManager(SavedSearchBarManager* manager)
{
    // Kept even when there is no form yet: viewDidLoad() passes it on later. A form that already
    // exists gets the new manager at once.
    m_savedSearchBarManager = manager;
    if (m_form)
        m_form->setSavedSearchBarManager(manager);
}

void MainSearchContainerViewController::cancel()
{
    if (m_form)
        m_form->dismissWithoutSave();
}

void MainSearchContainerViewController::saveAs()
{
    if (m_form)
        m_form->presentSavePrompt();
}

void MainSearchContainerViewController::viewWillLayoutSubviews()
{
    platform::ViewController::viewWillLayoutSubviews();
    // The form fills the whole screen and follows each change of its bounds.
    if (m_form)
        m_form->view()->setFrame(view()->bounds());
}

void MainSearchContainerViewController::removeTextInputViewController()
{
    if (TextInputViewController* input = textInputViewController) {
        input->removeFromParent();
        input->view()->removeFromSuperview();
    }
    // Cleared even if nothing was attached, so a presenter that tests this pointer can attach a
    // new naming screen.
    textInputViewController = nullptr;
}

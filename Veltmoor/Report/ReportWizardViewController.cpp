/*
 * Runs the report wizard's single screen: it picks a report type, edits listings and forms step by
 * step, then sends the finished report. The view model holds the step and the data; this
 * controller draws them in one of two overlapping lists, a collection for report types and listing
 * cards or a table for form rows. Moving between steps goes through refreshSubview(), which
 * reloads `elements` for the new step, resets the bar and buttons, and cross-fades to the right
 * list. The elements must be handed back to the view model before the step changes, because the
 * refresh replaces them. Answers and animation callbacks arrive later, so they check that the
 * controller still exists.
 */
#include "Veltmoor/Report/ReportWizardViewController.h"

#include "Veltmoor/Constants/ConstantsAlerts.h"
#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/Extension/FormLeaving.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/ZarHUD/ZarHUD.h"
#include "VeltmoorUI/Button/SubmitButton.h"
#include "VeltmoorUI/Cell/CollectionView/HeaderCollectionReusableView.h"
#include "VeltmoorUI/Cell/CollectionView/ReportListingCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/RoundButtonCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/SlideWithSelectionCollectionViewCell.h"
#include "VeltmoorUI/Cell/CollectionView/TagsContainerCollectionViewCell.h"
#include "VeltmoorUI/Extension/UIBarButtonItemExtension.h"
#include "VeltmoorUI/Extension/UICollectionViewExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/ReportProgressView.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Enums/ReportVisualStep.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "VeltmoorUtils/Validator.h"

#include "platform/services/SecretMasking.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

using Attribute = platform::AnchorConstraint::Attribute;

// The identifiers are used both for registering in registerCollectionCell() and for dequeuing
// later, so both places must keep using these constants.
const QString plainCellIdentifier = QStringLiteral("UICollectionViewCell");
const QString headerIdentifier = QStringLiteral("HeaderCollectionReusableView");

// E-mail addresses typed into recipient rows are the clients' own: a log keeps none of them.
QJsonValue maskAddresses(const QJsonValue& value)
{
    // Objects and arrays are walked recursively and rebuilt in copies, so the value passed in
    // keeps its addresses. Only values are masked; the keys of an object stay as they are.
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = maskAddresses(it.value());
        return object;
    }
    if (value.isArray()) {
        QJsonArray list = value.toArray();
        for (auto it = list.begin(); it != list.end(); ++it)
            *it = maskAddresses(*it);
        return list;
    }
    // Numbers, booleans and nulls, and text without an @, come back unchanged without running the
    // expression.
    if (!value.isString() || !value.toString().contains(u'@'))
        return value;
    // A match is an unbroken run on both sides of the @ that stops at white space, a comma, a
    // semicolon, an angle bracket or a quote. Two addresses separated by a comma therefore become
    // two placeholders with the comma kept, and the words around them survive. Being static, the
    // expression is compiled once.
    static const QRegularExpression address(QStringLiteral(R"([^\s,;<>"']+@[^\s,;<>"']+)"));
    QString text = value.toString();
    text.replace(address, platform::services::maskPlaceholder);
    return text;
}

} // namespace

ReportWizardViewController::ReportWizardViewController(QObject* parent)
    : BaseReportViewController(parent)
{
    // Leaving asks of an edited report on its own first step (backBarButtonTouched); quitting asks of it on any.
    FormLeaving::guard(this, [this] { return hasUnsavedChanges(); });
}

// The handle is reset when an answer arrives, so a request found here is still waiting and is
// cancelled. The collection is tested because loadView() may not have run; it is detached because
// this object is its data source and delegate and must not be asked anything once it is gone.
ReportWizardViewController::~ReportWizardViewController()
{
    if (m_reportRequest)
        m_reportRequest->cancel();
    if (collectionView) {
        collectionView->setDataSource(nullptr);
        collectionView->setDelegate(nullptr);
    }
}

// Reading does not create the view model: before first use the list is simply empty. This const
// method tests the pointer itself because viewModel() would create one.
QList<Entity> ReportWizardViewController::entities() const
{
    return m_viewModel ? m_viewModel->entities : QList<Entity>();
}

void ReportWizardViewController::setEntities(const QList<Entity>& entities)
{
    // The list is replaced before the images are preloaded, so the preload works on the new items.
    // Nothing is redrawn here.
    viewModel().entities = entities;
    viewModel().preloadImages();
}

// Created on first use, so items can be handed over before the view is loaded, and callers get a
// reference that needs no null check.
ReportViewModel& ReportWizardViewController::viewModel()
{
    if (!m_viewModel)
        m_viewModel = std::make_unique<ReportViewModel>();
    return *m_viewModel;
}

// ---- The scene

void ReportWizardViewController::loadView()
{
    // The scene: the progress row, the instruction line under it, and below them the collection
    // (report types, cards) and the inherited form table in the same place, one of them shown; the
    // apply button floats over the bottom.
    VeltmoorUI::registerViews();
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("ReportWizardViewController"));
    setView(root);

    reportProgressView = new ReportProgressView;
    root->addSubview(reportProgressView);
    platform::AnchorLayout::pinEdge(reportProgressView, Attribute::top, root);
    platform::AnchorLayout::pinEdge(reportProgressView, Attribute::left, root);
    platform::AnchorLayout::pinEdge(reportProgressView, Attribute::right, root);
    platform::AnchorLayout::setSize(reportProgressView, Attribute::height, 44);

    instructionView = new platform::View;
    instructionView->setBackgroundColor(Qt::white);
    instructionView->setClipsToBounds(true);
    root->addSubview(instructionView);
    platform::AnchorLayout::pin(instructionView, Attribute::top, reportProgressView, Attribute::bottom);
    platform::AnchorLayout::pinEdge(instructionView, Attribute::left, root);
    platform::AnchorLayout::pinEdge(instructionView, Attribute::right, root);
    // The height starts at 0, so an empty instruction takes no room. The constraint is kept
    // because resizeInstructionView() changes its constant later, and the lists pinned under this
    // view move with it.
    m_instructionHeight = platform::AnchorLayout::setSize(instructionView, Attribute::height, 0);
    instructionLabel = new platform::Label;
    instructionLabel->setFont(UIFont::regularFont(14));
    instructionLabel->setTextColor(UIColor::gray(74));
    // The view takes the height the whole instruction needs (see instructionHeight()); the line wraps
    // within it rather than ending cut on a narrow screen.
    instructionLabel->setNumberOfLines(0);
    instructionView->addSubview(instructionLabel);
    platform::AnchorLayout::pinEdge(instructionLabel, Attribute::top, instructionView, 12);
    platform::AnchorLayout::pinEdge(instructionLabel, Attribute::left, instructionView, 24);
    platform::AnchorLayout::pinEdge(instructionLabel, Attribute::right, instructionView, -24);
    platform::AnchorLayout::pinEdge(instructionLabel, Attribute::bottom, instructionView, -12);

    collectionView = new platform::CollectionView(std::make_unique<platform::CollectionViewFlowLayout>());
    collectionView->setBackgroundColor(Qt::white);
    collectionView->setAccessibilityIdentifier(QStringLiteral("reportWizardCollectionView"));
    root->addSubview(collectionView);
    platform::AnchorLayout::pin(collectionView, Attribute::top, instructionView, Attribute::bottom);
    platform::AnchorLayout::pinEdge(collectionView, Attribute::left, root);
    platform::AnchorLayout::pinEdge(collectionView, Attribute::right, root);
    platform::AnchorLayout::pinEdge(collectionView, Attribute::bottom, root);

    applyButton = new SubmitButton;
    applyButton->setTitle(QStringLiteral("GENERATE REPORT"));
    applyButton->setAccessibilityIdentifier(QStringLiteral("reportWizardApplyButton"));
    root->addSubview(applyButton);
    platform::AnchorLayout::pinEdge(applyButton, Attribute::left, root, 24);
    platform::AnchorLayout::pinEdge(applyButton, Attribute::right, root, -24);
    platform::AnchorLayout::pinEdge(applyButton, Attribute::bottom, root, -24);
    platform::AnchorLayout::setSize(applyButton, Attribute::height, 50);
    // The closure holds a QPointer instead of `this`, so a callback that comes after the
    // controller is destroyed finds null and does nothing. The other closures in this class follow
    // the same pattern.
    QPointer<ReportWizardViewController> self(this);
    applyButton->addTarget(
        platform::ControlEvent::touchUpInside,
        [self](platform::Control*) {
            if (self)
                self->applyButtonTouched();
        },
        this);
}

void ReportWizardViewController::setupSubview()
{
    BaseReportViewController::setupSubview();
    navigationItem()->setTitle(createReportTitle.toUpper());
    QPointer<ReportWizardViewController> self(this);
    platform::BarButtonItem* backItem = UIBarButtonItemExtension::backBarItem(
        [self] {
            if (self)
                self->backBarButtonTouched();
        },
        this);
    backItem->setAccessibilityIdentifier(QStringLiteral("bar button: back"));
    platform::Accessibility::setName(backItem, QStringLiteral("Back"));
    navigationItem()->setLeftBarButtonItem(backItem);

    applyButton->setCornerRadius(UIViewExtension::halfHeight(applyButton));
    applyButton->setClipsToBounds(true);
    applyButton->setHidden(true);
    applyButton->raise();

    reportProgressView->setBackgroundColor(Qt::white);
    reportProgressView->set(ReportVisualStep::titles());
    UIViewExtension::showSeparatorLine(reportProgressView, true);
    UIViewExtension::showSeparatorLine(instructionView, true);

    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    registerCollectionCell();

    // The inherited table is pinned to the same area as the collection and starts transparent;
    // refreshSubview() then decides which of the two is shown.
    platform::TableView* table = tableView();
    table->setDataSource(this);
    table->setDelegate(this);
    registerCell();
    platform::AnchorLayout::pin(table, Attribute::top, instructionView, Attribute::bottom);
    platform::AnchorLayout::pinEdge(table, Attribute::left, view());
    platform::AnchorLayout::pinEdge(table, Attribute::right, view());
    platform::AnchorLayout::pinEdge(table, Attribute::bottom, view());
    table->setAlpha(0);
    // Raised once more now that the table is placed, because the table reaches the bottom of the
    // view, where the button floats.
    applyButton->raise();

    // Comes last: the refresh ends in a reload, which needs the data sources, the delegates and
    // the registered cells to be in place.
    refreshSubview();
}

void ReportWizardViewController::registerCollectionCell()
{
    // Each kind of cell has to be registered before the first reload dequeues it.
    // setupRoundButtonCollectionViewCell() looks its cell up by the type's name, so registration
    // and lookup depend on the same class.
    UICollectionViewExtension::registerCell<RoundButtonCollectionViewCell>(collectionView);
    UICollectionViewExtension::registerCell<ReportListingCollectionViewCell>(collectionView);
    UICollectionViewExtension::registerCell<TagsContainerCollectionViewCell>(collectionView);
    UICollectionViewExtension::registerCell<SlideWithSelectionCollectionViewCell>(collectionView);
    collectionView->registerCell(plainCellIdentifier, [] { return new platform::CollectionViewCell; });
    collectionView->registerSupplementaryView(platform::CollectionView::elementKindSectionHeader, headerIdentifier,
        [] { return static_cast<platform::CollectionReusableView*>(new HeaderCollectionReusableView); });
}

void ReportWizardViewController::viewDidAppear(bool animated)
{
    BaseReportViewController::viewDidAppear(animated);
    // The definitions are requested only while the current node has nothing to list. Coming back
    // to the screen with a loaded tree sends no request, while an earlier load that left the list
    // empty is tried again.
    const std::shared_ptr<ReportType> node = viewModel().report;
    if (!node || !node->children || node->children->isEmpty())
        loadDefinitions();
}

void ReportWizardViewController::viewWillLayoutSubviews()
{
    BaseReportViewController::viewWillLayoutSubviews();
    // The radius is half the height, so it is set again with each layout to keep the ends round
    // when the height changes. The test covers a layout that comes before loadView() has made the
    // button.
    if (applyButton)
        applyButton->setCornerRadius(UIViewExtension::halfHeight(applyButton));
}

void ReportWizardViewController::loadDefinitions()
{
    // The screen can appear again while a load is still running; the flag keeps a second one from
    // starting. Only `show` clears it, and both the success and the failure path end there.
    if (m_loadingDefinitions)
        return;
    m_loadingDefinitions = true;
    // QObject clears a QPointer only in its own destructor, after the members of this class are
    // gone. The weak token is checked as well, so that an answer in between does not touch them.
    std::weak_ptr<int> alive = m_alive;
    QPointer<ReportWizardViewController> self(this);
    auto show = [self, alive] {
        if (alive.expired() || !self)
            return;
        self->m_loadingDefinitions = false;
        // The new definitions are drawn only if the user is still choosing a report type; on a
        // later step the collection shows something else or is hidden.
        if (self->viewModel().reportStep == ReportStep::reportTypeSelection && self->collectionView) {
            self->collectionView->reloadData();
            self->updateScrolling();
        }
    };
    viewModel().loadReportWizard({}, show, [self, alive, show](const platform::Error& error) {
        if (alive.expired() || !self)
            return;
        // Offline or refused: the definitions that ship with the app.
        DebugManager::debug(QStringLiteral("Report definitions from the service failed (%1); reading the bundled ones")
                .arg(error.localizedDescription()));
        // loadJson() changes nothing when the resource cannot be read. `show` runs regardless,
        // which clears the loading flag and lets a later appearance try again.
        self->viewModel().loadJson(QStringLiteral("report_wizard"));
        show();
    });
}

// ---- Redrawing for the step

bool ReportWizardViewController::showsTable(ReportStep step) const
{
    // This choice must agree with numberOfSections(): a step that answers false here is drawn by
    // the collection and needs sections there, while the table steps give the collection none.
    switch (step) {
    case ReportStep::listingEdit:
    case ReportStep::subjectProperty:
    case ReportStep::additionalReportOptions:
    case ReportStep::generateReport:
        return true;
    case ReportStep::none:
    case ReportStep::reportTypeSelection:
    case ReportStep::listingSelectionOrEditing:
        break;
    }
    return false;
}

// Redraws in three stages: state and buttons at once, then a fade-out of both lists, then a reload
// at alpha 0 and a fade-in of the right one. Each call takes a new generation number and each
// later stage compares it. If refresh 4 starts while 3 is fading, the callbacks of 3 see 3 against
// 4 and return, so the completion passed to 3 never runs.
void ReportWizardViewController::refreshSubview(std::function<void(bool)> completion)
{
    // The newest refresh decides what shows; one still fading is dropped where it stands.
    const quint64 generation = ++m_refreshGeneration;
    // Editing ends while the old elements are still in place; once the next statement replaces
    // them, the rows on screen may no longer match `elements`.
    platform::TextInput::endEditing(view(), true);
    elements = viewModel().loadElements();
    // Has to come before updateButtons(), which reaches Next through nextBarButton() and gets null
    // unless the item is already in the bar.
    setRightBarButton();
    setProgressView();
    animateCloseActiveCell();
    setInstructionLabelText(viewModel().instructionText());
    // The step is read once and captured by value, so the later fade stages draw the step this
    // refresh was started for.
    const ReportStep step = viewModel().reportStep;
    // Next and the apply button follow the validity of what the step shows from the start.
    updateButtons();
    const bool table = showsTable(step);

    QPointer<ReportWizardViewController> self(this);
    auto fadeIn = [self, generation, table, step, completion](bool) {
        if (!self || generation != self->m_refreshGeneration)
            return;
        platform::NavigationBar* bar
            = self->navigationController() ? self->navigationController()->navigationBar() : nullptr;
        if (bar)
            bar->setUserInteractionEnabled(false);
        if (table)
            self->tableView()->reloadData();
        else
            self->collectionView->reloadData();
        self->navigationItem()->setTitle(
            step == ReportStep::reportTypeSelection ? createReportTitle : self->viewModel().configuration.title);
        if (bar)
            bar->setUserInteractionEnabled(true);
        // Hiding is what keeps the button off the other steps; its alpha returns to 1 with the
        // fade-in on every step.
        self->applyButton->setHidden(step != ReportStep::generateReport);
        // The list at alpha 0 takes no touches either.
        self->tableView()->setUserInteractionEnabled(table);
        self->collectionView->setUserInteractionEnabled(!table);
        platform::animate(
            fadeDuration,
            [self, table] {
                (table ? static_cast<platform::View*>(self->tableView()) : self->collectionView.data())->setAlpha(1);
                self->applyButton->setAlpha(1);
            },
            [self, generation, completion](bool finished) {
                if (!self || generation != self->m_refreshGeneration)
                    return;
                // The collection hangs from the bottom of the instruction view, so the new
                // instruction height is set before updateScrolling() compares the collection's
                // frame with its content.
                self->resizeInstructionView(true);
                self->updateScrolling();
                // Recorded before the completion runs, so the completion already sees this refresh
                // as finished. While the two counters differ, a refresh is still under way.
                self->m_finishedRefresh = generation;
                if (completion)
                    completion(finished);
            });
    };
    platform::animate(
        fadeDuration,
        [self] {
            self->collectionView->setAlpha(0);
            self->tableView()->setAlpha(0);
            self->applyButton->setAlpha(0);
        },
        fadeIn);
}

void ReportWizardViewController::setProgressView()
{
    reportProgressView->showEditingProgress(viewModel().reportStep.visualStep().rawValue(), true);
}

void ReportWizardViewController::setInstructionLabelText(const std::optional<QString>& text)
{
    instructionLabel->setText(text.value_or(QString()));
    UIViewExtension::fadeTransition(instructionLabel, 0.15);
}

double ReportWizardViewController::instructionHeight() const
{
    // An empty instruction gives 0, without the margins, so the whole strip collapses.
    if (!instructionLabel || instructionLabel->text().isEmpty())
        return 0;
    // The 48 is the label's left and right margin of 24 each, and the 24 added below is its top
    // and bottom margin of 12 each. In a view 375 wide the text is measured at 327; if it needs a
    // height of 34, the view becomes 58 high.
    const double width = instructionView->frame().width() - 48;
    return CGSize::estimateSize(instructionLabel->text(), instructionLabel->font(), QSizeF(width, 27)).height() + 24;
}

void ReportWizardViewController::resizeInstructionView(bool animated)
{
    // Changing the constant moves nothing by itself. The layout pass does, so running that pass
    // inside the animation block makes the strip and the lists below it slide to their new places.
    m_instructionHeight->setConstant(instructionHeight());
    platform::View* root = view();
    if (!animated) {
        root->layoutIfNeeded();
        return;
    }
    platform::animate(0.3, [root] { root->layoutIfNeeded(); });
}

void ReportWizardViewController::setRightBarButton()
{
    switch (viewModel().reportStep) {
    case ReportStep::listingSelectionOrEditing:
    case ReportStep::listingEdit:
    case ReportStep::subjectProperty:
    case ReportStep::additionalReportOptions:
        // Next is built only when the bar has no right item, so moving between the middle steps
        // keeps the same button. The steps in the last group take it out, and the next middle step
        // builds a new one.
        if (!navigationItem()->rightBarButtonItem()) {
            QPointer<ReportWizardViewController> self(this);
            m_nextBarButton = new platform::BarButtonItem(
                QStringLiteral("Next"), platform::BarButtonItem::Style::plain,
                [self] {
                    if (self)
                        self->nextBarButtonTouched();
                },
                this);
            m_nextBarButton->setAccessibilityIdentifier(QStringLiteral("bar button: next"));
            const QColor colour = UIColor::tradewindLight();
            // The title style is set twice, once for the normal state and once for the disabled
            // one, where the same colour at a quarter of its opacity shows that the step cannot be
            // left yet.
            BarButtonItemExtension::setTitleFont(m_nextBarButton, UIFont::semiBoldFont(12), colour);
            QColor faded = colour;
            faded.setAlphaF(0.25);
            BarButtonItemExtension::setTitleFont(
                m_nextBarButton, UIFont::semiBoldFont(12), faded, platform::ControlState::disabled);
            navigationItem()->setRightBarButtonItem(m_nextBarButton);
        }
        break;
    case ReportStep::none:
    case ReportStep::reportTypeSelection:
    case ReportStep::generateReport:
        navigationItem()->setRightBarButtonItem(nullptr);
        break;
    }
}

// The stored pointer can still refer to a button that has been taken out of the bar. Comparing it
// with the bar's current item gives null in that case, so updateButtons() does not enable or
// disable something the user cannot see.
platform::BarButtonItem* ReportWizardViewController::nextBarButton()
{
    return m_nextBarButton && navigationItem()->rightBarButtonItem() == m_nextBarButton ? m_nextBarButton.data()
                                                                                          : nullptr;
}

void ReportWizardViewController::reload()
{
    // The rows call this after every edit they write back.
    BaseReportViewController::reload();
    // refreshSubview() reloads the table directly instead of through this method, so merely
    // showing a step does not mark the report as edited.
    m_reportEdited = true;
    updateButtons();
}

void ReportWizardViewController::updateButtons()
{
    switch (viewModel().reportStep) {
    case ReportStep::reportTypeSelection:
        return;
    case ReportStep::generateReport:
        // Two conditions hold back the button: every shown element must be valid, and no
        // submission may stand in the way.
        applyButton->enableButton(areElementsValid() && m_submission.isReady());
        return;
    case ReportStep::listingSelectionOrEditing:
        // A report of no listing is one the service refuses, and its show sheet would have nothing to
        // show: the listings come first (an item the report type does not take, a rental in a sale
        // analysis, is not among them).
        if (platform::BarButtonItem* next = nextBarButton())
            next->setEnabled(!viewModel().reportEntities().isEmpty());
        return;
    default:
        if (platform::BarButtonItem* next = nextBarButton())
            next->setEnabled(areElementsValid());
        return;
    }
}

void ReportWizardViewController::updateScrolling()
{
    // Measured after every change of the cards, laid out first: a list that grew after the step came (the
    // listings of a chosen tag arrive later) was left unscrollable, its cards below the first out of reach.
    if (!collectionView)
        return;
    collectionView->layoutIfNeeded();
    // Scrolling is on only when the cards are taller than the list: content of 900 in a frame of
    // 600 scrolls, while equal heights do not.
    collectionView->setScrollEnabled(collectionView->contentSize().height() > collectionView->frame().height());
}

// ---- Moving between steps

void ReportWizardViewController::nextBarButtonTouched()
{
    // The order matters: the view model saves the shown elements under the current step before
    // moving on, and the refresh then overwrites `elements` with those of the new step.
    viewModel().goToNextReportStep(elements);
    refreshSubview();
}

void ReportWizardViewController::backBarButtonTouched()
{
    const std::shared_ptr<ReportType> node = viewModel().report;
    // Back leaves the wizard only from the top of the report-type tree. On an inner node, which
    // has a parent, it climbs one level instead, so there is nothing to ask about.
    const bool leaving = viewModel().reportStep == ReportStep::reportTypeSelection && (!node || !node->parent());
    QPointer<ReportWizardViewController> self(this);
    // Shared by the direct path and the DISCARD button of the prompt. `elements` is read when the
    // closure runs, not when the prompt opens.
    auto goBack = [self] {
        if (!self)
            return;
        self->viewModel().goBackToPreviousReportStep(self->elements);
        // The view model answers with the step `none` when there is nothing to go back to. The
        // screen is then popped, and the refresh is skipped because no step is left to draw.
        if (self->viewModel().reportStep == ReportStep::none) {
            if (platform::NavigationController* navigation = self->navigationController())
                navigation->popViewController(true);
            return;
        }
        if (self->viewModel().reportStep == ReportStep::reportTypeSelection)
            self->navigationItem()->setRightBarButtonItem(nullptr);
        self->refreshSubview();
    };
    if (leaving && hasUnsavedChanges()) {
        ViewControllerExtension::prompt(this, discardTitle,
            QStringLiteral("The changes made to this report will be lost."), QStringLiteral("CANCEL"), {},
            QStringLiteral("DISCARD"), goBack);
        return;
    }
    goBack();
}

bool ReportWizardViewController::hasUnsavedChanges() const
{
    return m_reportEdited;
}

void ReportWizardViewController::finishAfterCreatedReport()
{
    platform::NavigationController* navigation = navigationController();
    // Pops only while this screen is on top, so confirming the alert after the user has moved
    // elsewhere does not remove some other screen.
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(true);
}

// ---- The report

QString ReportWizardViewController::configurationLogLine(const QJsonObject& json)
{
    // Masking an object gives back an object, so the conversion loses nothing. The compact form
    // keeps the whole configuration on one log line.
    return QStringLiteral("--> configuration json: ")
        + QString::fromUtf8(QJsonDocument(maskAddresses(json).toObject()).toJson(QJsonDocument::Compact));
}

void ReportWizardViewController::applyButtonTouched()
{
    // Stops a tap before anything is saved or built. sendReport() makes its own check through
    // begin(), because the retry gets there without passing through here.
    if (!m_submission.isReady())
        return;
    // The edits on screen live in `elements` until they are saved. json() is built from the
    // configuration, so building it first would leave them out.
    viewModel().saveChangesToElements(elements);
    const QJsonObject report = viewModel().json();
    // Only the log line is masked; `report` itself goes to the service with its addresses.
    DebugManager::debug(configurationLogLine(report));
    sendReport(report);
}

void ReportWizardViewController::sendReport(const QJsonObject& report)
{
    if (!m_submission.begin())
        return;
    ZarHUD::sharedHUD().show();
    // Title and count are taken before the request, so the final message describes the report that
    // was sent even if the view model changes while the answer is awaited.
    const QString title = viewModel().configuration.title;
    const qsizetype count = viewModel().reportEntities().size();
    QPointer<ReportWizardViewController> self(this);
    m_reportRequest = APIClient::sharedClient().createReportWizardReport(
        report, [self, report, title, count](APIResponse<APIClient::ReportWizardReport> response) {
            // The HUD is shared by the app and was shown by this request, so it is hidden even
            // when the controller is gone; otherwise it would stay up.
            if (!self) {
                ZarHUD::sharedHUD().hide(true);
                return;
            }
            // Dropped as soon as the answer is in, so the destructor cancels only a request that
            // is still open.
            self->m_reportRequest.reset();
            ZarHUD::sharedHUD().hide(true);
            if (const platform::Error* error = response.errorIfFailed()) {
                // The submission is marked as failed before RETRY is offered, since the retry has
                // to get past begin() again. It sends the captured document once more and does not
                // rebuild it from the forms.
                self->m_submission.failed();
                ViewControllerExtension::presentFailureNotification(
                    self, *error,
                    [self, report] {
                        if (self)
                            self->sendReport(report);
                    },
                    QStringLiteral("RETRY"), {}, QStringLiteral("CANCEL"),
                    QStringLiteral("COULD NOT CREATE THE REPORT"), std::nullopt);
                return;
            }
            self->createdReport = response.value();
            self->m_submission.succeeded();
            // What was made is kept by the service: nothing of the wizard is left to lose.
            self->m_reportEdited = false;
            const QString listings = count == 1 ? QStringLiteral("1 listing") : QStringLiteral("%1 listings").arg(count);
            // The report is made, so the wizard's work is done: OK goes back to where it was opened.
            ViewControllerExtension::presentMessageAlert(self, reportCreatedTitle,
                QStringLiteral("%1 was created with %2.").arg(title.isEmpty() ? QStringLiteral("The report") : title, listings),
                QStringLiteral("OK"), [self] {
                    if (self)
                        self->finishAfterCreatedReport();
                });
        });
}

// ---- Report types

void ReportWizardViewController::didSelectReportType(const platform::IndexPath& path)
{
    // Choosing a leaf applies its configuration and loads the first item in full: that takes a
    // request, so the HUD shows. Descending into an inner type is immediate.
    bool applies = false;
    // Worked out before didSelectItem(), which can move `report` to another node. Only a leaf with
    // a configuration sets it; an inner type, a leaf without one or a row outside the list leaves
    // it false. Both closures capture the value, so the HUD is hidden exactly when it was shown.
    if (const std::shared_ptr<ReportType> node = viewModel().report; node && node->children) {
        if (path.row >= 0 && path.row < node->children->size()) {
            const std::shared_ptr<ReportType>& chosen = node->children->at(path.row);
            applies = !chosen->children && chosen->configuration.has_value();
        }
    }
    if (applies)
        ZarHUD::sharedHUD().show();
    QPointer<ReportWizardViewController> self(this);
    viewModel().didSelectItem(
        path,
        [self, applies] {
            if (applies)
                ZarHUD::sharedHUD().hide(true);
            if (self)
                self->refreshSubview();
        },
        [self, applies](const platform::Error& error) {
            if (applies)
                ZarHUD::sharedHUD().hide(true);
            if (!self)
                return;
            // The configuration is applied before its first item loads; the wizard goes on there.
            if (applies && self->viewModel().reportStep != ReportStep::reportTypeSelection)
                ViewControllerExtension::presentMessageAlert(
                    self, loadListingFailedTitle, Constants::failureMessage(error), QStringLiteral("OK"));
            self->refreshSubview();
        });
}

// ---- Collection

int ReportWizardViewController::numberOfSections(platform::CollectionView*)
{
    switch (viewModel().reportStep) {
    case ReportStep::reportTypeSelection:
        return 1;
    case ReportStep::listingSelectionOrEditing:
        // This is more than a getter: counting also rebuilds the view model's map from section
        // index to section kind.
        return viewModel().numberOfSections();
    default:
        return 0;
    }
}

int ReportWizardViewController::numberOfItems(platform::CollectionView*, int section)
{
    // The report-type step has one section, whose rows are the children of the current node; a
    // missing tree gives 0 rows. Other steps pass the question on to the view model.
    if (viewModel().reportStep == ReportStep::reportTypeSelection) {
        const std::shared_ptr<ReportType> node = viewModel().report;
        return node && node->children ? int(node->children->size()) : 0;
    }
    return viewModel().numberOfItemsInSection(section);
}

platform::CollectionViewCell* ReportWizardViewController::plainCell(const platform::IndexPath& path)
{
    return collectionView->dequeueReusableCell(plainCellIdentifier, path);
}

platform::CollectionViewCell* ReportWizardViewController::cellForItem(
    platform::CollectionView*, const platform::IndexPath& path)
{
    switch (viewModel().reportStep) {
    case ReportStep::reportTypeSelection:
        return setupRoundButtonCollectionViewCell(path);
    case ReportStep::listingSelectionOrEditing:
        return listingCell(path);
    default:
        return plainCell(path);
    }
}

platform::CollectionViewCell* ReportWizardViewController::setupRoundButtonCollectionViewCell(
    const platform::IndexPath& path)
{
    // The local shared pointer keeps the node, and so the child referred to below, alive while the
    // cell is filled.
    const std::shared_ptr<ReportType> node = viewModel().report;
    const QString identifier = platform::typeName<RoundButtonCollectionViewCell>();
    platform::CollectionViewCell* dequeued = collectionView->dequeueReusableCell(identifier, path);
    auto* cell = dynamic_cast<RoundButtonCollectionViewCell*>(dequeued);
    // Two cases end here. A dequeued cell of another class is logged and returned as it is, so the
    // collection still gets a cell. A cell of the right class with no matching child, such as row
    // 3 of a list of three, is replaced by an empty plain cell.
    if (!cell || !node || !node->children || path.row >= node->children->size()) {
        if (!cell)
            DebugManager::debug(QStringLiteral("The report-type cell is not a %1").arg(identifier));
        return cell ? plainCell(path) : dequeued;
    }
    const std::shared_ptr<ReportType>& child = node->children->at(path.row);
    cell->setTitle(child->title, child->isSelected);
    return cell;
}

platform::CollectionReusableView* ReportWizardViewController::viewForSupplementaryElement(
    platform::CollectionView* collection, const QString& kind, const platform::IndexPath& path)
{
    if (kind != platform::CollectionView::elementKindSectionHeader) {
        DebugManager::debug(QStringLiteral("The report wizard has no supplementary view of kind %1").arg(kind));
        return nullptr;
    }
    platform::CollectionReusableView* dequeued
        = collection->dequeueReusableSupplementaryView(kind, headerIdentifier, path);
    auto* header = dynamic_cast<HeaderCollectionReusableView*>(dequeued);
    if (!header) {
        DebugManager::debug(QStringLiteral("The report wizard's section header is not a %1").arg(headerIdentifier));
        return dequeued;
    }
    // Headers are reused, so a section without a title sets an empty text; otherwise the title of
    // an earlier section would remain.
    header->label()->setText(viewModel().sectionHeaderTitle(path).value_or(QString()));
    header->showButton(viewModel().showSectionHeaderButton(path));
    QPointer<ReportWizardViewController> self(this);
    header->buttonClosure = [self](platform::Button*) {
        if (self)
            self->presentSubjectProperty();
    };
    return header;
}

void ReportWizardViewController::didSelectItem(platform::CollectionView*, const platform::IndexPath& path)
{
    switch (viewModel().reportStep) {
    case ReportStep::reportTypeSelection:
        didSelectReportType(path);
        break;
    case ReportStep::listingSelectionOrEditing:
        didSelectEntity(path);
        break;
    default:
        break;
    }
    animateCloseActiveCell();
}

std::optional<QSizeF> ReportWizardViewController::sizeForItem(
    platform::CollectionView* collection, platform::CollectionViewLayout*, const platform::IndexPath& path)
{
    switch (viewModel().reportStep) {
    case ReportStep::reportTypeSelection:
        // The 48 matches the side insets of 24 given by insetForSection(), so a list 375 wide gets
        // buttons of 327. Before the first layout the content width is 0, and the frame's width is
        // used instead.
        return QSizeF(collection->contentSize().width() > 0 ? collection->contentSize().width() - 48
                                                             : collection->frame().width() - 48,
            RoundButtonCollectionViewCell::height);
    case ReportStep::listingSelectionOrEditing:
        // Listing cards span the full width, as this step has no insets. Only the tag section has
        // a height worked out from its content; each card has the same fixed height.
        return QSizeF(collection->frame().width(),
            viewModel().isTagSelection(path.section) ? tagsContainerHeight() : ReportListingCollectionViewCell::height);
    default:
        return QSizeF(0, 0);
    }
}

std::optional<platform::EdgeInsets> ReportWizardViewController::insetForSection(
    platform::CollectionView*, platform::CollectionViewLayout*, int)
{
    // 24 above the first button; the sides centre the buttons, which are 48 narrower than the list.
    if (viewModel().reportStep == ReportStep::reportTypeSelection)
        return platform::EdgeInsets { 24, 24, 0, 24 };
    return platform::EdgeInsets();
}

std::optional<qreal> ReportWizardViewController::minimumLineSpacing(
    platform::CollectionView*, platform::CollectionViewLayout*, int)
{
    return viewModel().reportStep == ReportStep::listingSelectionOrEditing ? 3 : 10;
}

std::optional<QSizeF> ReportWizardViewController::referenceSizeForHeader(
    platform::CollectionView* collection, platform::CollectionViewLayout*, int section)
{
    if (viewModel().reportStep != ReportStep::listingSelectionOrEditing)
        return QSizeF(0, 0);
    const double width
        = collection->contentSize().width() > 0 ? collection->contentSize().width() : collection->frame().width();
    // The tag section has a strip of 3 in place of a header, the same as the gap between the
    // cards; the other sections get 52 for their title and button.
    return QSizeF(width, viewModel().isTagSelection(section) ? 3 : 52);
}

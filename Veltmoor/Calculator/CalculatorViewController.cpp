/*
 * Hosts the calculator screen under a navigation bar and closes the modal on the close button, on
 * cancel or on a tapped universal link. loadView makes the container, then viewDidLoad runs the
 * embed segue, which uses prepare to link the child to this controller and embedContainer to find
 * its place. The three ways of closing meet in dismiss(QVariant), which ends the link observer
 * before it closes anything.
 */
#include "Veltmoor/Calculator/CalculatorViewController.h"

#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/App/OnboardingProcessManager.h"
#include "Veltmoor/Calculator/CalculatorMortgageChildViewController.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Models/Property.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SegueRegistry.h"
#include "platform/ui/Accessibility.h"

namespace {

void registerEmbedSegue()
{
    platform::SegueRegistry& registry = platform::SegueRegistry::shared();
    const QString& identifier = Constants::SegueIdentifier::CalculatorEmbedSegue;
    platform::SegueDefinition embed;
    embed.kind = platform::SegueKind::embed;
    // A new child is made each time the segue asks for its destination; it learns about this modal
    // in prepare and not here.
    embed.destination = [] { return static_cast<platform::ViewController*>(new CalculatorMortgageChildViewController); };
    registry.registerSegue<CalculatorViewController>(identifier, embed);
}

} // namespace

CalculatorViewController::CalculatorViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

CalculatorViewController::~CalculatorViewController() = default;

CalculatorMortgageChildViewController* CalculatorViewController::calculator() const
{
    return m_calculator;
}

void CalculatorViewController::loadView()
{
    auto* root = new platform::View;
    root->setAccessibilityIdentifier(QStringLiteral("CalculatorViewController"));
    root->setBackgroundColor(Qt::white);
    // The container has to exist before viewDidLoad performs the embed segue, because
    // embedContainer hands it out as the child's place.
    m_container = new platform::View(root);
    m_container->setAccessibilityIdentifier(QStringLiteral("calculatorContainer"));

    platform::NavigationItem* item = navigationItem();
    navigationItemText = UIViewExtension::navigationBarViewWithTitle(QStringLiteral("MORTGAGE CALCULATOR"));
    item->setTitleView(navigationItemText);
    QPointer<CalculatorViewController> self(this);
    // If the image can't be found the button is still made, with an empty icon, and keeps its
    // accessibility name.
    const QImage x = UIImage::named(QStringLiteral("x")).value_or(QImage());
    leftBarButtonItem = new platform::BarButtonItem(
        QIcon(QPixmap::fromImage(x)), platform::BarButtonItem::Style::done,
        [self] {
            if (self)
                self->dismiss(QVariant());
        },
        this);
    leftBarButtonItem->setAccessibilityIdentifier(QStringLiteral("bar button: close"));
    platform::Accessibility::setName(leftBarButtonItem, QStringLiteral("Close"));
    item->setLeftBarButtonItem(leftBarButtonItem);
    setView(root);
}

void CalculatorViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    // The calculator is embedded while the view is being built, so it finds the listing when it loads.
    registerEmbedSegue();
    performSegue(Constants::SegueIdentifier::CalculatorEmbedSegue);

    // A modal opened without a listing still leaves its breadcrumb, with "nil" in place of the ID.
    const QString identifier = property ? property->objectId() : QStringLiteral("nil");
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to %1, property ID: %2").arg(QStringLiteral("CalculatorViewController"), identifier));
    configureNotifications();
    OnboardingProcessManager::sharedManager().calculatorViewController = this;
    coachMarksController = std::make_unique<CoachMarksController>();
    // The coach marks ask this controller for their steps, and numberOfCoachMarks answers 0.
    coachMarksController->dataSource = this;
    coachMarksController->setupGeneralSettings();
}

void CalculatorViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    // The container starts below the top safe area and fills the rest. With a height of 800 and an
    // inset of 90 it is 710 high; an inset larger than the view gives 0 and not a negative height.
    m_container->setFrame(QRectF(0, top, bounds.width(), std::max(0.0, bounds.height() - top)));
    // The child's view is sized only once it is loaded, so that a layout pass doesn't touch it
    // early. It takes the container's bounds, which are in the container's own coordinates.
    if (m_calculator && m_calculator->isViewLoaded())
        m_calculator->view()->setFrame(m_container->bounds());
}

QWidget* CalculatorViewController::embedContainer(const QString& segueIdentifier)
{
    // Other segues, and this one before the container exists, fall back to the base class.
    if (segueIdentifier == Constants::SegueIdentifier::CalculatorEmbedSegue && m_container)
        return m_container;
    return VeltmoorViewController::embedContainer(segueIdentifier);
}

void CalculatorViewController::prepare(platform::StoryboardSegue& segue, const QVariant& sender)
{
    VeltmoorViewController::prepare(segue, sender);
    if (segue.identifier() != Constants::SegueIdentifier::CalculatorEmbedSegue)
        return;
    if (auto* child = dynamic_cast<CalculatorMortgageChildViewController*>(segue.destination())) {
        // The child reads the listing through parentVC when it loads, so the link has to be set
        // here, before its view is built.
        child->parentVC = this;
        m_calculator = child;
    }
}

void CalculatorViewController::configureNotifications()
{
    QPointer<CalculatorViewController> self(this);
    // The token kept in the member holds the subscription, and resetting it in dismiss ends it.
    // The handler captures only a weak pointer, so the subscription does not keep the controller
    // alive.
    m_universalLinkObserver = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::UniversalLinkTapped, [self](const platform::Notification&) {
            if (!self)
                return;
            // A phone modal no longer shown has nothing to close.
            if (DeviceManager::sharedInstance().iPhone() && !self->presentingViewController())
                return;
            self->dismiss(QVariant());
        });
}

void CalculatorViewController::dismiss(const QVariant&)
{
    // Closed once, for good: a later link must never close another modal in this one's name.
    m_universalLinkObserver.reset();
    // On the phone the modal closes itself, and only while something presents it. Elsewhere
    // NavigationManager is told instead, as the modal sits in the shell's pane.
    if (DeviceManager::sharedInstance().iPhone()) {
        if (presentingViewController())
            VeltmoorViewController::dismiss(true);
        return;
    }
    NavigationManager::sharedInstance().didDismissModal();
}

void CalculatorViewController::cancel()
{
    // The QVariant argument selects this class's overload. The base's dismiss(bool) would leave
    // the link observer running.
    dismiss(QVariant());
}

int CalculatorViewController::supportedOrientations() const
{
    namespace Mask = platform::InterfaceOrientationMask;
    return DeviceManager::sharedInstance().iPhone() ? Mask::portrait : Mask::landscape;
}

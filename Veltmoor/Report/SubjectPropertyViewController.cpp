/*
 * Works on its own list of the form's elements and touches the form only on Save, which writes the
 * list back, marks the form modified and passes it to the closure. The opener has to set the form
 * before the view loads, because the elements are taken from it there. Each reload checks the
 * elements again and switches Save on or off to match. Close and Save both end in dismissVC, which
 * picks the way out by device.
 */
#include "Veltmoor/Report/SubjectPropertyViewController.h"

#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Extension/Styling.h"
#include "VeltmoorUI/Extension/UIBarButtonItemExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIDevice.h"
#include "VeltmoorUtils/Extension/UIFont.h"

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

SubjectPropertyViewController::SubjectPropertyViewController(QObject* parent)
    : BaseReportViewController(parent)
{
    // The button handlers hold a guarded pointer that turns null once the controller is destroyed,
    // so a late tap does nothing.
    QPointer<SubjectPropertyViewController> self(this);
    closeBarButton = UIBarButtonItemExtension::closeBarItem(
        [self] {
            if (self)
                self->closeBarItemTouched();
        },
        this);
    saveBarButton = new platform::BarButtonItem(
        QStringLiteral("Save"), platform::BarButtonItem::Style::done,
        [self] {
            if (self)
                self->saveBarItemTouched();
        },
        this);
    navigationItem()->setLeftBarButtonItem(closeBarButton);
    navigationItem()->setRightBarButtonItem(saveBarButton);
}

SubjectPropertyViewController::~SubjectPropertyViewController() = default;

void SubjectPropertyViewController::viewDidLoad()
{
    BaseReportViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    // With no form the list is empty rather than left over from before. It is filled ahead of
    // reloadData so that the table reads the new rows.
    elements = subjectProperty ? subjectProperty->elements : QList<Element>();
    tableView()->reloadData();
}

void SubjectPropertyViewController::setupSubview()
{
    BaseReportViewController::setupSubview();
    // A missing form and a form without a title both give an empty title.
    navigationItem()->setTitle(subjectProperty && subjectProperty->title ? subjectProperty->title->toUpper() : QString());
    platform::AnchorLayout::pinEdges(tableView(), view());
    registerCell();
}

void SubjectPropertyViewController::viewWillAppear(bool animated)
{
    BaseReportViewController::viewWillAppear(animated);
    if (saveBarButton) {
        const QColor colour = UIColor::tradewindLight();
        // The second call gives the disabled state the same font and colour at a quarter of the
        // opacity, so Save looks dimmed while an element is invalid.
        BarButtonItemExtension::setTitleFont(saveBarButton, UIFont::semiBoldFont(12), colour);
        QColor faded = colour;
        faded.setAlphaF(0.25);
        BarButtonItemExtension::setTitleFont(
            saveBarButton, UIFont::semiBoldFont(12), faded, platform::ControlState::disabled);
    }
    reload();
}

void SubjectPropertyViewController::reload()
{
    BaseReportViewController::reload();
    if (saveBarButton)
        saveBarButton->setEnabled(areElementsValid());
}

void SubjectPropertyViewController::closeBarItemTouched()
{
    dismissVC();
}

void SubjectPropertyViewController::saveBarItemTouched()
{
    // Without a form nothing is written and the closure is not called, yet the screen still
    // closes.
    if (subjectProperty) {
        // The elements and the flag are set before the closure runs, since it receives this same
        // form and must see it finished.
        subjectProperty->elements = elements;
        // A saved form is the user's: the wizard shows it as the subject-property card.
        subjectProperty->isModified = true;
        if (subjectPropertyClosure)
            subjectPropertyClosure(*subjectProperty);
    }
    dismissVC();
}

void SubjectPropertyViewController::dismissVC()
{
    if (UIDevice::isiPhone()) {
        // Presented in its own navigation stack: the stack goes.
        platform::ViewController* shown = navigationController() ? static_cast<platform::ViewController*>(navigationController()) : this;
        if (platform::ViewController* presenting = shown->presentingViewController())
            presenting->dismiss(true);
    } else {
        NavigationManager::sharedInstance().didDismissModal();
    }
}

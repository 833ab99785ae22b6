#pragma once

#include "Veltmoor/App/CoachMarksController.h"
#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "platform/core/NotificationCenter.h"

#include <QPointer>
#include <QVariant>

#include <memory>

class CalculatorMortgageChildViewController;
class Property;
namespace platform {
class BarButtonItem;
class Label;
} // namespace platform

// The modal in which the mortgage calculator of one listing is shown: its bar with the title and the
// close control, and the calculator screen embedded below, which reads the listing from here.
// Presented over the listing on the phone, in the tablet shell's modal pane on the tablet.
class CalculatorViewController : public VeltmoorViewController,
                                 public ModalViewController,
                                 public platform::CoachMarksControllerDataSource
{
    Q_OBJECT

public:
    explicit CalculatorViewController(QObject* parent = nullptr);
    ~CalculatorViewController() override;

    QPointer<platform::BarButtonItem> leftBarButtonItem;
    QPointer<platform::Label> navigationItemText;
    // The listing whose monthly costs are worked out; set by the opener before the view loads.
    std::shared_ptr<Property> property;
    std::unique_ptr<CoachMarksController> coachMarksController;

    // The embedded calculator, once the view has loaded.
    CalculatorMortgageChildViewController* calculator() const;

    void configureNotifications();
    // Closes the modal; the sender is not read.
    void dismiss(const QVariant& sender);
    using VeltmoorViewController::dismiss;
    void cancel() override;
    // The modal has no first-time marks to show.
    // The overlay's source: the tour is switched off here, so it has no steps.
    int numberOfCoachMarks(const platform::CoachMarksController* controller) const override;
    // Whether a link tapped now would close the modal.
    bool observesUniversalLinks() const { return m_universalLinkObserver.isActive(); }

    int supportedOrientations() const override;
    void prepare(platform::StoryboardSegue& segue, const QVariant& sender) override;
    QWidget* embedContainer(const QString& segueIdentifier) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    QPointer<platform::View> m_container;
    QPointer<CalculatorMortgageChildViewController> m_calculator;
    platform::ObserverToken m_universalLinkObserver;
};

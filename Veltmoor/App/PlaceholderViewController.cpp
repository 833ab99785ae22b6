/*
 * Shows the controller's title as a single centred label that fills the view, created when the
 * view loads and resized on each layout pass.
 */
#include "Veltmoor/App/PlaceholderViewController.h"

#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/Constants/ConstantsStyle.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

PlaceholderViewController::PlaceholderViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

int PlaceholderViewController::supportedOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

void PlaceholderViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(platform::Appearance::systemBackground());
    // This class reads the title only here, so its text has to be set by now. The view is the
    // label's parent.
    m_label = new platform::Label(title(), view());
    m_label->setFont(Constants::Fonts::semiBoldFont(17));
    m_label->setTextAlignment(platform::TextAlignment::Center);
}

void PlaceholderViewController::viewWillLayoutSubviews()
{
    // Null until viewDidLoad() has made the label.
    if (m_label)
        m_label->setFrame(view()->bounds());
}

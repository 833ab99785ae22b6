#include "Veltmoor/App/iPhoneRootViewController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace {
constexpr double barHeight = 44;
}

iPhoneRootViewController::iPhoneRootViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

void iPhoneRootViewController::viewDidLoad()
{
    platform::View* root = view();
    root->setBackgroundColor(platform::Appearance::systemBackground());
    root->setAccessibilityIdentifier(QStringLiteral("iPhoneRootViewController"));

    m_bar = new platform::View(root);
    m_bar->setBackgroundColor(Qt::white);
    m_title = new platform::Label(QStringLiteral("Veltmoor"), m_bar);
    m_title->setFont(Constants::Fonts::semiBoldFont(17));
    m_title->setTextColor(Qt::black);
    m_title->setTextAlignment(platform::TextAlignment::Center);

    m_resultsArea = new platform::View(root);
    m_resultsArea->setBackgroundColor(platform::Appearance::groupedBackground());
    m_resultsArea->setAccessibilityIdentifier(QStringLiteral("resultsArea"));
}

void iPhoneRootViewController::viewWillLayoutSubviews()
{
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    m_bar->setFrame(QRectF(0, 0, bounds.width(), top + barHeight));
    m_title->setFrame(QRectF(0, top, bounds.width(), barHeight));
    m_resultsArea->setFrame(QRectF(0, top + barHeight, bounds.width(), bounds.height() - top - barHeight));
}

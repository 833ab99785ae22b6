#include "Veltmoor/App/iPadContainerViewController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"

#include "platform/ui/Appearance.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <algorithm>

namespace {
constexpr double barHeight = 50;
constexpr double resultsPaneWidth = 375;
} // namespace

iPadContainerViewController::iPadContainerViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

void iPadContainerViewController::viewDidLoad()
{
    platform::View* root = view();
    root->setBackgroundColor(platform::Appearance::systemBackground());
    root->setAccessibilityIdentifier(QStringLiteral("iPadContainerViewController"));

    m_bar = new platform::View(root);
    m_bar->setBackgroundColor(Qt::white);
    m_title = new platform::Label(QStringLiteral("Veltmoor"), m_bar);
    m_title->setFont(Constants::Fonts::semiBoldFont(17));
    m_title->setTextColor(Qt::black);
    m_title->setTextAlignment(platform::TextAlignment::Center);

    m_resultsArea = new platform::View(root);
    m_resultsArea->setBackgroundColor(platform::Appearance::groupedBackground());
    m_resultsArea->setAccessibilityIdentifier(QStringLiteral("resultsArea"));

    m_mapArea = new platform::View(root);
    m_mapArea->setBackgroundColor(QColor(0xe8, 0xec, 0xe6));
    m_mapArea->setAccessibilityIdentifier(QStringLiteral("mapArea"));
}

void iPadContainerViewController::viewWillLayoutSubviews()
{
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    const double contentTop = top + barHeight;
    const double paneWidth = std::min(resultsPaneWidth, bounds.width());
    m_bar->setFrame(QRectF(0, 0, bounds.width(), contentTop));
    m_title->setFrame(QRectF(0, top, bounds.width(), barHeight));
    m_resultsArea->setFrame(QRectF(0, contentTop, paneWidth, bounds.height() - contentTop));
    m_mapArea->setFrame(QRectF(paneWidth, contentTop, bounds.width() - paneWidth, bounds.height() - contentTop));
}

void iPadContainerViewController::updateNavigationBarForDefaultState(const InterfaceState&, bool)
{
    if (m_bar)
        m_bar->setHidden(false);
}

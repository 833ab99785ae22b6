#include "Veltmoor/Network/NoInternetView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

NoInternetView::NoInternetView(QWidget* parent)
    : platform::View(parent)
{
    build();
}

NoInternetView::NoInternetView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    build();
}

void NoInternetView::build()
{
    setAccessibilityIdentifier(nibName);
    setBackgroundColor(QColor(0xBC, 0x64, 0x64));
    m_label = new platform::Label(QStringLiteral("No Internet Connection"), this);
    m_label->setFont(Constants::Fonts::semiBold12Font());
    m_label->setTextColor(Qt::white);
    m_label->setTextAlignment(platform::TextAlignment::Center);
    layoutSubviews();
}

QString NoInternetView::message() const
{
    return m_label->text();
}

void NoInternetView::layoutSubviews()
{
    m_label->setFrame(bounds());
}

NoInternetView* NoInternetView::instanceFromNibWithType()
{
    static const bool registered = [] {
        platform::NibRegistry& registry = platform::NibRegistry::shared();
        if (!registry.contains(nibName))
            registry.registerNib(nibName, [] { return static_cast<QWidget*>(new NoInternetView); });
        return true;
    }();
    Q_UNUSED(registered);
    return platform::NibRegistry::shared().make<NoInternetView>(nibName);
}

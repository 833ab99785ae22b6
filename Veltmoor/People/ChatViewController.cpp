#include "Veltmoor/People/ChatViewController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/View.h"

QString ChatViewController::partnerText() const
{
    if (!chatPartner)
        return QString();
    const QString name = QStringList { chatPartner->firstName.value_or(QString()), chatPartner->lastName.value_or(QString()) }
                             .join(QLatin1Char(' '))
                             .trimmed();
    return (name.isEmpty() ? chatPartner->email.value_or(QString()) : name).toUpper();
}

QString ChatViewController::subjectText() const
{
    return context ? context->addressDisplay().toUpper() : QString();
}

void ChatViewController::viewDidLoad()
{
    VeltmoorViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    view()->setAccessibilityIdentifier(QStringLiteral("ChatViewController"));
    m_partner = new platform::Label(QString(), view());
    m_partner->setAccessibilityIdentifier(QStringLiteral("chatPartner"));
    m_partner->setFont(Constants::Fonts::semiBoldFont(15));
    m_partner->setTextAlignment(platform::TextAlignment::Center);
    m_subject = new platform::Label(QString(), view());
    m_subject->setAccessibilityIdentifier(QStringLiteral("chatSubject"));
    m_subject->setFont(Constants::Fonts::regularFont(13));
    m_subject->setTextColor(QColor(0x77, 0x77, 0x77));
    m_subject->setTextAlignment(platform::TextAlignment::Center);
}

void ChatViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    if (platform::NavigationItem* item = navigationItem())
        item->setTitle(QStringLiteral("DISCUSSION"));
    m_partner->setText(partnerText());
    m_subject->setText(subjectText());
}

void ChatViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    m_partner->setFrame(QRectF(16, top + 40, bounds.width() - 32, 24));
    m_subject->setFrame(QRectF(16, top + 72, bounds.width() - 32, 40));
}

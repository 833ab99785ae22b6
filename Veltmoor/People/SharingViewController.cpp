#include "Veltmoor/People/SharingViewController.h"

#include "Veltmoor/Constants/ConstantsScreenIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegueRegistry.h"

namespace {

void registerSegues()
{
    platform::SegueRegistry& registry = platform::SegueRegistry::shared();
    if (registry.contains(Constants::SegueIdentifier::UnwindFromSharing, nullptr))
        return;
    platform::SegueDefinition unwind;
    unwind.kind = platform::SegueKind::unwind;
    unwind.unwindAction = Constants::SegueIdentifier::UnwindFromSharing;
    registry.registerSegue<SharingViewController>(Constants::SegueIdentifier::UnwindFromSharing, unwind);
}

} // namespace

SharingViewController::SharingViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
    registerSegues();
}

void SharingViewController::loadView()
{
    auto* root = new platform::View;
    // The screen below stays in sight, dimmed by itself.
    root->setBackgroundColor(Qt::transparent);
    m_panel = new platform::View(root);
    m_panel->setBackgroundColor(QColor(0x22, 0x22, 0x22));
    m_panel->setCornerRadius(8);
    m_title = new platform::Label(QStringLiteral("SEND WITHIN VELTMOOR"), m_panel);
    m_title->setFont(Constants::Fonts::semiBoldFont(15));
    m_title->setTextColor(Qt::white);
    m_title->setTextAlignment(platform::TextAlignment::Center);
    subjectLabel = new platform::Label(m_panel);
    subjectLabel->setFont(Constants::Fonts::regularFont(13));
    subjectLabel->setTextColor(QColor(0xBB, 0xBB, 0xBB));
    subjectLabel->setTextAlignment(platform::TextAlignment::Center);
    closeButton = new platform::Button(QStringLiteral("CLOSE"), platform::Button::Type::custom, m_panel);
    closeButton->setTitleColor(Qt::white);
    closeButton->setTitleFont(Constants::Fonts::semiBoldFont(13));
    QPointer<SharingViewController> self(this);
    closeButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self)
            self->close();
    });
    setView(root);
}

void SharingViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    if (subjectLabel)
        subjectLabel->setText(context ? context->addressDisplay().toUpper() : QString());
}

void SharingViewController::viewDidLayoutSubviews()
{
    VeltmoorViewController::viewDidLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double width = std::min(bounds.width() - 32, 400.0);
    const QRectF panel((bounds.width() - width) / 2, bounds.height() - 200, width, 170);
    m_panel->setFrame(panel);
    m_title->setFrame(QRectF(16, 20, width - 32, 24));
    subjectLabel->setFrame(QRectF(16, 56, width - 32, 40));
    closeButton->setFrame(QRectF(16, 112, width - 32, 40));
}

bool SharingViewController::close()
{
    return performSegue(Constants::SegueIdentifier::UnwindFromSharing);
}

void SharingViewController::reloadContactsForConversations()
{
}

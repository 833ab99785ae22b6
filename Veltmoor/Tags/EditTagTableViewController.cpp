#include "Veltmoor/Tags/EditTagTableViewController.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

EditTagTableViewController::EditTagTableViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

void EditTagTableViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    m_nameLabel = new platform::Label(view());
    m_nameLabel->setFont(UIFont::semiBoldFont(15));
    m_nameLabel->setTextColor(UIColor::gray96());
    m_nameLabel->setAccessibilityIdentifier(QStringLiteral("label: edited tag"));
}

void EditTagTableViewController::viewWillAppear(bool animated)
{
    platform::ViewController::viewWillAppear(animated);
    setTitle(tag.originalName);
    if (m_nameLabel)
        m_nameLabel->setText(tag.originalName);
}

void EditTagTableViewController::viewWillDisappear(bool animated)
{
    platform::ViewController::viewWillDisappear(animated);
    if (willDismissVCClosure)
        willDismissVCClosure();
}

void EditTagTableViewController::viewWillLayoutSubviews()
{
    platform::ViewController::viewWillLayoutSubviews();
    if (m_nameLabel)
        m_nameLabel->setFrame(QRectF(20, 20, std::max(0.0, view()->bounds().width() - 40), 30));
}

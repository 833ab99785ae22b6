#include "Veltmoor/People/ContactTableViewCell.h"

ContactTableViewCell::ContactTableViewCell(QWidget* parent)
    : ContactSearchTableViewCell(parent)
{
    m_backgroundView = new platform::View(this);
    m_backgroundView->setBackgroundColor(Qt::transparent);
    m_backgroundView->lower();
}

void ContactTableViewCell::configure(const QString& name, const QString& email)
{
    ContactSearchTableViewCell::configure(name, email);
    if (m_backgroundView)
        m_backgroundView->setAccessibilityIdentifier(name);
}

void ContactTableViewCell::layoutSubviews()
{
    ContactSearchTableViewCell::layoutSubviews();
    if (m_backgroundView) {
        m_backgroundView->setFrame(bounds());
        m_backgroundView->lower();
    }
}

#include "Veltmoor/People/ContactSearchTable.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/TableViewCell.h"

#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

namespace {

const QString cellIdentifier = QStringLiteral("ContactSearchTableViewCell");

QString fullName(const ShortContact& contact)
{
    return (contact.firstName + u' ' + contact.lastName).trimmed();
}

} // namespace

ContactSearchTable::ContactSearchTable(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setBackgroundColor(QColor(255, 255, 255, 235));
    auto* table = new platform::TableView(QRectF(QPointF(0, 0), frame.size()), platform::TableView::Style::plain, this);
    table->setObjectName(QStringLiteral("contactSearchTableView"));
    table->setSeparatorsVisible(false);
    table->registerCell(cellIdentifier, [] { return new platform::TableViewCell(cellIdentifier); });
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
}

void ContactSearchTable::setContacts(const QList<ShortContact>& contacts)
{
    m_contacts = contacts;
    m_filtered = contacts;
    m_tableView->reloadData();
    layoutSubviews();
}

void ContactSearchTable::filter(const QString& text)
{
    const QString wanted = text.trimmed();
    if (wanted.isEmpty()) {
        m_filtered = m_contacts;
    } else {
        m_filtered.clear();
        std::copy_if(m_contacts.begin(), m_contacts.end(), std::back_inserter(m_filtered), [&](const ShortContact& c) {
            return c.email.contains(wanted, Qt::CaseInsensitive)
                || fullName(c).contains(wanted, Qt::CaseInsensitive);
        });
    }
    m_tableView->reloadData();
    layoutSubviews();
}

platform::TableViewCell* ContactSearchTable::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    platform::TableViewCell* cell = table->dequeueReusableCell(cellIdentifier, path);
    if (!cell)
        cell = new platform::TableViewCell(cellIdentifier);
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    if (path.row < 0 || path.row >= m_filtered.size())
        return cell;
    const ShortContact& contact = m_filtered.at(path.row);
    const QString name = fullName(contact);
    cell->textLabel()->setText(name.isEmpty() ? contact.email : name);
    cell->textLabel()->setFont(UIFont::semiBoldFont(14));
    cell->detailTextLabel()->setText(name.isEmpty() ? QString() : contact.email);
    cell->detailTextLabel()->setFont(UIFont::regularFont(12));
    cell->setAccessibilityIdentifier(QStringLiteral("contact: ") + contact.email);
    return cell;
}

void ContactSearchTable::didSelectRow(platform::TableView*, const platform::IndexPath& path)
{
    if (path.row < 0 || path.row >= m_filtered.size() || !delegate)
        return;
    delegate->contactSearchTableDidSelectContact(this, m_filtered.at(path.row));
}

void ContactSearchTable::layoutSubviews()
{
    platform::View::layoutSubviews();
    // The rows take only the room they need: a tap on the rest of the list is a tap beside them.
    const QRectF area = bounds();
    const double rows = rowHeight * double(m_filtered.size());
    m_tableView->setFrame(QRectF(0, 0, area.width(), std::min(area.height(), rows)));
}

void ContactSearchTable::mouseReleaseEvent(QMouseEvent* event)
{
    platform::View::mouseReleaseEvent(event);
    if (delegate)
        delegate->contactSearchTableShouldDismiss(this, true);
}

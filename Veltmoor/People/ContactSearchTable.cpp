/*
 * Narrows a contact list by typed text and shows the matches as table rows that fade in and out
 * over a form. New contacts and new text both go through applyFilter(), which rebuilds m_filtered,
 * the one list that row counts, cells, selection and table height are read from. Visibility
 * follows from the editing flag and hasSuggestions(), and updateShown() starts a fade only when
 * that result changes. Picks and taps beside the rows go to the delegate.
 */
#include "Veltmoor/People/ContactSearchTable.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/People/ContactTableViewCell.h"
#include "platform/ui/Animation.h"

#include <QMouseEvent>

#include <algorithm>

namespace {

const QString& cellIdentifier()
{
    return Constants::CellIdentifiers::ContactTableViewCell;
}

} // namespace

ContactSearchTable::ContactSearchTable(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setBackgroundColor(QColor::fromRgbF(1, 1, 1, 0.7));
    auto* table = new platform::TableView(QRectF(QPointF(0, 0), frame.size()), platform::TableView::Style::plain, this);
    table->setObjectName(QStringLiteral("contactSearchTableView"));
    table->setSeparatorsVisible(false);
    table->registerCellClass<ContactTableViewCell>(cellIdentifier());
    table->setDataSource(this);
    table->setDelegate(this);
    m_tableView = table;
}

void ContactSearchTable::setContacts(const QList<ShortContact>& contacts)
{
    m_contacts = contacts;
    applyFilter();
}

void ContactSearchTable::filter(const QString& text)
{
    m_filterText = text;
    applyFilter();
}

void ContactSearchTable::applyFilter()
{
    if (m_filterText.isEmpty()) {
        m_filtered = m_contacts;
    } else {
        // Only the typed text is lowered here and contains() is case-sensitive, so a match relies
        // on searchText() being in lower case.
        const QString wanted = m_filterText.toLower();
        m_filtered.clear();
        std::copy_if(m_contacts.begin(), m_contacts.end(), std::back_inserter(m_filtered),
            [&](const ShortContact& contact) { return contact.searchText().contains(wanted); });
    }
    // The rows are reloaded once m_filtered is final; the table height and the visibility depend
    // on its size, so they follow.
    m_tableView->reloadData();
    layoutSubviews();
    updateShown();
}

bool ContactSearchTable::hasSuggestions() const
{
    if (m_filtered.isEmpty())
        return false;
    // Two or more matches count as suggestions even if one equals the text; a single match counts
    // unless its address equals the trimmed text in any case.
    return m_filtered.size() > 1
        || m_filtered.first().email.compare(m_filterText.trimmed(), Qt::CaseInsensitive) != 0;
}

void ContactSearchTable::setEditing(bool editing)
{
    m_editing = editing;
    updateShown();
}

void ContactSearchTable::updateShown()
{
    const bool wanted = m_editing && hasSuggestions();
    // Without this return, each keystroke that leaves the list up would restart the fade from
    // alpha 0.
    if (wanted == m_shown)
        return;
    if (wanted)
        reveal();
    else
        conceal();
}

void ContactSearchTable::reveal()
{
    ++m_fadeSerial;
    m_shown = true;
    setUserInteractionEnabled(true);
    setAlpha(0);
    setHidden(false);
    raise();
    // The animation may outlive the view, so its callbacks hold a weak pointer and do nothing once
    // the view is gone.
    QPointer<ContactSearchTable> self(this);
    platform::animate(fadeDuration, [self] {
        if (self)
            self->setAlpha(1);
    });
}

void ContactSearchTable::conceal()
{
    // Each fade takes a new serial. If this one takes 5 and a reveal then makes it 6, the
    // completion below finds 5 != 6 and leaves the list visible.
    const quint64 serial = ++m_fadeSerial;
    m_shown = false;
    setUserInteractionEnabled(false);
    QPointer<ContactSearchTable> self(this);
    platform::animate(
        fadeDuration,
        [self] {
            if (self)
                self->setAlpha(0);
        },
        [self, serial](bool) {
            // A reveal since then keeps the list up.
            if (self && serial == self->m_fadeSerial)
                self->setHidden(true);
        });
}

platform::TableViewCell* ContactSearchTable::cellForRow(platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = qobject_cast<ContactTableViewCell*>(table->dequeueReusableCell(cellIdentifier(), path));
    // A row outside the current matches gets a blank cell, as at() must not be called with an
    // index out of range.
    if (!cell || path.row < 0 || path.row >= m_filtered.size())
        return new platform::TableViewCell;
    cell->setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    const ShortContact& contact = m_filtered.at(path.row);
    cell->configure(contact.fullName(), contact.email);
    cell->setAccessibilityIdentifier(contact.email);
    return cell;
}

void ContactSearchTable::didSelectRow(platform::TableView*, const platform::IndexPath& path)
{
    if (path.row < 0 || path.row >= m_filtered.size() || !delegate)
        return;
    // The listener may let go of the view meanwhile; it stays alive for the call.
    const std::shared_ptr<ContactSearchTableDelegate> listener = delegate;
    listener->contactSearchTableDidSelectContact(this, m_filtered.at(path.row));
}

void ContactSearchTable::layoutSubviews()
{
    platform::View::layoutSubviews();
    // The rows take only the room they need: a tap on the rest of the list is a tap beside them.
    const QRectF area = bounds();
    const double rows = rowHeight * double(m_filtered.size());
    // With rows of 50, three matches in an area 200 high give a table of 150; ten would need 500
    // and are capped at 200.
    m_tableView->setFrame(QRectF(0, 0, area.width(), std::min(area.height(), rows)));
}

void ContactSearchTable::mouseReleaseEvent(QMouseEvent* event)
{
    platform::View::mouseReleaseEvent(event);
    // A release on a row that the table passed on is the row's pick, not a tap beside the rows.
    if (m_tableView && m_tableView->frame().contains(event->position()))
        return;
    if (const std::shared_ptr<ContactSearchTableDelegate> listener = delegate)
        listener->contactSearchTableShouldDismiss(this, true);
}

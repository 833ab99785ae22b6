#pragma once

#include "Veltmoor/People/ShortContact.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QString>

class ContactSearchTable;

// Hears what the user does with the contact suggestions: a contact picked, or a tap beside the rows.
class ContactSearchTableDelegate
{
public:
    virtual ~ContactSearchTableDelegate() = default;
    virtual void contactSearchTableDidSelectContact(ContactSearchTable* table, const ShortContact& contact) = 0;
    virtual void contactSearchTableShouldDismiss(ContactSearchTable* table, bool shouldDismiss) = 0;
};

// A list of the user's contacts under a recipient field, narrowed by what is typed there.
class ContactSearchTable : public platform::View,
                           public platform::TableViewDataSource,
                           public platform::TableViewDelegate
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 50;

    explicit ContactSearchTable(const QRectF& frame = {}, QWidget* parent = nullptr);

    // Not owned.
    ContactSearchTableDelegate* delegate = nullptr;
    platform::TableView* tableView() const { return m_tableView; }

    QList<ShortContact> contacts() const { return m_contacts; }
    // Shows every one of them.
    void setContacts(const QList<ShortContact>& contacts);
    // Keeps the contacts whose address or name holds the text (any case); all of them for an empty text.
    void filter(const QString& text);
    const QList<ShortContact>& filteredContacts() const { return m_filtered; }

    int numberOfRows(platform::TableView*, int) override { return int(m_filtered.size()); }
    platform::TableViewCell* cellForRow(platform::TableView* table, const platform::IndexPath& path) override;
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override { return rowHeight; }
    void didSelectRow(platform::TableView* table, const platform::IndexPath& path) override;

protected:
    void layoutSubviews() override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<platform::TableView> m_tableView;
    QList<ShortContact> m_contacts;
    QList<ShortContact> m_filtered;
};

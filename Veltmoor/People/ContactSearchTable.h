#pragma once

#include "Veltmoor/People/ShortContact.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>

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

    // Held strongly: the view keeps its listener alive. A screen that owns the view hands it a small
    // forwarder that reaches the screen weakly, so no cycle keeps either alive.
    std::shared_ptr<ContactSearchTableDelegate> delegate;
    platform::TableView* tableView() const { return m_tableView; }

    QList<ShortContact> contacts() const { return m_contacts; }
    // Shows those the text last given to filter() finds: contacts that come after the typing are
    // narrowed by it as well.
    void setContacts(const QList<ShortContact>& contacts);
    // Keeps the contacts whose address or names, joined, hold the text in any case; all of them for
    // an empty text.
    void filter(const QString& text);
    const QList<ShortContact>& filteredContacts() const { return m_filtered; }
    // Whether the rows offer anything beyond what was typed: none do when nobody is found, or when the
    // one contact found is the address typed in full. A list with nothing to offer stands over no form.
    bool hasSuggestions() const;

    static constexpr double fadeDuration = 0.25;
    // Whether its field is edited. The list stands over the form, fading in, while its field is edited
    // and the rows offer something beyond what was typed, and fades away otherwise: it looks again at
    // every filter and at contacts that come late, so a whole address never leaves a list over the next
    // field. While it fades away it takes no click: a click meant for the field under it reaches that field.
    void setEditing(bool editing);

    // Assistive tools reach the list as the view's only element.
    int accessibilityElementCount() const { return 1; }
    QObject* accessibilityElement(int) const { return m_tableView; }
    int indexOfAccessibilityElement(const QObject*) const { return 0; }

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
    QString m_filterText;
    bool m_editing = false;
    bool m_shown = false;
    quint64 m_fadeSerial = 0;

    void applyFilter();
    void updateShown();
    void reveal();
    void conceal();
};

#pragma once

#include "platform/ui/BarButtonItem.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

// What a screen shows in the navigation bar while it is on top: title or title view, bar
// buttons, and what the back button says when another screen is pushed over it.
class NavigationItem : public QObject
{
    Q_OBJECT
public:
    explicit NavigationItem(QObject* parent = nullptr);
    ~NavigationItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    // Shown in place of the title; the item takes it over.
    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);

    QList<BarButtonItem*> leftBarButtonItems() const { return m_left; }
    QList<BarButtonItem*> rightBarButtonItems() const { return m_right; }
    BarButtonItem* leftBarButtonItem() const { return m_left.value(0); }
    BarButtonItem* rightBarButtonItem() const { return m_right.value(0); }
    // The item takes over the buttons it is given that have no owner and deletes them once it shows them no
    // more; a button made with an owner stays its owner's, to be shown again (null clears).
    void setLeftBarButtonItem(BarButtonItem* item);
    void setRightBarButtonItem(BarButtonItem* item);
    void setLeftBarButtonItems(const QList<BarButtonItem*>& items);
    void setRightBarButtonItems(const QList<BarButtonItem*>& items);

    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);
    bool leftItemsSupplementBackButton() const { return m_supplementBack; }
    void setLeftItemsSupplementBackButton(bool supplement);
    // What the back button of the next screen says ("Back" when neither this nor the title is set).
    QString backButtonTitle() const { return m_backTitle; }
    void setBackButtonTitle(const QString& title);

Q_SIGNALS:
    void changed();

private:
    void adopt(const QList<BarButtonItem*>& items);
    void release(const QList<BarButtonItem*>& old, const QList<BarButtonItem*>& kept);

    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<BarButtonItem*> m_left;
    QList<BarButtonItem*> m_right;
    bool m_hidesBackButton = false;
    bool m_supplementBack = false;
    QString m_backTitle;
};

} // namespace platform

#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <functional>

namespace platform {
class Button;
}
class UnitHistoryListView;

// The detail screen's unit-history row: the whole timeline, not scrolling, and a view-all button under
// it when the timeline is cut short.
class UnitHistoryTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("UnitHistoryTableViewCell");
    static inline const QString nibName = QStringLiteral("UnitHistoryTableViewCell");
    // The room the sales and rentals selector takes above the timeline.
    static constexpr double collectionViewTopOffset = 72;

    explicit UnitHistoryTableViewCell(QWidget* parent = nullptr);

    QPointer<UnitHistoryListView> unitHistoryListView;
    QPointer<platform::Button> viewAllButton;
    std::function<void()> viewAllButtonClosure;

    void showViewAllButton(bool show);
    bool isViewAllButtonShown() const { return m_showViewAll; }

protected:
    void layoutSubviews() override;

private:
    bool m_showViewAll = false;
};

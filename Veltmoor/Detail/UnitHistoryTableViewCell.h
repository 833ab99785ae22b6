#pragma once

#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <functional>

namespace platform {
class Button;
} // namespace platform
class UnitHistoryListView;

// The detail screen's unit-history row: the whole timeline, not scrolling, and a view-all button under it
// when the timeline is cut short. The screen fills and sizes it; the row holds no data.
class UnitHistoryTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static inline const QString nibName = QStringLiteral("UnitHistoryTableViewCell");
    static inline const QString identifier = nibName;
    // The room the sales and rentals selector takes above the timeline.
    static constexpr double collectionViewTopOffset = 72;
    static constexpr double viewAllButtonHeight = 45;

    explicit UnitHistoryTableViewCell(QWidget* parent = nullptr);

    QPointer<UnitHistoryListView> unitHistoryListView;
    QPointer<platform::Button> viewAllButton;
    // Kept across reuse until the screen sets it again.
    std::function<void(platform::Button*)> viewAllButtonClosure;

    void setupSubview();
    void showSelectionView(bool show);
    // 45 points high, or collapsed to 0: the button stays in the row either way.
    void showViewAllButton(bool show);
    void viewAllButtonTouched(platform::Button* sender);
    // None until showViewAllButton() is first called.
    platform::AnchorConstraint* viewAllButtonHeightConstraint() const { return m_viewAllHeight; }

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::AnchorConstraint> m_viewAllHeight;
};

#pragma once

#include "Veltmoor/Views/WeakDelegate.h"

#include "platform/ui/TableViewCell.h"

#include <QPointer>

class ShortSavedSearch;
class SavedSearchTableViewCell;
namespace platform {
class Button;
class DateFormatter;
class ImageView;
class Label;
} // namespace platform

// Hears the bell of a saved-search row. `alertIconTapped` is the state the user asks for: the opposite
// of what the bell shows.
class SavedSearchTableViewCellDelegate
{
public:
    virtual ~SavedSearchTableViewCellDelegate() = default;
    virtual void savedSearchTableViewCell(SavedSearchTableViewCell* cell, bool alertIconTapped) = 0;
};

// One saved search in the list: its name and "SAVED " with the long date, both in capitals, a chevron,
// and the alert bell where the user's features hold search alerts. The row only shows and reports; the
// list sends the switch and reconfigures the row once the service has answered.
class SavedSearchTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 67;

    explicit SavedSearchTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    // Outlets.
    QPointer<platform::Label> cellTitleLabel;
    QPointer<platform::Label> cellSubtitleLabel;
    QPointer<platform::ImageView> cellArrowImageView;
    QPointer<platform::Button> alertButton;
    WeakDelegate<SavedSearchTableViewCellDelegate> delegate;

    void configureFor(const ShortSavedSearch& search, const platform::DateFormatter& dateFormatter);
    // The bell's action.
    void alertButtonTapped();
    // True from a press on the bell until just after its release: that tap is the bell's alone, and the
    // list must not also open the row under it.
    bool isTouchingAlertButton() const { return m_touchingAlertButton; }

    // The rows run edge to edge: no margins, whatever is asked.
    platform::EdgeInsets layoutMargins() const { return {}; }
    void setLayoutMargins(const platform::EdgeInsets&) { }

protected:
    void layoutSubviews() override;

private:
    bool m_touchingAlertButton = false;
};

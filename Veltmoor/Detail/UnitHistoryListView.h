#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Button;
class Label;
} // namespace platform
class UnitHistoryListView;

// What a unit-history list asks its host: one section per history, one item per activity.
class UnitHistoryListViewDataSource
{
public:
    virtual ~UnitHistoryListViewDataSource() = default;
    virtual int numberOfSections(UnitHistoryListView* view) = 0;
    virtual int numberOfItemsInSection(UnitHistoryListView* view, int section) = 0;
    virtual QString dateLabel(UnitHistoryListView* view, const platform::IndexPath& path) = 0;
    virtual QString titleLabel(UnitHistoryListView* view, const platform::IndexPath& path) = 0;
    virtual QString subtitleLabel(UnitHistoryListView* view, const platform::IndexPath& path) = 0;
    virtual std::optional<QString> headerTitle(UnitHistoryListView* view, int section) = 0;
};

// The timeline of a unit's sales or rentals, with the selector between the two above it.
class UnitHistoryListView : public platform::View
{
    Q_OBJECT

public:
    static constexpr double defaultItemHeight = 60;
    static constexpr double defaultTitleLabelHeight = 18;

    explicit UnitHistoryListView(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<UnitHistoryListViewDataSource> dataSource;
    int selectedListingType = 0;
    std::function<void(platform::Button*, const platform::IndexPath&)> linkButtonClosure;
    std::function<void(platform::Button*, int)> headerButtonClosure;
    std::function<void(platform::Button*, int)> salesRentalsToggleButtonClosure;

    // The height of a row for an activity title: 60, or 78 when the title needs a second line.
    static double estimateCellHeight(const QString& title);

    void setupSubview();
    void showSelectionView(bool show);
    bool isSelectionViewShown() const { return m_showSelection; }
    // Shows the sales (0) or rentals (1) choice.
    void setCurrentSelection(int index);
    // Asks the data source again.
    void reloadData();

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::Label> m_selection;
    QPointer<platform::Label> m_timeline;
    bool m_showSelection = false;
};

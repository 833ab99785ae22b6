#pragma once

#include "Veltmoor/Detail/UnitHistoryListViewDataSource.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "VeltmoorUI/Selection/SlideSelectionView.h"
#include "VeltmoorUtils/Enums/ListingTypeClass.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QSizeF>
#include <QString>

#include <functional>

namespace platform {
class Button;
}

// The timeline of a unit's sales or rentals: one section per listing of the unit, headed "Listed with " and
// its name, one row per event, and above them the "Sales" / "Rentals" selector. It owns no data: its data
// source answers everything, and the three closures hand the taps to the host, which decides what they do.
class UnitHistoryListView : public platform::View,
                            public platform::CollectionViewDataSource,
                            public platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    static inline const QString nibName = QStringLiteral("UnitHistoryListView");
    static inline const QString identifier = nibName;
    // The selector's band: how far down the rows start while it shows.
    static constexpr double collectionViewTopOffset = 72;
    static constexpr double defaultTitleLabelHeight = 18;
    static constexpr QSizeF maxTitleLabelSize { 168.5, 29 };

    explicit UnitHistoryListView(QWidget* parent = nullptr);

    QPointer<SlideSelectionView> slideSelectionView;
    QPointer<platform::CollectionView> collectionView;
    // Not owned.
    WeakDelegate<UnitHistoryListViewDataSource> dataSource;
    const QList<ListingTypeClass> listingTypeSelections { ListingTypeClass::sales, ListingTypeClass::rentals };
    // The option the user picked last; moving the selector from code leaves it.
    ListingTypeClass selectedListingType = ListingTypeClass::sales;
    std::function<void(platform::Button*, const platform::IndexPath&)> linkButtonClosure;
    std::function<void(platform::Button*, int)> headerButtonClosure;
    // Given a new button on no screen and the raw value of the picked kind (0 sales, 1 rentals).
    std::function<void(platform::Button*, int)> salesRentalsToggleButtonClosure;

    // The height of a row with this title: 60, or 78 when the title needs more than one line; never more.
    static double estimateCellHeight(const QString& title);

    void setupSubview();
    // Shown, the rows start under the selector; hidden, they start at the top and cover it.
    void showSelectionView(bool show);
    bool isSelectionViewShown() const { return m_showSelection; }

    // platform::CollectionViewDataSource
    int numberOfSections(platform::CollectionView* view) override;
    int numberOfItems(platform::CollectionView* view, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView* view, const platform::IndexPath& path) override;
    platform::CollectionReusableView* viewForSupplementaryElement(
        platform::CollectionView* view, const QString& kind, const platform::IndexPath& path) override;
    // platform::CollectionViewDelegate
    std::optional<QSizeF> referenceSizeForHeader(
        platform::CollectionView* view, platform::CollectionViewLayout* layout, int section) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView* view, platform::CollectionViewLayout* layout, const platform::IndexPath& path) override;
    // What the selector reports (through its delegate): every pick reaches the host, the option already
    // chosen included.
    void slideSelectionViewDidSelect(int index);

protected:
    void layoutSubviews() override;

private:
    // The selector's delegate: the field `slideSelectionView` takes the name its callback would have here.
    class SelectionDelegate : public SlideSelectionViewDeleage
    {
    public:
        explicit SelectionDelegate(UnitHistoryListView* list)
            : m_list(list)
        {
        }
        void slideSelectionView(SlideSelectionView*, int didSelect) override { m_list->slideSelectionViewDidSelect(didSelect); }

    private:
        UnitHistoryListView* m_list;
    };

    SelectionDelegate m_selectionDelegate { this };
    bool m_showSelection = false;
    bool m_setUp = false;
};

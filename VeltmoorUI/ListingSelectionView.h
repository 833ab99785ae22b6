#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/BaseView.h"
#include "VeltmoorUtils/Enums/SelectType.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/IndexPath.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

class ListingSelectionView;
class SelectionCollectionViewCell;

class ListingSelectionViewDataSource : public platform::Delegate
{
public:
    virtual ~ListingSelectionViewDataSource() = default;
    virtual int numberOfItems(ListingSelectionView* view) = 0;
    virtual QString listingSelectionViewTextAt(ListingSelectionView* view, const platform::IndexPath& path) = 0;
    virtual bool listingSelectionViewIsItemSelectedAt(ListingSelectionView* view, const platform::IndexPath& path) = 0;
    virtual QString accessibilityPrefixTitle(ListingSelectionView*) { return {}; }
};

class ListingSelectionViewDelegate : public platform::Delegate
{
public:
    virtual ~ListingSelectionViewDelegate() = default;
    // Asked on every tap with the state the tap asks for; true accepts, and the owner's model is
    // then expected to report that state.
    virtual bool listingSelectionViewShouldSelect(
        ListingSelectionView* view, const platform::IndexPath& path, bool toState) = 0;
    virtual double buttonWidthRatio(ListingSelectionView*) { return 1.5; }
};

// Options as pill-shaped chips flowing left to right in rows, in single- or multiple-choice mode.
// The grid keeps no selection: its data source says what is selected and its delegate decides
// every change a tap asks for.
class ListingSelectionView : public BaseView,
                             protected platform::CollectionViewDataSource,
                             protected platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    explicit ListingSelectionView(QWidget* parent = nullptr);
    explicit ListingSelectionView(const QRectF& frame, QWidget* parent = nullptr);
    ~ListingSelectionView() override;

    platform::DelegateRef<ListingSelectionViewDataSource> dataSource;
    platform::DelegateRef<ListingSelectionViewDelegate> delegate;
    SelectType selectType = SelectType::multiple;
    // The option of the last accepted tap.
    std::optional<platform::IndexPath> seletedIndexPath;

    platform::CollectionView* collectionView();
    virtual void awakeFromNib() { }
    // Adds the grid, its bottom `bottomOffset` above the view's. Called once, after the data
    // source and delegate are set.
    virtual void setupSubview(double bottomOffset);
    virtual void reloadData();
    void setCollectionViewPadding(double left, double right);
    // Called for each option shown selected; nothing here.
    virtual void select(bool selected, SelectionCollectionViewCell* cell, const platform::IndexPath& path);

    // The grid's height for the texts, from the texts alone.
    static double collectionViewHeight(
        double viewWidth, const QStringList& texts, const QFont& font, double buttonWidthRatio);
    // The grid's height and the space below it.
    static double viewHeight(double viewWidth, const QStringList& texts, const QFont& font, double buttonWidthRatio);

protected:
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath& path) override;
    void didSelectItem(platform::CollectionView*, const platform::IndexPath& path) override;

private:
    platform::CollectionView* m_collectionView = nullptr;
};

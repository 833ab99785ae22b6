#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/ViewController.h"

#include <QImage>
#include <QPixmap>
#include <QList>
#include <QPointer>
#include <QVariantAnimation>

#include <memory>
#include <optional>

namespace platform {
class Button;
class LongPressGestureRecognizer;
} // namespace platform
class ChartBaseModel;
class MarketReportChartReorderViewController;

// One chart of the reorder screen: its place when the screen opened, the chart and its picture.
struct MarketReportReorderModel
{
    MarketReportReorderModel() = default;
    MarketReportReorderModel(int currentOrder, std::shared_ptr<ChartBaseModel> model, QImage snaphot)
        : currentOrder(currentOrder)
        , model(std::move(model))
        , snaphot(std::move(snaphot))
    {
    }
    int currentOrder = -1;
    std::shared_ptr<ChartBaseModel> model;
    QImage snaphot;
};

class MarketReportChartReorderViewControllerDelegate
{
public:
    virtual ~MarketReportChartReorderViewControllerDelegate() = default;
    // The charts left, in their new order.
    virtual void chartOrderModifiedTo(const QList<std::shared_ptr<ChartBaseModel>>& charts) = 0;
    virtual void willDismiss() = 0;
};

// The picture of a chart that wobbles: QWidget cannot rotate itself, so the picture is drawn turned.
class WobblingPictureView : public platform::View
{
    Q_OBJECT

public:
    explicit WobblingPictureView(QWidget* parent = nullptr);
    QImage picture;
    double angle = 0; // radians
    void setPicture(const QImage& image);
    void setAngle(double radians);

protected:
    void draw(QPainter& painter, const QRectF& rect) override;

private:
    QPixmap m_scaled;
};

// A tile of the reorder screen: the chart's picture, wobbling, and its X button at the top left.
class MarketReportReorderCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit MarketReportReorderCollectionViewCell(QWidget* parent = nullptr);

    QPointer<MarketReportChartReorderViewController> reorderVC;
    QPointer<WobblingPictureView> contentContainerView;
    QPointer<platform::Button> xButton;

    void startJiggle();
    void willEnterForeground();
    bool isJiggling() const { return m_isJiggleing; }
    static double degreesToRadians(double degrees) { return degrees * M_PI / 180.0; }
    // The wobble's turn at `seconds` into it: 0, -1.25°, 0, +1.25°, 0 every 0.2 s.
    static double wobbleAngleAt(double seconds);

protected:
    void layoutSubviews() override;

private:
    void smoothJiggle();
    bool m_isJiggleing = false;
    QPointer<QVariantAnimation> m_wobble;
};

// Every chart of the report as a wobbling picture: drag a tile to a new place, press its X button to
// take it off. Done hands the charts left, in their order, to the delegate (only when something
// changed); dismiss drops every change.
class MarketReportChartReorderViewController : public platform::ViewController,
                                               public platform::CollectionViewDataSource,
                                               public platform::CollectionViewDelegate
{
    Q_OBJECT

public:
    explicit MarketReportChartReorderViewController(QObject* parent = nullptr);
    ~MarketReportChartReorderViewController() override;

    static inline const QString MarketReportReorderCollectionViewCellId = QStringLiteral("MarketReportReorderCollectionViewCellId");

    QPointer<platform::CollectionView> collectionView;
    QList<MarketReportReorderModel> collectionViewDataSourceArray;
    WeakDelegate<MarketReportChartReorderViewControllerDelegate> delegate;
    bool didModifyOrder() const { return m_didModifyOrder; }

    int supportedOrientations() const override;
    int numberOfItems(platform::CollectionView*, int) override { return int(collectionViewDataSourceArray.size()); }
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath&) override;
    bool canMoveItem(platform::CollectionView*, const platform::IndexPath&) override { return true; }
    void moveItem(platform::CollectionView*, const platform::IndexPath& from, const platform::IndexPath& to) override;

    // The tile whose X button lies under a point of the collection's content, if any.
    std::optional<platform::IndexPath> xButtonAt(const QPointF& contentPoint) const;
    void handleLongGesture(platform::LongPressGestureRecognizer& recognizer);
    void dismissButtonTapped();
    void removeCellButtonTapped(platform::Button* sender);
    void reorderChartsButtonTapped();

    platform::Button* doneButton() const { return m_doneButton; }
    platform::Button* closeButton() const { return m_dismissButton; }

protected:
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void removeCellAtIndexPath(const platform::IndexPath& path);

    bool m_didModifyOrder = false;
    // The tile whose X button a press began on; such a press never moves a tile.
    std::optional<platform::IndexPath> m_pressedXButton;
    QPointer<platform::Button> m_doneButton;
    QPointer<platform::Button> m_dismissButton;
    QPointer<platform::View> m_bar;
};

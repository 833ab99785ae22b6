/*
 * Lets the user drag chart tiles into a new order or remove them with an X. A single press
 * recognizer handles both: where the press begins decides whether it is a removal or a move. Moves
 * and removals change collectionViewDataSourceArray at once and set m_didModifyOrder, but the
 * delegate gets the resulting charts only when the screen ends through reorderChartsButtonTapped.
 * Each tile turns its picture by an angle that a looping animation feeds to WobblingPictureView.
 */
#include "Veltmoor/MarketReports/MarketReportChartReorderViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Device.h"
#include "platform/ui/LongPressGestureRecognizer.h"

#include <QGuiApplication>
#include <QPainter>

#include <cmath>

// ---- The wobbling picture

WobblingPictureView::WobblingPictureView(QWidget* parent)
    : platform::View(parent)
{
}

void WobblingPictureView::setPicture(const QImage& image)
{
    picture = image;
    // draw compares the cached pixmap by size alone, so without this a new picture would show the
    // old one at the same size.
    m_scaled = QPixmap();
    update();
}

void WobblingPictureView::setAngle(double radians)
{
    angle = radians;
    update();
}

void WobblingPictureView::draw(QPainter& painter, const QRectF& rect)
{
    platform::View::draw(painter, rect);
    const QRectF box = bounds();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter turns about its origin, so the origin is moved to the middle of the box, turned,
    // and moved back. The angle is kept in radians, while QPainter takes degrees.
    painter.translate(box.center());
    painter.rotate(angle * 180.0 / M_PI);
    painter.translate(-box.center());
    if (picture.isNull()) {
        painter.setPen(QColor(0xDD, 0xDD, 0xDD));
        painter.setBrush(QColor(0xF4, 0xF4, 0xF4));
        painter.drawRoundedRect(box.adjusted(4, 4, -4, -4), 4, 4);
    } else {
        // The picture is scaled once for its size: every frame of the wobble only turns it.
        const qreal ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
        // Device pixels, not points: a box of 150 points at a ratio of 2 needs 300 pixels. The
        // ratio is then set on the pixmap so that it is drawn 150 points wide again.
        const QSize pixels = (box.size() * ratio).toSize();
        if (m_scaled.isNull() || m_scaled.size() != pixels) {
            // Ignoring the aspect ratio gives exactly the size asked for. A scaling that kept it
            // could come out smaller, fail the size check above and be repeated on every frame.
            m_scaled = QPixmap::fromImage(picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            m_scaled.setDevicePixelRatio(ratio);
        }
        painter.drawPixmap(box.topLeft(), m_scaled);
    }
    painter.restore();
}

// ---- The tile

MarketReportReorderCollectionViewCell::MarketReportReorderCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    contentContainerView = new WobblingPictureView(contentView());
    xButton = new platform::Button(QStringLiteral("✕"), platform::Button::Type::custom, contentView());
    xButton->setAccessibilityIdentifier(QStringLiteral("removeChart"));
    xButton->setTitleColor(Qt::white);
    xButton->setTitleFont(Constants::Fonts::boldFont(13));
    xButton->setBackgroundColor(QColor(0x21, 0x1F, 0x20));
    xButton->setCornerRadius(13);
    // The screen's press decides what a touch on the X does: the button itself takes no touch.
    xButton->setUserInteractionEnabled(false);
    // Passing the cell as context ends the connection with the cell.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            willEnterForeground();
    });
}

double MarketReportReorderCollectionViewCell::wobbleAngleAt(double seconds)
{
    static const double amplitude = degreesToRadians(5) * 0.25;
    const double phase = std::fmod(std::max(0.0, seconds), 0.2) / 0.2; // 0…1 over one wobble
    // 0 → -a → 0 → +a → 0, linearly between the keyframes.
    if (phase < 0.25)
        return -amplitude * (phase / 0.25);
    if (phase < 0.5)
        return -amplitude * (1 - (phase - 0.25) / 0.25);
    if (phase < 0.75)
        return amplitude * ((phase - 0.5) / 0.25);
    return amplitude * (1 - (phase - 0.75) / 0.25);
}

void MarketReportReorderCollectionViewCell::startJiggle()
{
    // cellForItem calls this each time it hands out a tile; a tile that already wobbles goes on
    // without a jump.
    if (m_isJiggleing)
        return;
    m_isJiggleing = true;
    smoothJiggle();
}

void MarketReportReorderCollectionViewCell::willEnterForeground()
{
    if (m_isJiggleing)
        smoothJiggle();
}

// Starts the wobble afresh, reusing the one animation object. It serves both the first start and
// the return to the foreground.
void MarketReportReorderCollectionViewCell::smoothJiggle()
{
    if (m_wobble)
        m_wobble->stop();
    else
        m_wobble = new QVariantAnimation(this);
    // The animated value is the time itself, 0 to 0.2 seconds over 200 ms, so it can go straight
    // into wobbleAngleAt. The two durations must match for the wobble to run at its real speed. A
    // loop count of -1 repeats until it is stopped.
    m_wobble->setStartValue(0.0);
    m_wobble->setEndValue(0.2);
    m_wobble->setDuration(200);
    m_wobble->setLoopCount(-1);
    QPointer<WobblingPictureView> picture = contentContainerView;
    // Every start connects a new handler. Without dropping the old one, each return to the
    // foreground would add another call per frame.
    QObject::disconnect(m_wobble, &QVariantAnimation::valueChanged, nullptr, nullptr);
    connect(m_wobble, &QVariantAnimation::valueChanged, this, [picture](const QVariant& value) {
        if (picture)
            picture->setAngle(wobbleAngleAt(value.toDouble()));
    });
    m_wobble->start();
}

void MarketReportReorderCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    // The X stands on the picture's corner: the picture starts past the X's middle, so that the X
    // covers none of the chart's title. The picture stays square, as the tile it shows.
    const double lead = 16;
    // Leaves 16 points before the picture and at least 6 after it: a tile of 180 by 180 gets a
    // picture of 158.
    const double side = std::max(0.0, std::min(bounds.width() - lead - 6, bounds.height() - lead - 6));
    contentContainerView->setFrame(QRectF(lead, lead, side, side));
    xButton->setFrame(QRectF(0, 0, 26, 26));
}

// ---- The screen

MarketReportChartReorderViewController::MarketReportChartReorderViewController(QObject* parent)
    : platform::ViewController(parent)
{
}

MarketReportChartReorderViewController::~MarketReportChartReorderViewController()
{
    DebugManager::debug(QStringLiteral("MarketReportChartReorderViewController deinit"));
}

int MarketReportChartReorderViewController::supportedOrientations() const
{
    return DeviceManager::sharedInstance().iPhone() ? platform::InterfaceOrientationMask::portrait
                                                    : platform::InterfaceOrientationMask::landscape;
}

void MarketReportChartReorderViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to MarketReportChartReorderViewController"));
    view()->setBackgroundColor(QColor(0xF7, 0xF7, 0xF7));
    view()->setAccessibilityIdentifier(QStringLiteral("MarketReportChartReorderViewController"));
    m_bar = new platform::View(view());
    m_bar->setBackgroundColor(Qt::white);
    m_dismissButton = new platform::Button(QStringLiteral("CANCEL"), platform::Button::Type::system, m_bar);
    m_dismissButton->setAccessibilityIdentifier(QStringLiteral("reorderDismiss"));
    m_dismissButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { dismissButtonTapped(); }, this);
    m_doneButton = new platform::Button(QStringLiteral("DONE"), platform::Button::Type::system, m_bar);
    m_doneButton->setAccessibilityIdentifier(QStringLiteral("reorderDone"));
    m_doneButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { reorderChartsButtonTapped(); }, this);
    for (platform::Button* button : { m_dismissButton.data(), m_doneButton.data() }) {
        button->setTitleFont(Constants::Fonts::semiBoldFont(14));
        button->setTitleColor(QColor(0x21, 0x1F, 0x20));
    }
    auto layout = std::make_unique<platform::CollectionViewFlowLayout>();
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView = new platform::CollectionView(std::move(layout), view());
    collectionView->setAccessibilityIdentifier(QStringLiteral("reorderGrid"));
    collectionView->setBackgroundColor(Qt::transparent);
    collectionView->registerCellClass<MarketReportReorderCollectionViewCell>(MarketReportReorderCollectionViewCellId);
    collectionView->setDataSource(this);
    collectionView->setDelegate(this);
    auto* press = new platform::LongPressGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        handleLongGesture(static_cast<platform::LongPressGestureRecognizer&>(recognizer));
    });
    // With no delay the press begins at touch-down, so that the very first point decides between
    // an X and a move.
    press->setMinimumPressDuration(0);
    // Lets the press run alongside other recognizers instead of shutting them out.
    press->setRecognizesSimultaneously(true);
    collectionView->addGestureRecognizer(press);
}

void MarketReportChartReorderViewController::viewWillLayoutSubviews()
{
    platform::ViewController::viewWillLayoutSubviews();
    const QRectF bounds = view()->bounds();
    const double top = safeAreaInsets().top;
    m_bar->setFrame(QRectF(0, 0, bounds.width(), top + 52));
    m_dismissButton->setFrame(QRectF(8, top + 10, 90, 32));
    m_doneButton->setFrame(QRectF(bounds.width() - 98, top + 10, 90, 32));
    collectionView->setFrame(QRectF(0, top + 52, bounds.width(), std::max(0.0, bounds.height() - top - 52)));
}

platform::CollectionViewCell* MarketReportChartReorderViewController::cellForItem(
    platform::CollectionView* collection, const platform::IndexPath& path)
{
    auto* tile = dynamic_cast<MarketReportReorderCollectionViewCell*>(
        collection->dequeueReusableCell(MarketReportReorderCollectionViewCellId, path));
    // An index outside the array still returns the dequeued tile, but without setting a picture.
    if (!tile || path.item() < 0 || path.item() >= collectionViewDataSourceArray.size())
        return tile;
    tile->contentContainerView->setPicture(collectionViewDataSourceArray.at(path.item()).snaphot);
    tile->startJiggle();
    tile->reorderVC = this;
    return tile;
}

std::optional<QSizeF> MarketReportChartReorderViewController::sizeForItem(
    platform::CollectionView* collection, platform::CollectionViewLayout*, const platform::IndexPath&)
{
    const QRectF bounds = collection->bounds();
    // Tiles are square: half the width, unless a third of the height is less. A grid of 400 by 900
    // gives 200 from the width, and one of 1000 by 600 gives 200 from the height.
    double side = bounds.width() / 2;
    if (side > bounds.height() / 3)
        side = bounds.height() / 3;
    return QSizeF(side, side);
}

void MarketReportChartReorderViewController::moveItem(
    platform::CollectionView*, const platform::IndexPath& from, const platform::IndexPath& to)
{
    if (from.item() < 0 || from.item() >= collectionViewDataSourceArray.size())
        return;
    const MarketReportReorderModel moved = collectionViewDataSourceArray.takeAt(from.item());
    // The target counts in the list after the tile has been taken out: moving item 0 of A B C D to
    // 2 gives B C A D. The upper limit is the shortened size, which appends.
    collectionViewDataSourceArray.insert(std::clamp(to.item(), 0, int(collectionViewDataSourceArray.size())), moved);
    m_didModifyOrder = true;
}

// Finds the tile whose X lies under a point given in content coordinates, or nothing if the point
// misses every X. The buttons take no touches themselves, so this hit test stands in for them.
std::optional<platform::IndexPath> MarketReportChartReorderViewController::xButtonAt(const QPointF& contentPoint) const
{
    const auto path = collectionView->indexPathForItem(contentPoint);
    if (!path)
        return std::nullopt;
    auto* tile = dynamic_cast<MarketReportReorderCollectionViewCell*>(collectionView->cellForItem(*path));
    if (!tile || !tile->xButton)
        return std::nullopt;
    const auto attributes = collectionView->layoutAttributesForItem(*path);
    if (!attributes)
        return std::nullopt;
    // The button's frame is relative to its tile. For a tile at (200, 0), a touch at (210, 12)
    // becomes (10, 12) and falls inside the 26 by 26 button.
    const QPointF inTile = contentPoint - attributes->frame.topLeft();
    const QRectF button(tile->xButton->frame().topLeft(), tile->xButton->frame().size());
    return button.contains(inTile) ? path : std::nullopt;
}

void MarketReportChartReorderViewController::handleLongGesture(platform::LongPressGestureRecognizer& recognizer)
{
    // Adding the scroll offset turns the position in the view into one in the content, which the
    // lookups and the move below work with.
    const QPointF location = recognizer.location(collectionView) + collectionView->contentOffset();
    using State = platform::GestureRecognizer::State;
    switch (recognizer.state()) {
    case State::began:
        // A press that begins on an X button may only remove that tile; it never picks one up.
        m_pressedXButton = xButtonAt(location);
        if (m_pressedXButton)
            return;
        if (const auto path = collectionView->indexPathForItem(location))
            collectionView->beginInteractiveMovementForItem(*path);
        return;
    case State::changed:
        if (!m_pressedXButton && collectionView->isMovingItem())
            collectionView->updateInteractiveMovementTargetPosition(location);
        return;
    case State::ended: {
        // Taken and cleared in one step, so no way out of this case leaves a pressed X behind for
        // the next touch.
        const std::optional<platform::IndexPath> pressed = std::exchange(m_pressedXButton, std::nullopt);
        if (!pressed) {
            // The X buttons take no part in a move: a tile dropped on another's X only moves.
            if (collectionView->isMovingItem())
                collectionView->endInteractiveMovement();
            return;
        }
        // The release must fall on the same X as the press; sliding off it before letting go keeps
        // the tile.
        if (xButtonAt(location) != pressed)
            return;
        removeCellAtIndexPath(*pressed);
        // Removing the last tile acts as DONE: the delegate receives an empty list and the screen
        // closes.
        if (collectionView->numberOfItems(0) == 0)
            reorderChartsButtonTapped();
        return;
    }
    default:
        // A press that ends in another way removes nothing, and a move under way is cancelled.
        m_pressedXButton.reset();
        if (collectionView->isMovingItem())
            collectionView->cancelInteractiveMovement();
        return;
    }
}

void MarketReportChartReorderViewController::removeCellAtIndexPath(const platform::IndexPath& path)
{
    if (path.item() < 0 || path.item() >= collectionViewDataSourceArray.size())
        return;
    // The array shrinks before the view is told, so that the view finds the new count when it
    // carries out the deletion.
    collectionViewDataSourceArray.removeAt(path.item());
    collectionView->performBatchUpdates([&] { collectionView->deleteItems({ path }); });
    m_didModifyOrder = true;
}

// Looks for the tile by its button and asks for its present path, since an index noted earlier
// would go stale once tiles are moved or removed. A button that belongs to no visible tile is
// ignored.
void MarketReportChartReorderViewController::removeCellButtonTapped(platform::Button* sender)
{
    if (!sender)
        return;
    for (platform::CollectionViewCell* cell : collectionView->visibleCells()) {
        auto* tile = dynamic_cast<MarketReportReorderCollectionViewCell*>(cell);
        if (tile && tile->xButton == sender) {
            if (const auto path = collectionView->indexPathForCell(tile))
                removeCellAtIndexPath(*path);
            return;
        }
    }
}

// Hands over the charts in their present order if anything was moved or removed, then closes. A
// tile moved away and back still counts as a change, because the flag records the act and not the
// result.
void MarketReportChartReorderViewController::reorderChartsButtonTapped()
{
    if (m_didModifyOrder) {
        if (delegate) {
            QList<std::shared_ptr<ChartBaseModel>> charts;
            for (const MarketReportReorderModel& record : collectionViewDataSourceArray)
                charts.append(record.model);
            delegate->chartOrderModifiedTo(charts);
        }
        DebugManager::debug(QStringLiteral("YES modification"));
    } else {
        DebugManager::debug(QStringLiteral("No modification"));
    }
    dismissButtonTapped();
}

// CANCEL comes straight here, so the delegate hears that the screen closes but is given no new
// order. After DONE the same call follows chartOrderModifiedTo.
void MarketReportChartReorderViewController::dismissButtonTapped()
{
    if (delegate)
        delegate->willDismiss();
    // Presented (on the phone, or on a tablet whose shell did not take it), it is dismissed the same way.
    if (platform::ViewController* presenter = presentingViewController()) {
        presenter->dismiss(true);
        return;
    }
    // With no presenter on a tablet, the navigation manager is asked to take the screen down.
    if (DeviceManager::sharedInstance().iPad())
        NavigationManager::sharedInstance().shouldDismissChartReorderInterface();
}

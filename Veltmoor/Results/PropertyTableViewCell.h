#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/Protocol/SlideableCell.h"
#include "VeltmoorUtils/FullCurrencyFormatter.h"
#include "platform/ui/TableViewCell.h"

#include <QImage>
#include <QPointer>

#include <memory>

class Building;
class Property;
class VeltmoorLabel;
namespace platform {
class ImageView;
class Label;
class StackView;
class View;
} // namespace platform

// A compact card of one listing or building whose front view slides left to uncover a strip at
// its right: the photo, address, neighbourhood, price, facts, status banner and badges, and for a
// building its active listings. No screen shows it yet; one that does configures it, sets its
// delegate and calls setUpGestureRecognition().
class PropertyTableViewCell : public platform::TableViewCell, public SlideableCell
{
    Q_OBJECT

public:
    static constexpr double pullDistance = 35;
    static constexpr double overpull = 30;

    explicit PropertyTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);
    // The layout "PropertyTableViewCell" with a row as its owner.
    static void registerNib();
    // A row as the table makes it: the layout loaded and awake.
    static PropertyTableViewCell* make();

    // Outlets, filled by the layout.
    QPointer<platform::ImageView> propertyImageView;
    QPointer<platform::Label> addressLabel;
    QPointer<platform::Label> neighborhoodLabel;
    QPointer<platform::Label> priceLabel;
    QPointer<platform::Label> basicInfoLabel;
    QPointer<platform::View> tagsContainer;
    QPointer<platform::View> quickCompareContainer;
    QPointer<platform::Label> quickCompareText;
    QPointer<platform::ImageView> quickCompareIcon;
    QPointer<platform::View> quickCompareBottomSeparator;
    QPointer<platform::View> discussionsContainer;
    QPointer<platform::Label> discussionsText;
    QPointer<platform::View> discussionsContainerBottomSeparator;
    QPointer<platform::Label> tagsText;
    QPointer<platform::View> priceLabelContainer;
    QPointer<platform::Label> avgPriceLabel;
    QPointer<platform::ImageView> ribbonImageView;
    QPointer<platform::View> openHouseContainer;
    QPointer<VeltmoorLabel> openHouseLabel;
    QPointer<platform::View> exclusiveContainer;
    QPointer<VeltmoorLabel> exclusiveLabel;
    QPointer<platform::View> buildingInfoContainer;
    QPointer<platform::Label> listingsText;
    QPointer<platform::Label> listingsCountLabel;
    QPointer<platform::View> m_slideableView;
    QPointer<platform::View> m_background;
    QPointer<platform::View> m_container;

    void awakeFromNib();
    void prepareForReuse() override;
    void setUpGestureRecognition();
    void setUpAppearanceForProperty(const Property& property);
    void setUpAppearanceForBuilding(const Building& building);

    // SlideableCell.
    platform::View* slideableView() const override { return m_slideableView; }
    platform::View* background() const override { return m_background; }
    platform::View* container() const override { return m_container; }
    double pullDistanceToStateChange() const override { return pullDistance; }
    double pointOfNoReturn() const override;
    double minX() const override { return m_minX; }
    double maxOverpull() const override { return overpull; }
    State state() const override { return m_state; }
    void setState(State state) override { m_state = state; }
    SlideableCellDelegate* slideDelegate() const override { return delegate; }
    bool swipeEngaged() const override { return m_swipeEngaged; }
    void setSwipeEngaged(bool engaged) override { m_swipeEngaged = engaged; }
    void panGestureDetected(platform::PanGestureRecognizer* recognizer) override;

    platform::DelegateRef<SlideableCellDelegate> delegate;
    // Places the card's views in `bounds` (the row's content); the front view keeps its x.
    void layoutCard(const QRectF& bounds);

protected:
    void layoutSubviews() override;

private:
    FullCurrencyFormatter m_currencyFormatter;
    QImage m_placeholderImage;
    bool m_swipeEngaged = false;
    double m_minX;
    State m_state = State::closed;
};

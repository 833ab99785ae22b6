/*
 * Builds and drives one results row: a photo with pills, three lines of facts, a check circle and
 * two buttons. The registered layout creates the views and fills the row's outlets, awakeFromNib
 * loads it and sets the starting look, and only then may the setters be called. The pill setters
 * size a pill and end in layoutPills, which RowContent also runs at its layout passes, so both
 * paths place the pills alike. The fact setters make a fresh label and hand it to listingInfoView.
 * Selection fades a single tint view over the content, and taps go out through callbacks.
 */
#include "Veltmoor/Results/ListingTableViewCell.h"

#include "Veltmoor/Views/PaddingLabel.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/ListingInfoView.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Accessibility.h"

namespace {

constexpr double photoHeight = 225;
constexpr double pillInset = UILabelExtension::listingTopPadding;
constexpr double pillWidthFactor = 1.2;
constexpr double selectionFadeDuration = 0.35;

QImage named(const QString& name)
{
    return UIImage::named(name).value_or(QImage());
}

// The row's content: the photo area (pills, check circle, price area) over the facts and the two
// buttons. Lays the pills out by their priorities at every pass.
class RowContent : public platform::View
{
public:
    explicit RowContent(ListingTableViewCell* owner)
        : m_owner(owner)
    {
    }

protected:
    // The frames follow the current size. At 375 wide and 330 high the check circle spans x 331 to
    // 371, the price area y 187 to 215 and the facts y 233 to 322, and the tag button ends at x
    // 327, where the discuss button begins.
    void layoutSubviews() override
    {
        if (!m_owner || !m_owner->imgView)
            return;
        const QRectF b = bounds();
        const double w = b.width();
        m_owner->pillsView->setFrame(QRectF(0, 0, w, photoHeight));
        m_owner->imgView->setFrame(QRectF(0, 0, w, photoHeight));
        m_owner->selectButton->setFrame(QRectF(w - 44, 4, 40, 40));
        m_owner->priceLabelContainer->setFrame(QRectF(10, photoHeight - 10 - 28, 170, 28));
        m_owner->listingInfoView->setFrame(QRectF(10, photoHeight + 8, w - 20, b.height() - photoHeight - 16));
        m_owner->tagButton->setFrame(QRectF(w - 116, photoHeight + 30, 68, 44));
        m_owner->discussButton->setFrame(QRectF(w - 48, photoHeight + 30, 44, 44));
        // Runs last, because the pills are placed from the bounds of pillsView, which were set
        // earlier in this same pass.
        m_owner->layoutPills();
    }

private:
    QPointer<ListingTableViewCell> m_owner;
};

} // namespace

// Registers a function, not a finished view: it builds the parts for the row passed in as owner.
// It captures nothing, so one registration serves every row.
void ListingTableViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(identifier, [](QObject* ownerObject) -> QWidget* {
        auto* owner = qobject_cast<ListingTableViewCell*>(ownerObject);
        auto* content = new platform::View;
        if (!owner)
            return content;
        auto* container = new RowContent(owner);
        container->setParent(content);
        container->setBackgroundColor(Qt::white);
        // The base cell takes the container into its card; the layout's root stays behind, empty.
        content->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* pills = new platform::View(container);
        // Siblings stack in the order they are made. The photo comes first, so the pills and the
        // price area made after it are drawn over it.
        auto* photo = new platform::ImageView(pills);
        photo->setContentMode(platform::ContentMode::scaleAspectFill);
        photo->setClipsToBounds(true);
        auto* openHouse = new platform::Label(pills);
        openHouse->setBackgroundColor(QColor(0, 0, 0, 191));
        openHouse->setTextColor(Qt::white);
        openHouse->setTextAlignment(platform::TextAlignment::Center);
        auto* status = new PaddingLabel(pills);
        auto* exclusive = new platform::Label(pills);
        exclusive->setBackgroundColor(UIColor::tradewindLight());
        exclusive->setTextColor(Qt::white);
        exclusive->setTextAlignment(platform::TextAlignment::Center);
        auto* priceArea = new platform::View(pills);
        priceArea->setBackgroundColor(QColor(0, 0, 0, 191));
        auto* buildingPrice = new platform::Label(priceArea);
        buildingPrice->setTextColor(Qt::white);
        buildingPrice->setFont(UIFont::semiBoldFont(14));
        // The two price labels have fixed slots in the price area, which RowContent makes 170 by
        // 28: the amount from x 8 to 108, its caption from 108 to 168. A change of that size has
        // to be matched here.
        buildingPrice->setFrame(QRectF(8, 0, 100, 28));
        auto* avgPrice = new platform::Label(QStringLiteral("AVG PRICE"), priceArea);
        avgPrice->setTextColor(Qt::white);
        avgPrice->setFont(UIFont::semiBoldFont(10));
        avgPrice->setFrame(QRectF(108, 0, 60, 28));
        auto* select = new platform::Button(platform::Button::Type::custom, container);
        select->setImage(named(QStringLiteral("unselectedCheckboxCircle")));
        auto* info = new ListingInfoView(container);
        auto* tag = new platform::Button(platform::Button::Type::custom, container);
        tag->setImage(named(QStringLiteral("tag")));
        // Template rendering draws the icon in the button's tint colour; without it the colours
        // from setupSubview and setTagButtonColor would not show.
        tag->setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
        auto* discuss = new platform::Button(platform::Button::Type::custom, container);
        discuss->setImage(named(QStringLiteral("friends")));
        discuss->setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);

        owner->containerView = container;
        owner->pillsView = pills;
        owner->imgView = photo;
        owner->openHouseLabel = openHouse;
        owner->statusLabel = status;
        owner->exclusiveLabel = exclusive;
        owner->priceLabelContainer = priceArea;
        owner->buildingPriceLabel = buildingPrice;
        owner->avgPriceLabel = avgPrice;
        owner->selectButton = select;
        owner->listingInfoView = info;
        owner->tagButton = tag;
        owner->discussButton = discuss;

        // Each button's target goes with the row.
        const auto connect
            = [owner](platform::Button* button, void (ListingTableViewCell::*action)(platform::Button*)) {
                  button->addTarget(
                      platform::ControlEvent::touchUpInside,
                      [owner, button, action](platform::Control*) { (owner->*action)(button); }, owner);
              };
        connect(select, &ListingTableViewCell::selectButtonTouched);
        connect(tag, &ListingTableViewCell::tagButtonTouched);
        connect(discuss, &ListingTableViewCell::discussButtonTouched);
        return content;
    });
}

ListingTableViewCell::ListingTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
}

// The constructor loads nothing, so the outlets stay null until awakeFromNib has run. The row is
// made without a parent, so the caller has to give it one or delete it.
ListingTableViewCell* ListingTableViewCell::make()
{
    auto* cell = new ListingTableViewCell;
    cell->awakeFromNib();
    return cell;
}

// The order matters. Both layouts are registered first, because loading the row's layout creates a
// ListingInfoView; loadNib then fills the outlets, the base class can take containerView only
// after that, and setupSubview works on the loaded views. The contains tests keep later rows from
// registering again.
void ListingTableViewCell::awakeFromNib()
{
    if (!platform::NibRegistry::shared().contains(identifier))
        registerNib();
    if (!platform::NibRegistry::shared().contains(QStringLiteral("ListingInfoView")))
        ListingInfoView::registerNib();
    UIViewExtension::loadNib(this, contentView(), identifier);
    // The layout's root only carries the row's content view, which the base cell takes over.
    BaseSearchTableViewCell::awakeFromNib();
    setupSubview();
}

// Sets the look of a new row before any data arrives. The pills start hidden until a setter gets a
// text, and their fonts are set here because sizePill measures the text through the label.
void ListingTableViewCell::setupSubview()
{
    discussButton->setTintColor(UIColor::gray155());
    tagButton->setTintColor(UIColor::gray155());
    transparentOverlay()->setHidden(true);
    viewSource = this;
    const QFont bold = UIFont::boldFont(11);
    openHouseLabel->setFont(bold);
    statusLabel->setFont(bold);
    exclusiveLabel->setFont(bold);
    listingInfoView->setupSubview();
    openHouseLabel->setHidden(true);
    statusLabel->setHidden(true);
    exclusiveLabel->setHidden(true);
}

platform::View* ListingTableViewCell::transparentOverlay()
{
    if (!m_transparentOverlay) {
        auto* overlay = new platform::View(containerView);
        QColor tint = UIColor::green210();
        // The 25 percent strength lives in the colour, which leaves the view's own alpha free for
        // the fade between 0 and 1. At full alpha the content still shows through.
        tint.setAlphaF(0.25);
        overlay->setBackgroundColor(tint);
        overlay->setUserInteractionEnabled(false);
        // setCellSelected brings the tint in front of the buttons, so clicks have to pass through
        // it, or the buttons of a selected row could no longer be reached.
        overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_transparentOverlay = overlay;
    }
    return m_transparentOverlay;
}

platform::View* ListingTableViewCell::getContainerView()
{
    return containerView;
}

void ListingTableViewCell::layoutSubviews()
{
    shadowCornerRadius = listingCellShadowCornerRadius;
    BaseSearchTableViewCell::layoutSubviews();
    // The height is cut by the bottom shadow inset, so the tint stops short of the strip kept for
    // the shadow.
    const QRectF frame(
        0, 0, bounds().width(), bounds().height() - BaseSearchTableViewCell::listingShadowViewInsets.bottom);
    transparentOverlay()->setFrame(frame);
}

// Hides the tint at once, without a fade, and resets the fact lines. The address label is let go
// so that a selection update before the next setAddress does not touch a label of the previous
// listing. The callbacks and m_selected are not changed here and hold until they are set again.
void ListingTableViewCell::prepareForReuse()
{
    BaseSearchTableViewCell::prepareForReuse();
    transparentOverlay()->setHidden(true);
    listingInfoView->resetStackView();
    m_addressLabel = nullptr;
}

// ---- Actions

void ListingTableViewCell::selectButtonTouched(platform::Button* sender)
{
    if (multiSelectButtonClosure)
        multiSelectButtonClosure(sender);
}

void ListingTableViewCell::tagButtonTouched(platform::Button* sender)
{
    if (tagButtonClosure)
        tagButtonClosure(sender);
}

void ListingTableViewCell::discussButtonTouched(platform::Button* sender)
{
    if (discussButtonClosure)
        discussButtonClosure(sender);
}

// ---- Selection

void ListingTableViewCell::setCellSelected(bool selected, bool animated)
{
    // The flag changes at once, so isCellSelected gives the new state while the fade is still
    // running.
    m_selected = selected;
    platform::View* overlay = transparentOverlay();
    // The tint is first shown at the opposite end of its fade: selecting goes from alpha 0 to 1,
    // deselecting from 1 to 0. Left hidden, it would show no fade at all. Without animation
    // updateSubviews replaces the starting alpha right away.
    overlay->setHidden(false);
    overlay->setAlpha(selected ? 0 : 1);
    containerView->bringSubviewToFront(overlay);
    if (!animated) {
        updateSubviews(selected);
        updateAccessibilityIDs(selected);
        // A transparent tint looks like none, but would still be drawn through an offscreen layer
        // on every frame while the list scrolls.
        if (!selected)
            overlay->setHidden(true);
        return;
    }
    QPointer<ListingTableViewCell> self(this);
    // The row may be destroyed within the 0.35 seconds, so both blocks test the guarded pointer.
    // Hiding the tint waits for the completion, as doing it earlier would cut off the fade-out.
    platform::animate(
        selectionFadeDuration,
        [self, selected] {
            if (self)
                self->updateSubviews(selected);
        },
        [self, selected](bool) {
            if (!self)
                return;
            if (!selected)
                self->transparentOverlay()->setHidden(true);
            self->updateAccessibilityIDs(selected);
        });
}

void ListingTableViewCell::updateSubviews(bool selected)
{
    transparentOverlay()->setAlpha(selected ? 1 : 0);
    selectButton->setImage(
        named(selected ? QStringLiteral("selectedCheckboxCircle") : QStringLiteral("unselectedCheckboxCircle")));
}

// Uses the stored address, so setAddress has to run before setCellSelected for the address to
// appear in the button's identifier. Without a selectionLabelClosure, or when it returns nothing,
// the address label gets an empty accessibility label.
void ListingTableViewCell::updateAccessibilityIDs(bool selected)
{
    const QString state = selected ? QStringLiteral("selected") : QStringLiteral("unselected");
    selectButton->setAccessibilityIdentifier(
        QStringLiteral("Select button: ") + state + u' ' + m_address.value_or(QString()) + u' ' + id);
    platform::Accessibility::setName(selectButton, selected ? QStringLiteral("Selected") : QStringLiteral("Select"));
    const QColor background = transparentOverlay()->backgroundColor();
    const QString colour = background.isValid() ? UIColor::toHexString(background) : QStringLiteral("N/A");
    transparentOverlay()->setAccessibilityIdentifier(
        QStringLiteral("Transparent overlay view color: ") + colour + u' ' + id);
    if (m_addressLabel) {
        const std::optional<QString> label = selectionLabelClosure ? selectionLabelClosure(selected) : std::nullopt;
        m_addressLabel->setAccessibilityLabel(label.value_or(QString()));
    }
}

// ---- Pills

void ListingTableViewCell::sizePill(platform::Label* pill, const std::optional<QString>& text, double height)
{
    // Without a text the pill keeps its old text and size; the callers hide it in that case.
    if (!text)
        return;
    pill->setText(*text);
    const QSizeF fitted = pill->sizeThatFits(QSizeF(1000, height));
    // The factor adds a fifth of the text's width as side padding: a measured width of 51 becomes
    // 61.2 and is rounded up to 62. An empty text gets width 0, whatever the label measures.
    const double width = text->isEmpty() ? 0 : fitted.width() * pillWidthFactor;
    pill->resize(QSize(int(std::ceil(width)), int(height)));
}

// An empty text still counts as a text here and takes the priority of 1000. Only a missing one
// hides the pill and drops the priority to 500, which lets a status pill with 750 take the top
// slot.
void ListingTableViewCell::setOpenhouse(const std::optional<QString>& text, const std::optional<QString>& accID)
{
    sizePill(openHouseLabel, text, UILabelExtension::listingLabelHeight);
    m_openHouseTopPriority = text ? openHouseWithTextPriority : openHouseWithoutTextPriority;
    openHouseLabel->setAccessibilityIdentifier(accID.value_or(QString()));
    openHouseLabel->setHidden(!text);
    // The rounded background is drawn as the label's outline: a clipped label would be drawn
    // through an offscreen layer on every frame, for the same look.
    openHouseLabel->setCornerRadius(UILabelExtension::listingCornerRadius);
    layoutPills();
}

// Unlike in setOpenhouse, an empty text counts as none. Text and colours are applied only when
// both colours are given, while visibility and priority follow the text alone.
void ListingTableViewCell::setStatus(const std::optional<QString>& text, const std::optional<QColor>& textColor,
    const std::optional<QColor>& backgroundColor, const std::optional<QString>& accID)
{
    if (textColor && backgroundColor)
        statusLabel->setListingStatusLabel(text, UILabelExtension::listingLabelHeight, *textColor, *backgroundColor);
    statusLabel->setAccessibilityIdentifier(accID.value_or(QString()));
    const bool hasText = text && !text->isEmpty();
    statusLabel->setHidden(!hasText);
    m_statusTopPriority = hasText ? statusWithTextPriority : statusWithoutTextPriority;
    layoutPills();
}

void ListingTableViewCell::setExclusive(const std::optional<QString>& text, const std::optional<QString>& accID)
{
    sizePill(exclusiveLabel, text, UILabelExtension::listingExclusiveLabelHeight);
    exclusiveLabel->setAccessibilityIdentifier(accID.value_or(QString()));
    exclusiveLabel->setHidden(!text);
    exclusiveLabel->setCornerRadius(UILabelExtension::listingCornerRadius);
    layoutPills();
}

void ListingTableViewCell::layoutPills()
{
    if (!pillsView)
        return;
    const QRectF area = pillsView->bounds();
    const QSizeF openHouseSize = openHouseLabel->size();
    const QSizeF statusSize = statusLabel->size();
    // The open-house pill's top constraint and the status pill's compete for the top slot; the
    // status pill always sits 10 below the open-house pill, which it pushes up when it wins.
    double openHouseTop = pillInset;
    // Take an inset of 10 and an open-house pill 20 high. With an open-house text 1000 beats 750,
    // so that pill sits at 10 and the status pill at 10 + 20 + 10 = 40. Without one 750 beats 500,
    // the open-house pill moves to -20 and the status pill lands at -20 + 20 + 10 = 10, the top
    // slot.
    if (m_statusTopPriority > m_openHouseTopPriority)
        openHouseTop = pillInset - pillInset - openHouseSize.height();
    openHouseLabel->setFrame(QRectF(QPointF(pillInset, openHouseTop), openHouseSize));
    statusLabel->setFrame(QRectF(QPointF(pillInset, openHouseTop + openHouseSize.height() + pillInset), statusSize));
    const QSizeF exclusiveSize = exclusiveLabel->size();
    // Anchored at the bottom right, so a longer text grows to the left: in an area of 375 by 225
    // with an inset of 10, a pill of 80 by 20 starts at x 285, y 195.
    exclusiveLabel->setFrame(QRectF(
        QPointF(area.width() - pillInset - exclusiveSize.width(), area.height() - pillInset - exclusiveSize.height()),
        exclusiveSize));
}

// setExclusive and setBuildingAvgPrice set these same hidden flags from their texts, so the call
// made last decides what is seen.
void ListingTableViewCell::setBuildingCell(bool isBuilding)
{
    exclusiveLabel->setHidden(isBuilding);
    priceLabelContainer->setHidden(!isBuilding);
}

void ListingTableViewCell::setBuildingAvgPrice(const std::optional<QString>& text, const std::optional<QString>& accID)
{
    priceLabelContainer->setHidden(!text);
    buildingPriceLabel->setText(text.value_or(QString()));
    buildingPriceLabel->setCornerRadius(UILabelExtension::listingCornerRadius);
    buildingPriceLabel->setClipsToBounds(true);
    buildingPriceLabel->setAccessibilityIdentifier(accID.value_or(QString()));
}

void ListingTableViewCell::setTagButtonColor(const QColor& color)
{
    tagButton->setTintColor(color);
}

// ---- Info lines

platform::Label* ListingTableViewCell::label() const
{
    // Made inside the row, hidden, until its line arranges it: a label without a parent that is shown becomes a
    // window of its own, which takes the keyboard's window from the screen (the focus went to nothing as a list of
    // listings came in under it).
    auto* label = new platform::Label(listingInfoView);
    label->setHidden(true);
    label->setFont(UIFont::semiBoldFont(12));
    return label;
}

platform::View* ListingTableViewCell::verticalSeparator()
{
    auto* separator = new platform::View;
    separator->resize(int(UILabelExtension::listingSeparatorWidth), int(UILabelExtension::listingSeparatorHeight));
    separator->setBackgroundColor(UIColor::lightGray230());
    return separator;
}

// Each call makes and adds a further label instead of changing the last one, so a row takes one
// address between two calls of prepareForReuse. A missing text still adds a label, but a hidden
// one.
void ListingTableViewCell::setAddress(const std::optional<QString>& text, const std::optional<QString>& accID,
    const std::optional<QString>& accLabel, const std::optional<QString>& accValue)
{
    platform::Label* addressLabel = label();
    addressLabel->setFont(UIFont::semiBoldFont(14));
    UILabelExtension::setSuperscriptedText(addressLabel, text);
    addressLabel->setHidden(!text);
    addressLabel->setAccessibilityIdentifier(accID.value_or(QString()));
    addressLabel->setAccessibilityLabel(accLabel.value_or(QString()));
    addressLabel->setAccessibleDescription(accValue.value_or(QString()));
    listingInfoView->addLabelToLine1(addressLabel);
    m_address = text;
    m_addressLabel = addressLabel;
}

void ListingTableViewCell::setListingType(const std::optional<QString>& text, const std::optional<QString>& accID)
{
    addToLine2(text, accID, false);
}

void ListingTableViewCell::setNeighborhood(const std::optional<QString>& text, const std::optional<QString>& accID)
{
    addToLine2(text, accID, true);
}

void ListingTableViewCell::addToLine2(
    const std::optional<QString>& text, const std::optional<QString>& accID, bool scaled)
{
    // A missing text adds no label at all, unlike the address and the price, which add a hidden
    // one.
    if (!text)
        return;
    platform::Label* lineLabel = label();
    QColor colour = UIColor::gray96();
    colour.setAlphaF(0.6);
    lineLabel->setTextColor(colour);
    if (scaled)
        UILabelExtension::setScaledText(lineLabel, text);
    else
        lineLabel->setText(*text);
    lineLabel->setAccessibilityIdentifier(accID.value_or(QString()));
    listingInfoView->addLabelToLine2(lineLabel);
}

void ListingTableViewCell::setPrice(const std::optional<QString>& text,
    const std::optional<platform::AttributedString>& attributedText, const std::optional<QString>& accID)
{
    platform::Label* priceLabel = label();
    priceLabel->setFont(UIFont::semiBoldFont(14));
    priceLabel->setTextColor(Qt::black);
    UILabelExtension::setScaledText(priceLabel, text);
    priceLabel->setAttributedText(attributedText.value_or(platform::AttributedString()));
    priceLabel->setHidden(!text);
    priceLabel->setAccessibilityIdentifier(accID.value_or(QString()));
    listingInfoView->addLabelToLine3(priceLabel);
}

void ListingTableViewCell::addBasicInfo(const std::optional<QString>& text, const std::optional<QString>& accID)
{
    if (!text)
        return;
    platform::Label* infoLabel = label();
    infoLabel->setTextColor(UIColor::gray96());
    UILabelExtension::setSqftSuperscriptedText(infoLabel, text);
    // Falls back to the text itself, so that a fact without a given identifier can still be found
    // by one.
    infoLabel->setAccessibilityIdentifier(accID.value_or(*text));
    listingInfoView->addLabelToLine3(infoLabel);
}

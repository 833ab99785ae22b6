/*
 * Draws one kind button and moves it between its looks. configureForKind fills in the icon and
 * title, asks ChartSelections whether the data set offers anything of that kind, and ends in the
 * active or the inactive look. A tap then runs through cellTapped to the delegate and on to
 * setSelected; taking the selection away again is left to a call of setUnselected from outside.
 * m_chosen and m_active decide whether a tap counts, and applyRestingLook writes both, so
 * configuring a cell also clears an earlier selection.
 */
#include "Veltmoor/MarketReports/MarketReportChartClassSubtypeCollectionViewCell.h"

#include "Veltmoor/Constants/ConstantsNotificationKey.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstantsReports.h"
#include "Veltmoor/MarketReports/ChartSelections.h"
#include "platform/ui/Animation.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {

const QColor darkGrey(0x55, 0x55, 0x55);
const QColor lightGrey(0xAA, 0xAA, 0xAA);
const QColor groupBackground(0xEF, 0xEF, 0xF4);

} // namespace

MarketReportChartClassSubtypeCollectionViewCell::MarketReportChartClassSubtypeCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
    , selectedColor(UIConstants::Analytics::ChartCreation::Header::Color())
{
    contentView()->setBackgroundColor(Qt::white);
    imageView = new platform::ImageView(contentView());
    // Template rendering makes the icon take the tint colour, which is how the looks below
    // recolour it without a second image.
    imageView->setRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
    imageView->setContentMode(platform::ContentMode::scaleAspectFit);
    label = new platform::Label(QString(), contentView());
    label->setTextAlignment(platform::TextAlignment::Center);
    label->setFont(Constants::Fonts::semiBoldFont(9));
    label->setAdjustsFontSizeToFitWidth(true);
    selectionMarker = new platform::View(contentView());

    auto* tap = new platform::TapGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        if (recognizer.state() == platform::GestureRecognizer::recognized)
            cellTapped();
    });
    addGestureRecognizer(tap);
    setTintColor(QColor(Qt::black));
    selectionMarker->setAlpha(0);
    selectionMarker->setHidden(true);
    imageView->setTintColor(darkGrey);
    label->setAlpha(1);
    selectionMarker->setBackgroundColor(UIConstants::Analytics::ChartCreation::Header::Color());
    setUpNotifications();
}

void MarketReportChartClassSubtypeCollectionViewCell::setUpNotifications()
{
    m_colorsObserver = platform::NotificationCenter::defaultCenter().addObserver(
        Constants::NotificationKey::DidSetColors, [this](const platform::Notification&) { refreshColors(); });
}

void MarketReportChartClassSubtypeCollectionViewCell::refreshColors()
{
    selectedColor = UIConstants::Analytics::ChartCreation::Header::Color();
    // A cell that is not chosen shows fixed greys or black, so a change of the brand colour
    // repaints the icon and tint of a chosen cell alone.
    if (m_chosen) {
        setTintColor(selectedColor);
        imageView->setTintColor(selectedColor);
    }
}

void MarketReportChartClassSubtypeCollectionViewCell::cellTapped()
{
    // A second tap on the chosen kind does nothing, and an inactive kind never reaches the
    // delegate.
    if (m_chosen || !m_active)
        return;
    // The delegate hears of the tap while m_chosen is still false here. setSelected comes last, so
    // whatever the delegate does to this cell's look during the call, the cell ends up selected.
    if (delegate)
        delegate->cellTapped(kind, this);
    setSelected();
}

void MarketReportChartClassSubtypeCollectionViewCell::configureForKind(ChartKind newKind, ChartListingType underChartClass)
{
    kind = newKind;
    imageView->setImage(kind.buttonImage().value_or(QImage()));
    label->setText(kind.buttonTitle());
    const auto offered = ChartSelections::getSelectionForKind(kind, underChartClass);
    // One section with an element in it is enough. Sections of 0, 0 and 3 elements make the kind
    // active; no answer at all, or nothing but empty sections, makes it inactive.
    bool any = false;
    if (offered) {
        for (const auto& section : *offered)
            any = any || !section.isEmpty();
    }
    if (any)
        setActive();
    else
        setInactive();
}

void MarketReportChartClassSubtypeCollectionViewCell::setSelected()
{
    m_chosen = true;
    const QColor color = UIConstants::Analytics::ChartCreation::Header::Color();
    platform::animate(0.3, [this, color] {
        setTintColor(color);
        imageView->setTintColor(color);
    });
    // The chosen kind keeps its title (the ribbon's first kind, chosen as it opens, read as a tab without a
    // name when the dot took the title's place): the dot comes under it.
    label->setHidden(false);
    label->setAlpha(1);
    // The marker rests both hidden and transparent. It has to be unhidden before the fade, or the
    // change of alpha would not be seen.
    selectionMarker->setHidden(false);
    platform::animate(0.15, [this] { selectionMarker->setAlpha(1); });
}

void MarketReportChartClassSubtypeCollectionViewCell::setUnselected(bool animated)
{
    // Cleared before the fade starts, because the fade's completion reads it to learn whether the
    // cell has been chosen again.
    m_chosen = false;
    if (!animated) {
        setTintColor(QColor(Qt::black));
        imageView->setTintColor(darkGrey);
        selectionMarker->setAlpha(0);
        selectionMarker->setHidden(true);
        label->setHidden(false);
        label->setAlpha(1);
        return;
    }
    platform::animate(0.3, [this] {
        setTintColor(QColor(Qt::black));
        imageView->setTintColor(darkGrey);
    });
    // The completion runs after the fade, when the cell may be gone or selected once more. The
    // guarded pointer covers the first case and the check of m_chosen the second, where hiding the
    // marker would take the dot from a chosen kind.
    QPointer<MarketReportChartClassSubtypeCollectionViewCell> self(this);
    label->setHidden(false);
    label->setAlpha(1);
    platform::animate(0.15, [this] { selectionMarker->setAlpha(0); }, [self](bool) {
        if (self && !self->m_chosen)
            self->selectionMarker->setHidden(true);
    });
}

// Sets everything at once, without animation: colours, marker, title and both flags. Both resting
// looks go through here, so a reused cell keeps nothing of its former state.
void MarketReportChartClassSubtypeCollectionViewCell::applyRestingLook(
    const QColor& tint, const QColor& iconTint, const QColor& titleColor, bool interactive)
{
    m_chosen = false;
    setTintColor(tint);
    imageView->setTintColor(iconTint);
    selectionMarker->setAlpha(0);
    selectionMarker->setHidden(true);
    label->setHidden(false);
    label->setAlpha(1);
    label->setTextColor(titleColor);
    m_active = interactive;
    setUserInteractionEnabled(interactive);
}

void MarketReportChartClassSubtypeCollectionViewCell::setActive()
{
    applyRestingLook(QColor(Qt::black), darkGrey, QColor(Qt::black), true);
}

void MarketReportChartClassSubtypeCollectionViewCell::setInactive()
{
    applyRestingLook(lightGrey, groupBackground, groupBackground, false);
}

void MarketReportChartClassSubtypeCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    // The icon takes 45% of the height up to 28 points: a cell 50 high gets 22.5, one 80 high gets
    // 28 instead of 36.
    const double icon = std::min(28.0, bounds.height() * 0.45);
    imageView->setFrame(QRectF(bounds.center().x() - icon / 2, 10, icon, icon));
    // The title keeps clear of the cell's sides (the ribbon's first and last reach the screen's edges); a
    // long one shrinks to fit.
    const double side = 6;
    label->setFrame(QRectF(side, bounds.height() - 28, std::max(0.0, bounds.width() - 2 * side), 16));
    const double dot = 6;
    // The title ends 12 points above the bottom and the dot starts at 10, which leaves 2 points
    // between them when both show.
    selectionMarker->setFrame(QRectF(bounds.center().x() - dot / 2, bounds.height() - 10, dot, dot));
    selectionMarker->setCornerRadius(dot / 2);
}

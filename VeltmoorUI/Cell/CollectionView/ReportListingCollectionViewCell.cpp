#include "VeltmoorUI/Cell/CollectionView/ReportListingCollectionViewCell.h"

#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUI/Extension/UITableViewExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/ListingInfoView.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIDevice.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/StackView.h"

#include <QPointer>

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

namespace {

constexpr double revealedWidth = 50;

platform::Button* actionButton(const QString& image, const QColor& background)
{
    auto* button = new platform::Button(platform::Button::Type::system);
    if (const std::optional<QImage> icon = UIImage::named(image))
        button->setImage(*icon);
    button->setBackgroundColor(background);
    button->setTintColor(Qt::white);
    return button;
}

} // namespace

void ReportListingCollectionViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("ReportListingCollectionViewCell"), [](QObject* owner) -> QWidget* {
            auto* content = new platform::View;
            // Behind: the action buttons in the strip the open card uncovers.
            auto* background = new platform::View;
            content->addSubview(background);
            anchors::pinEdges(background, content);
            auto* buttons = new platform::StackView;
            buttons->setAxis(platform::StackView::Axis::vertical);
            buttons->setDistribution(platform::StackView::Distribution::fillEqually);
            background->addSubview(buttons);
            anchors::pinEdge(buttons, Attribute::top, background);
            anchors::pinEdge(buttons, Attribute::bottom, background);
            anchors::pinEdge(buttons, Attribute::right, background);
            anchors::setSize(buttons, Attribute::width, revealedWidth);

            // In front: the order column and the facts; the swipe moves its frame.
            auto* front = new platform::View(content);
            front->setBackgroundColor(Qt::white);
            auto* left = new platform::View(front);
            left->setFrame(QRectF(0, 0, 46, ReportListingCollectionViewCell::height));
            auto* order = new platform::Label(left);
            order->setFont(UIFont::semiBoldFont(13));
            order->setTextColor(UIColor::tradewindLight());
            order->setTextAlignment(platform::TextAlignment::Center);
            order->setFrame(QRectF(0, 12, 46, 20));
            auto* drag = new platform::Button(platform::Button::Type::system, left);
            if (const std::optional<QImage> icon = UIImage::named(QStringLiteral("listDragger")))
                drag->setImage(*icon);
            drag->setFrame(QRectF(0, 36, 46, 40));
            auto* info = new ListingInfoView(front);
            if (auto* card = qobject_cast<ReportListingCollectionViewCell*>(owner)) {
                card->backgroundView = background;
                card->buttonStackView = buttons;
                card->frontView = front;
                card->leftView = left;
                card->orderLabel = order;
                card->dragButton = drag;
                card->listingInfoView = info;
            }
            return content;
        });
}

ReportListingCollectionViewCell::ReportListingCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    const double screenWidth = platform::Device::current().screenBounds().width();
    m_minX = UIDevice::isiPhone() ? screenWidth - revealedWidth : screenWidth * 0.31 - revealedWidth;
}

void ReportListingCollectionViewCell::awakeFromNib()
{
    VeltmoorUI::registerViews();
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("ReportListingCollectionViewCell"));
    setupSubview();
}

void ReportListingCollectionViewCell::setupSubview()
{
    dragButton->setTintColor(UIColor::grayImage());
    listingInfoView->setupSubview();
    listingInfoView->resetStackView();
    listingInfoView->verticalStackView->setSpacing(0);
}

void ReportListingCollectionViewCell::prepareForReuse()
{
    platform::CollectionViewCell::prepareForReuse();
    // The wizard fills the card again at once: its labels wait for it instead of being rebuilt.
    listingInfoView->recycleStackView();
    dragButton->setTintColor(UIColor::grayImage());
    animateTranparentBackground(false, false);
}

void ReportListingCollectionViewCell::layoutSubviews()
{
    platform::CollectionViewCell::layoutSubviews();
    // The front view keeps its x (the swipe's) and follows the card's size.
    const QRectF bounds = contentView()->bounds();
    const QRectF front = frontView->frame();
    frontView->setFrame(QRectF(front.x(), 0, bounds.width(), bounds.height()));
    const double left = leftView->isHiddenView() ? 23 : leftView->frame().width();
    listingInfoView->setFrame(
        QRectF(std::max(left, 23.0), 14, bounds.width() - std::max(left, 23.0) - 16, bounds.height() - 28));
}

double ReportListingCollectionViewCell::pointOfNoReturn() const
{
    return m_state == State::open ? m_minX + pullDistanceToStateChange()
                                  : frontView->frame().width() - pullDistanceToStateChange();
}

void ReportListingCollectionViewCell::setOrderLabel(const std::optional<QString>& text)
{
    orderLabel->setText(text.value_or(QString()));
}

platform::Label* ReportListingCollectionViewCell::lineLabel(int line)
{
    if (platform::Label* label = listingInfoView->reusableLabel(line))
        return label;
    return new platform::Label;
}

void ReportListingCollectionViewCell::setAddress(const std::optional<QString>& address)
{
    platform::Label* label = lineLabel(1);
    label->setBackgroundColor(Qt::transparent);
    label->setFont(UIFont::semiBoldFont(13));
    label->setTextColor(UIColor::gray96());
    UILabelExtension::superscriptText(label, address);
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumScaleFactor(0.65);
    listingInfoView->addLabelToLine1(label);
}

void ReportListingCollectionViewCell::setLine2Text(const QStringList& texts)
{
    appendLine(texts, false);
}

void ReportListingCollectionViewCell::setLine3Text(const QStringList& texts)
{
    appendLine(texts, true);
}

void ReportListingCollectionViewCell::appendLine(const QStringList& texts, bool raiseSquareFeet)
{
    for (const QString& text : texts) {
        platform::Label* label = lineLabel(raiseSquareFeet ? 3 : 2);
        label->setBackgroundColor(Qt::transparent);
        label->setFont(UIFont::semiBoldFont(9.5));
        label->setTextColor(UIColor::gray96());
        label->setText(text);
        if (raiseSquareFeet) {
            UILabelExtension::sqftSuperscriptText(label, text);
            label->setAdjustsFontSizeToFitWidth(true);
            label->setMinimumScaleFactor(0.65);
            listingInfoView->addLabelToLine3(label);
        } else {
            label->setAdjustsFontSizeToFitWidth(false);
            label->setMinimumScaleFactor(0);
            listingInfoView->addLabelToLine2(label);
        }
    }
}

void ReportListingCollectionViewCell::hideLeftView(bool hide)
{
    leftView->setHidden(hide);
    const QRectF f = leftView->frame();
    leftView->setFrame(QRectF(f.topLeft(), QSizeF(hide ? 23 : 46, f.height())));
    setNeedsLayout();
}

void ReportListingCollectionViewCell::setupSlidableViewButtons(bool showEdit)
{
    UIStackViewExtension::removeAllArrangedSubviews(buttonStackView);
    if (showEdit) {
        platform::Button* edit = actionButton(QStringLiteral("edit"), UIColor::tradewindLight());
        edit->addTarget(
            platform::ControlEvent::touchUpInside,
            [this](platform::Control* sender) { editButtonTouched(static_cast<platform::Button*>(sender)); }, this);
        buttonStackView->addArrangedSubview(edit);
    }
    setupSlidableViewDeleteButton();
}

void ReportListingCollectionViewCell::setupSlidableViewDeleteButton()
{
    platform::Button* cross = actionButton(QStringLiteral("cross16"), UIColor::red234());
    cross->addTarget(
        platform::ControlEvent::touchUpInside,
        [this](platform::Control* sender) { crossButtonTouched(static_cast<platform::Button*>(sender)); }, this);
    buttonStackView->addArrangedSubview(cross);
}

void ReportListingCollectionViewCell::setUpGestureRecognition()
{
    if (!frontView)
        return;
    for (platform::GestureRecognizer* recognizer : platform::View::gestureRecognizers())
        platform::View::removeGestureRecognizer(recognizer);
    // The wizard sets the card up at every fill: the swipe made at an earlier fill goes, so one
    // finger's translation moves the front view once.
    if (m_swipe)
        frontView->removeGestureRecognizer(m_swipe);
    m_swipe = new platform::PanGestureRecognizer([this](platform::GestureRecognizer& recognizer) {
        panGestureDetected(static_cast<platform::PanGestureRecognizer*>(&recognizer));
    });
    m_swipe->setMaximumNumberOfTouches(1);
    m_swipe->setDelegate(this);
    frontView->addGestureRecognizer(m_swipe);
}

void ReportListingCollectionViewCell::addGestureRecognizer(platform::GestureRecognizer* recognizer)
{
    dragButton->addGestureRecognizer(recognizer);
}

void ReportListingCollectionViewCell::panGestureDetected(platform::PanGestureRecognizer* recognizer)
{
    if (delegate && !delegate->tableViewIsScrolling())
        slideableViewDragged(recognizer, this);
}

void ReportListingCollectionViewCell::animateTranparentBackground(bool transparent, bool animated)
{
    if (transparent) {
        dragButton->setTintColor(UIColor::tradewindLight());
        buttonStackView->setHidden(true);
    }
    frontView->setUserInteractionEnabled(!transparent);
    const QColor white = QColor::fromRgbF(1, 1, 1, transparent ? 0.5 : 1.0);
    platform::animate(
        animated ? 0.3 : 0,
        [this, white] {
            frontView->setBackgroundColor(white);
            setBackgroundColor(white);
        },
        // The completion may come after the card is gone (a reuse without animation still
        // completes on a later turn).
        [self = QPointer<ReportListingCollectionViewCell>(this), transparent](bool) {
            if (transparent || !self)
                return;
            self->dragButton->setTintColor(UIColor::grayImage());
            self->buttonStackView->setHidden(false);
        });
}

void ReportListingCollectionViewCell::editButtonTouched(platform::Button* sender)
{
    if (editButtonClosure)
        editButtonClosure(sender);
}

void ReportListingCollectionViewCell::crossButtonTouched(platform::Button* sender)
{
    if (deleteButtonClosure)
        deleteButtonClosure(sender);
}

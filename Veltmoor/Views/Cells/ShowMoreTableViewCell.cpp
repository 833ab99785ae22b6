/*
 * Builds a row from two views that both fill the content view, and switches between them by hiding
 * both and then showing one. A new row from the factory starts with the more view visible and the
 * message hidden. Taps travel from the button's target through moreButtonTouched() to the
 * delegate. Outlets are null on a row made by the constructor alone, so they are checked before
 * use.
 */
#include "Veltmoor/Views/Cells/ShowMoreTableViewCell.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

using namespace platform;
using A = AnchorLayout::Attribute;

ShowMoreTableViewCell::ShowMoreTableViewCell(QWidget* parent)
    : TableViewCell(Constants::NibNames::ShowMoreTableViewCell, parent)
{
}

void ShowMoreTableViewCell::registerNib()
{
    NibRegistry::shared().registerNib(Constants::NibNames::ShowMoreTableViewCell, []() -> QWidget* {
        auto* cell = new ShowMoreTableViewCell;
        cell->setFrame(QRectF(0, 0, 320, 60));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::none);
        View* content = cell->contentView();

        // The more row: a tinted chevron above a "SHOW MORE" button, centred.
        auto* more = new View;
        content->addSubview(more);
        AnchorLayout::pinEdges(more, content);
        auto* image = new ImageView(UIImage::named(QStringLiteral("arrowDown")).value_or(QImage()));
        // Template rendering keeps only the image's shape, which lets setupSubview() colour it
        // through the tint.
        image->setRenderingMode(ImageRenderingMode::alwaysTemplate);
        image->setContentMode(ContentMode::scaleAspectFit);
        more->addSubview(image);
        AnchorLayout::pinEdge(image, A::centerX, more);
        // The image spans 8 to 24 points from the top, and the button starts 2 points below it, at
        // 26.
        AnchorLayout::pinEdge(image, A::top, more, 8);
        AnchorLayout::setSize(image, QSizeF(16, 16));
        auto* button = new Button(Button::Type::custom);
        button->setTitle(QStringLiteral("SHOW MORE"));
        button->setTitleColor(Constants::Colors::tradewindColor());
        if (auto font = UIFont::named(UIFont::GloberKernedSemiBold, 12))
            button->setTitleFont(*font);
        more->addSubview(button);
        AnchorLayout::pinEdge(button, A::centerX, more);
        AnchorLayout::pin(button, A::top, image, A::bottom, 2);
        // A raw pointer in the handler would dangle if the row were deleted first. QPointer turns
        // null instead, and the tap is dropped.
        QPointer<ShowMoreTableViewCell> guarded(cell);
        QPointer<Button> sender(button);
        button->addTarget(
            ControlEvent::touchUpInside,
            [guarded, sender](Control*) {
                if (guarded)
                    guarded->moreButtonTouched(sender);
            },
            cell);

        // The message row: one centred text.
        auto* message = new View;
        content->addSubview(message);
        AnchorLayout::pinEdges(message, content);
        auto* text = new Label;
        text->setTextAlignment(TextAlignment::Center);
        if (auto font = UIFont::named(UIFont::GloberKernedRegular, 14))
            text->setFont(*font);
        message->addSubview(text);
        AnchorLayout::center(text, message);
        message->setHidden(true);

        cell->moreCell = more;
        cell->moreImgView = image;
        cell->moreButton = button;
        cell->labelCell = message;
        cell->label = text;
        // Runs once the outlets are connected, because setupSubview() passes over those that are
        // null and would leave the text and image uncoloured.
        cell->awakeFromNib();
        return cell;
    });
}

ShowMoreTableViewCell* ShowMoreTableViewCell::fromNib()
{
    // Registers on first need, so callers need not have called registerNib() before.
    if (!NibRegistry::shared().contains(Constants::NibNames::ShowMoreTableViewCell))
        registerNib();
    return NibRegistry::shared().make<ShowMoreTableViewCell>(Constants::NibNames::ShowMoreTableViewCell);
}

void ShowMoreTableViewCell::awakeFromNib()
{
    setupSubview();
}

void ShowMoreTableViewCell::setupSubview()
{
    // Two colours on purpose: the text in the accent teal, the image in the softer palette teal.
    if (label)
        label->setTextColor(Constants::Colors::tradewindColor());
    if (moreImgView)
        moreImgView->setTintColor(UIColor::tradewind());
}

void ShowMoreTableViewCell::hideAllCells()
{
    // Called on its own, this leaves the row blank and its accessibility identifier at the last
    // value.
    if (moreCell)
        moreCell->setHidden(true);
    if (labelCell)
        labelCell->setHidden(true);
}

void ShowMoreTableViewCell::showMoreCell()
{
    // Hiding both first means the previous state does not matter, so a reused row that last showed
    // a message switches correctly.
    hideAllCells();
    if (moreCell)
        moreCell->setHidden(false);
    // The identifier changes with the visible view, so a lookup by identifier can tell the two
    // kinds of row apart.
    setAccessibilityIdentifier(QStringLiteral("Table View Cell: Show More"));
}

void ShowMoreTableViewCell::showLabelCell(const QString& text)
{
    hideAllCells();
    // The text stays in the label when the row switches back, until the next message replaces it.
    // An empty text still shows the message view, only blank.
    if (label)
        label->setText(text);
    if (labelCell)
        labelCell->setHidden(false);
    setAccessibilityIdentifier(QStringLiteral("Table View Cell: Show Message"));
}

void ShowMoreTableViewCell::moreButtonTouched(Button* button)
{
    // The row goes along with the button, so one delegate can serve several rows and tell them
    // apart.
    if (auto* d = delegate.get())
        d->showMoreTableViewCellTouchedMoreButton(this, button);
}

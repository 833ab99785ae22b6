/*
 * Builds and runs a filter-and-sort row whose controls come from a layout factory registered under
 * the view's nib name. The constructor loads that layout, and the factory fills the view's outlets
 * and hooks the text field and the button to the view, so both can be styled straight afterwards.
 * From then on control flows outward: typing, clearing, focus changes and button touches are
 * passed to the delegate, if one is set.
 */
#include "Veltmoor/Detail/ListingPreviewSearchView.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Constants/UIConstants.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Accessibility.h"

#include <cmath>

namespace {

// The layout's content: the field on the left, the caption, the caret and the button over both on the right.
class PreviewSearchContent : public platform::View
{
public:
    explicit PreviewSearchContent(ListingPreviewSearchView* owner)
        : m_owner(owner)
    {
    }

protected:
    // The outlets are placed through the owner, since this content view keeps no pointers to its
    // children. In a 320 by 44 row the field spans x 12 to 188 at y 6, the caption 196 to 286, the
    // caret 294 to 308 and the button 196 to 320, so touches in the right margin count too.
    void layoutSubviews() override
    {
        if (!m_owner)
            return;
        const double w = bounds().width();
        const double h = bounds().height();
        const double sortWidth = 112;
        // The lower bound of zero keeps the field's width from going negative in a row narrower
        // than 144 points.
        if (m_owner->searchTextField)
            m_owner->searchTextField->setFrame(QRectF(12, (h - 32) / 2, std::max(0.0, w - 24 - sortWidth - 8), 32));
        if (m_owner->sortLabel)
            m_owner->sortLabel->setFrame(QRectF(w - 12 - sortWidth, 0, sortWidth - 22, h));
        if (m_owner->caretDownImgView)
            m_owner->caretDownImgView->setFrame(QRectF(w - 12 - 14, (h - 14) / 2, 14, 14));
        if (m_owner->sortButton)
            m_owner->sortButton->setFrame(QRectF(w - 12 - sortWidth, 0, sortWidth + 12, h));
    }

private:
    QPointer<ListingPreviewSearchView> m_owner;
};

} // namespace

void ListingPreviewSearchView::registerNib()
{
    platform::NibRegistry::shared().registerNib(nibName, [](QObject* ownerObject) -> QWidget* {
        auto* owner = qobject_cast<ListingPreviewSearchView*>(ownerObject);
        auto* content = new PreviewSearchContent(owner);
        content->setBackgroundColor(Qt::white);
        auto* field = new platform::TextField(content);
        field->setBorderStyle(platform::TextField::BorderStyle::roundedRect);
        field->setFont(Constants::Fonts::regularFont(14));
        field->setPlaceholder(QStringLiteral("Filter by price, address, beds…"));
        field->setClearButtonMode(platform::TextFieldViewMode::whileEditing);
        field->setReturnKeyType(platform::ReturnKeyType::done);
        auto* caption = new platform::Label(QStringLiteral("SORT BY"), content);
        caption->setFont(Constants::Fonts::semiBoldFont(12));
        caption->setTextAlignment(platform::TextAlignment::Right);
        auto* caret = new platform::ImageView(content);
        caret->setImage(UIImage::named(QStringLiteral("arrowDown")).value_or(QImage()));
        caret->setContentMode(platform::ContentMode::scaleAspectFit);
        auto* button = new platform::Button(platform::Button::Type::custom, content);
        platform::Accessibility::setName(button, QStringLiteral("Sort by"));
        if (owner) {
            owner->searchTextField = field;
            owner->sortLabel = caption;
            owner->caretDownImgView = caret;
            owner->sortButton = button;
            field->setDelegate(owner);
            button->addTarget(
                platform::ControlEvent::touchUpInside,
                [owner, button](platform::Control*) { owner->sortButtonTouched(button); }, owner);
        }
        return content;
    });
}

ListingPreviewSearchView::ListingPreviewSearchView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    if (!platform::NibRegistry::shared().contains(nibName))
        registerNib();
    // This has to come before the lines below, which use searchTextField and sortLabel without a
    // null check.
    UIViewExtension::loadNib(this, nibName);
    // The magnifier keeps four points of room to its right and below inside its 15-point box.
    auto* iconBox = new platform::View(QRectF(0, 0, 15, 15));
    auto* icon = new platform::ImageView(iconBox);
    icon->setFrame(QRectF(0, 0, 11, 11));
    icon->setContentMode(platform::ContentMode::scaleAspectFit);
    icon->setImage(UIImage::named(QStringLiteral("search")).value_or(QImage()));
    searchTextField->setLeftView(iconBox);
    searchTextField->setLeftViewMode(platform::TextFieldViewMode::always);
    sortLabel->setTextColor(Constants::Colors::tradewindColor());
}

void ListingPreviewSearchView::setSortButton(const QString& suffix)
{
    if (sortButton)
        sortButton->setAccessibilityIdentifier(QStringLiteral("Listing Preview Sort Button") + suffix);
}

void ListingPreviewSearchView::rotateCaretView(bool open)
{
    if (!caretDownImgView)
        return;
    const QTransform current = caretDownImgView->transform();
    const QTransform wanted = open ? QTransform(current).rotateRadians(M_PI) : QTransform();
    // One is added to the terms that are zero when upright because qFuzzyCompare() does not work
    // against zero. Closing an upright caret finds all four terms equal and starts no animation;
    // opening it takes m11 from 1 to -1, so the turn goes ahead.
    if (qFuzzyCompare(current.m11(), wanted.m11()) && qFuzzyCompare(current.m12() + 1, wanted.m12() + 1)
        && qFuzzyCompare(current.m21() + 1, wanted.m21() + 1) && qFuzzyCompare(current.m22(), wanted.m22()))
        return;
    QPointer<platform::ImageView> caret = caretDownImgView;
    platform::animate(UIConstants::panelRevealAnimationSpeed, [caret, wanted] {
        if (caret)
            caret->setTransform(wanted);
    });
}

// Turns the caret first and then tells the delegate. Nothing in this class turns it back, so
// whoever closes the sort choices calls rotateCaretView(false).
void ListingPreviewSearchView::sortButtonTouched(platform::Button* sender)
{
    rotateCaretView(true);
    if (delegate)
        delegate->listingPreviewSearchViewTouchedButton(this, sender);
}

bool ListingPreviewSearchView::textFieldShouldBeginEditing(platform::TextField* textField)
{
    if (delegate)
        delegate->listingPreviewSearchViewShouldBeginEditing(this, textField);
    return true;
}

// Runs before the field takes the change, so the resulting text is worked out here: "abc" with
// location 1, length 1 and replacement "x" is reported as "axc". Returning true lets the field
// make the same change itself.
bool ListingPreviewSearchView::textFieldShouldChangeCharacters(
    platform::TextField* textField, platform::TextRange range, const QString& replacement)
{
    const QString text = textField->text();
    // A range outside the current text cannot be applied to the copy, so the change passes without
    // a report.
    if (range.location < 0 || range.length < 0 || range.end() > text.size())
        return true;
    QString updated = text;
    updated.replace(range.location, range.length, replacement);
    if (delegate)
        delegate->listingPreviewSearchViewDidUpdateSearchText(this, updated);
    return true;
}

bool ListingPreviewSearchView::textFieldShouldReturn(platform::TextField* textField)
{
    textField->resignFirstResponder();
    return true;
}

bool ListingPreviewSearchView::textFieldShouldClear(platform::TextField*)
{
    // The field still holds its old text at this point, so the empty text is passed rather than
    // read from it.
    if (delegate)
        delegate->listingPreviewSearchViewDidUpdateSearchText(this, QString());
    return true;
}

void ListingPreviewSearchView::textFieldDidEndEditing(platform::TextField* textField, EndReason)
{
    if (delegate)
        delegate->listingPreviewSearchViewDidEndEditing(this, textField);
}

/*
 * Lets the user edit a listing's description and choose its photos and floorplans for a report,
 * working on private state until Done. `setupData()` copies the photo lists out of `entity`, then
 * `setupSubview()` fills up to three blocks from `listingEdit`; Done hands the results to
 * `updateProperty` and `updateImages`, while Close calls neither. Layout is manual:
 * `layoutContent()` stacks the blocks from `m_descriptionHeight` and the measured strips, and must
 * run again when either changes. While the keyboard is up, `keyboardFrame` holds its place and the
 * description may be enlarged with scrolling locked, which `keyboardWillHide()` releases.
 */
#include "Veltmoor/Report/EditReportListingViewController.h"

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/App/NavigationManager.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Models/Property.h"
#include "Veltmoor/Report/ReportKeyboard.h"
#include "Veltmoor/Report/ReportEditorBar.h"
#include "VeltmoorUI/Extension/UIBarButtonItemExtension.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/PhotoPreviewView.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Enums/TextInputViewType.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIDevice.h"
#include "VeltmoorUtils/Extension/UIFont.h"

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

#include <QTimer>

namespace {

constexpr double addressHeight = 44;

} // namespace

EditReportListingViewController::EditReportListingViewController(QObject* parent)
    : VeltmoorViewController(parent)
{
}

// The views may outlive the controller, so both are told to forget it; either pointer may be null,
// for instance when the view was never loaded.
EditReportListingViewController::~EditReportListingViewController()
{
    if (m_drawerView)
        m_drawerView->delegate = nullptr;
    if (descriptionTextInputView)
        descriptionTextInputView->delegate = nullptr;
}

// True for exactly one text element followed by two photo selectors, the order in which
// `setupSubview()` reads them. The size is tested first, so the indexing stays in range for a
// shorter form.
bool EditReportListingViewController::isListingEditorForm(const Form& form)
{
    return form.elements.size() == 3 && form.elements[0].elementType == ElementType::text
        && form.elements[1].elementType == ElementType::photoSelector
        && form.elements[2].elementType == ElementType::photoSelector;
}

// ---- The scene

void EditReportListingViewController::loadView()
{
    // The scene: the screen's own bar with Close and Done, and under it one scrolling column of
    // the address, the description and the block of the two photo strips.
    VeltmoorUI::registerViews();
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("EditReportListingViewController"));
    setView(root);

    const ReportEditorBar bar = ReportEditorBar::make(this, root, &EditReportListingViewController::closeBarItemTouched,
        &EditReportListingViewController::doneBarItemTouched);
    nvgItem = bar.item;
    closeBarButton = bar.close;
    doneBarButton = bar.done;
    nvgBar = bar.bar;

    scrollView = new platform::ScrollView;
    scrollView->setBackgroundColor(Qt::white);
    root->addSubview(scrollView);
    platform::View* content = scrollView->contentView();

    addressContainerView = new platform::View;
    addressContainerView->setBackgroundColor(UIColor::rgb(252, 252, 253));
    content->addSubview(addressContainerView);
    addressLabel = new platform::Label;
    addressLabel->setFont(UIFont::semiBoldFont(14));
    addressContainerView->addSubview(addressLabel);

    descriptionTextInputView = new TextInputView;
    content->addSubview(descriptionTextInputView);

    photosContainerView = new platform::View;
    content->addSubview(photosContainerView);
    photosPreviewView = new PhotoPreviewView;
    floorplanPhotosPreviewView = new PhotoPreviewView;
    photosContainerView->addSubview(photosPreviewView);
    photosContainerView->addSubview(floorplanPhotosPreviewView);
    using Attribute = platform::AnchorConstraint::Attribute;
    // The strips have no bottom constraint to their container: the second hangs from the first,
    // and `layoutContent()` measures where they end to size the container.
    platform::AnchorLayout::pinEdge(photosPreviewView, Attribute::top, photosContainerView);
    platform::AnchorLayout::pinEdge(photosPreviewView, Attribute::left, photosContainerView);
    platform::AnchorLayout::pinEdge(photosPreviewView, Attribute::right, photosContainerView);
    platform::AnchorLayout::pin(floorplanPhotosPreviewView, Attribute::top, photosPreviewView, Attribute::bottom);
    platform::AnchorLayout::pinEdge(floorplanPhotosPreviewView, Attribute::left, photosContainerView);
    platform::AnchorLayout::pinEdge(floorplanPhotosPreviewView, Attribute::right, photosContainerView);
}

void EditReportListingViewController::viewDidLoad()
{
    // The data comes first: `setupSubview()` shows the address read there and fills the
    // description that `setupData()` clears.
    VeltmoorViewController::viewDidLoad();
    setupData();
    setupSubview();
}

void EditReportListingViewController::viewWillAppear(bool animated)
{
    VeltmoorViewController::viewWillAppear(animated);
    if (doneBarButton)
        BarButtonItemExtension::setTitleFont(doneBarButton, UIFont::semiBoldFont(12), UIColor::tradewindLight());
    // The screen can appear more than once. An active show observer means both observers are in
    // place, so they are not registered again; the Done styling above is still applied on each
    // appearance.
    if (m_keyboardShowObserver.isActive())
        return;
    ReportKeyboard::observeShowAndHide(this, m_keyboardShowObserver, m_keyboardHideObserver);
}

void EditReportListingViewController::viewWillLayoutSubviews()
{
    VeltmoorViewController::viewWillLayoutSubviews();
    layoutContent();
}

// Stacks the blocks from the top, with `y` as the running bottom edge and, at the end, the content
// height. With a 150-point description and strips ending at 200, that is 44 + 150 + 200 = 394; a
// hidden description adds nothing, giving 244.
void EditReportListingViewController::layoutContent()
{
    platform::View* root = view();
    const double width = root->frame().width();
    const double barHeight = safeAreaInsets().top + platform::NavigationBar::barHeight;
    nvgBar->setFrame(QRectF(0, 0, width, barHeight));
    // A root shorter than the bar gives a height of zero, not a negative one.
    scrollView->setFrame(QRectF(0, barHeight, width, std::max(0.0, root->frame().height() - barHeight)));
    double y = 0;
    addressContainerView->setFrame(QRectF(0, y, width, addressHeight));
    addressLabel->setFrame(QRectF(20, 0, width - 40, addressHeight));
    y += addressHeight;
    if (!descriptionTextInputView->isHidden()) {
        descriptionTextInputView->setFrame(QRectF(0, y, width, m_descriptionHeight));
        y += m_descriptionHeight;
    }
    // The strips stand one under the other, each as high as what it shows.
    photosContainerView->setFrame(QRectF(0, y, width, photosContainerView->frame().height()));
    // The container has its new width but still its old height here. The strips must be laid out
    // at that width before their bottoms are read below, or the measured height would be stale.
    photosContainerView->layoutIfNeeded();
    // Stays zero when both strips are hidden, so the container closes up and the content ends with
    // the block above it.
    double stripTop = 0;
    for (PhotoPreviewView* strip : { photosPreviewView.data(), floorplanPhotosPreviewView.data() })
        if (!strip->isHidden())
            stripTop = std::max(stripTop, strip->frame().bottom());
    photosContainerView->setFrame(QRectF(0, y, width, stripTop));
    y += stripTop;
    scrollView->setContentSize(QSizeF(width, y));
}

// Without an entity the description and both lists are left empty. Null photos are dropped, so the
// lists hold usable entries.
void EditReportListingViewController::setupData()
{
    m_description.clear();
    photos.clear();
    floorplans.clear();
    if (!entity)
        return;
    m_address = entity->address();
    // Copies, so that ticking or reordering here works on this screen's own photos and Close can
    // simply drop them.
    for (const std::shared_ptr<DMPhoto>& photo : entity->photos)
        if (photo)
            photos.append(photo->copy());
    for (const std::shared_ptr<DMPhoto>& floorplan : entity->floorplans)
        if (floorplan)
            floorplans.append(floorplan->copy());
}

void EditReportListingViewController::setupSubview()
{
    if (platform::View* banner = noInternetView())
        banner->setHidden(true);
    addressLabel->setText(m_address.value_or(QString()));
    UIViewExtension::showSeparatorLine(addressContainerView, true);
    UIViewExtension::showSeparatorLine(nvgBar, true);
    // `mid()` returns fewer than three elements for a short form, so each index below is guarded
    // by the size.
    const QList<Element> blocks = listingEdit ? listingEdit->elements.mid(0, 3) : QList<Element>();
    // A short form shows the blocks it has; the others stay hidden.
    descriptionTextInputView->setHidden(blocks.size() < 1);
    photosPreviewView->setHidden(blocks.size() < 2);
    floorplanPhotosPreviewView->setHidden(blocks.size() < 3);
    // With no form all three blocks are hidden by now, and the address is all there is to lay out.
    if (!listingEdit) {
        layoutContent();
        return;
    }
    nvgItem->setTitle(listingEdit->title ? listingEdit->title->toUpper() : QString());

    if (!blocks.isEmpty()) {
        const Element& description = blocks[0];
        if (entity && entity->property() && description.key) {
            // The last dotted piece names the property's field: "listing.remarks" gives "remarks",
            // and so does "listing.remarks." as empty pieces are skipped. A key with no pieces
            // leaves `m_descriptionKey` unset, and Done then sends no description.
            const QStringList pieces = description.key->split(u'.', Qt::SkipEmptyParts);
            if (!pieces.isEmpty()) {
                m_descriptionKey = pieces.last();
                const QVariant value = entity->property()->value(*m_descriptionKey);
                if (value.typeId() == QMetaType::QString)
                    m_description = value.toString();
            }
        }
        TextInputView* input = descriptionTextInputView;
        input->delegate = this;
        QPointer<EditReportListingViewController> self(this);
        // Weak pointers, because the input stores this closure and may call it when the controller
        // is gone.
        QPointer<TextInputView> inputRef(input);
        input->heightChanged = [self, inputRef](double height) {
            if (self && inputRef)
                self->animateTextInputView(inputRef, height);
        };
        // The delegate methods below compare this tag before they store text; without it typing
        // would never reach `m_description`.
        input->setTag(int(TextInputViewType::message));
        input->setRequiredInput(description.isRequired);
        input->setViewTitle(description.title.value_or(QString()));
        input->maxCharacterCount = int(description.max);
        input->setSubviewType(TextInputView::subviewType::textView);
        // The description is edited in place: its text view takes a tap.
        input->textView->setUserInteractionEnabled(true);
        input->showCharacterCount(true);
        input->setMaxTextViewHeight(240);
        UIViewExtension::showSeparatorLine(input, true, UIColor::gray233());
        input->setText(m_description, description.placeholder);
    }
    // The limits first: the strips may make the default choice, which reads them.
    if (blocks.size() > 1)
        maxPhotoCount = int(blocks[1].max);
    if (blocks.size() > 2)
        maxFloorplanCount = int(blocks[2].max);
    if (blocks.size() > 1)
        setupphotosPreviewView(photosPreviewView, blocks[1]);
    if (blocks.size() > 2)
        setupphotosPreviewView(floorplanPhotosPreviewView, blocks[2]);
    // Runs last, since the strips' heights depend on what was just put into them.
    layoutContent();
}

// ---- Done and Close

void EditReportListingViewController::closeBarItemTouched()
{
    dismissVC();
}

// The description goes out as a one-entry object under the key found in `setupSubview()`, and not
// at all when there is no key or the block is hidden. Both photo lists go out regardless, changed
// or not. The screen closes without waiting for a result.
void EditReportListingViewController::doneBarItemTouched()
{
    if (m_descriptionKey && updateProperty && !descriptionTextInputView->isHidden())
        updateProperty(QJsonObject { { *m_descriptionKey, m_description } });
    if (updateImages)
        updateImages(photos, floorplans);
    dismissVC();
}

void EditReportListingViewController::dismissVC()
{
    // On a phone the presenting controller takes the screen down, and nothing happens if there is
    // none; on other devices the navigation manager is told instead.
    if (UIDevice::isiPhone()) {
        if (platform::ViewController* presenting = presentingViewController())
            presenting->dismiss(true);
    } else {
        NavigationManager::sharedInstance().didDismissModal();
    }
}

// ---- Description

void EditReportListingViewController::textInputViewIsEntering(TextInputView* view, const QString& text)
{
    // Stored with each change, so that Done has the current text even while the field is still
    // being edited.
    if (view && view->tag() == int(TextInputViewType::message))
        m_description = text;
}

// Stores the text once more when it is entered; no text counts as an empty description.
void EditReportListingViewController::textInputViewDidEnter(TextInputView* view, const std::optional<QString>& text)
{
    if (view && view->tag() == int(TextInputViewType::message))
        m_description = text.value_or(QString());
}

bool EditReportListingViewController::textInputViewShouldBeginEditing(TextInputView*, QWidget* input)
{
    // Matters when the keyboard is already up. Before it shows, `keyboardFrame` is empty, nothing
    // is resized here, and `keyboardWillShow()` does the work instead.
    if (const std::optional<QRectF> visible = calculateTextViewVisibleFrame(input, keyboardFrame))
        scrollView->scrollRectToVisible(*visible, true);
    return true;
}

void EditReportListingViewController::animateTextInputView(TextInputView* view, double height)
{
    if (!view)
        return;
    // `height` is the text view's alone, while the block also needs its fixed part. The sum is
    // stored before the animation because `layoutContent()` reads it there.
    m_descriptionHeight = TextInputView::defaultHeight + height;
    view->setTextViewHeight(height);
    platform::View* root = this->view();
    platform::animate(0.3, [this, root] {
        layoutContent();
        // Laying out inside the block makes the new frames part of the animation.
        root->layoutIfNeeded();
    });
}

// ---- Keyboard

void EditReportListingViewController::keyboardWillShow(const platform::Notification& notification)
{
    const QVariant end = notification.userInfo.value(platform::Keyboard::frameEndKey);
    if (end.typeId() != QMetaType::QRectF)
        return;
    // The keyboard may have come up for a field outside this screen; then nothing here should
    // move.
    auto* responder = qobject_cast<platform::View*>(platform::TextInput::currentWidget());
    if (!responder || !view()->isAncestorOf(responder))
        return;
    // The notification's frame is converted from window to view coordinates before its height is
    // used.
    const QRectF keyboard = view()->convertRectFrom(end.toRectF(), view()->window());
    platform::EdgeInsets insets = scrollView->contentInset();
    insets.bottom = keyboard.height();
    scrollView->setContentInset(insets);
    scrollView->setScrollIndicatorInsets(insets);
    // The default target is the field itself, in the scrolled content's coordinates; a text view
    // gets the enlarged description's frame in its place.
    QRectF target = scrollView->contentView()->convertRectFrom(responder->bounds(), responder);
    if (const std::optional<QRectF> visible = calculateTextViewVisibleFrame(responder, keyboard))
        target = *visible;
    scrollView->scrollRectToVisible(target, true);
    // Kept for `textInputViewShouldBeginEditing()`, which may run while the keyboard stays up.
    keyboardFrame = keyboard;
}

// Does more than calculate: for a text view with a known keyboard it also locks scrolling and
// reveals the shrink button, and on a phone it enlarges the description. In other cases it returns
// nothing and changes nothing.
std::optional<QRectF> EditReportListingViewController::calculateTextViewVisibleFrame(
    QWidget* view, const std::optional<QRectF>& keyboard)
{
    if (!keyboard || !qobject_cast<platform::TextView*>(view))
        return std::nullopt;
    std::optional<QRectF> answer;
    if (UIDevice::isiPhone()) {
        // Leaves the text view what remains above the keyboard after the block's fixed part. With
        // a 700-point scroll view and a 300-point keyboard the whole block comes to 400, since
        // `animateTextInputView()` adds `defaultHeight` back.
        double height = scrollView->frame().height() - keyboard->height() - TextInputView::defaultHeight;
        // Here the block also gains the address row's height, 44 points, making 444 in that
        // example; the frame returned below is then shortened by the device offset, though the
        // block is not.
        if (UIDevice::isIphoneXOrAbove())
            height += addressContainerView->frame().height();
        animateTextInputView(descriptionTextInputView, height);
        QRectF editor = descriptionTextInputView->frame();
        // Taken from the stored height, already updated by the call above, so the answer does not
        // depend on how far the animated frame has come.
        editor.setHeight(m_descriptionHeight);
        if (UIDevice::isIphoneXOrAbove())
            editor.setHeight(editor.height() - UIDevice::iPhoneXOrAboveOffset);
        answer = editor;
    } else {
        // A zero rectangle rather than nothing, so the caller uses it instead of the field's own
        // frame; the description keeps its height.
        answer = QRectF(0, 0, 0, 0);
    }
    // Scrolling stays off until `keyboardWillHide()` turns it on again.
    scrollView->setScrollEnabled(false);
    descriptionTextInputView->setUserInteractionEnabled(true);
    if (descriptionTextInputView->shrinkButton)
        descriptionTextInputView->shrinkButton->setHidden(false);
    return answer;
}

void EditReportListingViewController::keyboardWillHide(const platform::Notification&)
{
    updateScrollViewBottomInset();
    // Must follow the call above, which gives the indicators the same bottom inset as the content.
    scrollView->setScrollIndicatorInsets(platform::EdgeInsets());
    scrollView->setScrollEnabled(true);
    scrollView->setContentOffset(QPointF(0, 0), true);
    // Forgotten, so that the next edit does not size the description from a keyboard that has
    // gone.
    keyboardFrame.reset();
    // The text input turns its text view off when editing ends; the next tap edits again.
    QPointer<TextInputView> input(descriptionTextInputView);
    // The zero delay lets the current call finish first, so the input's own switching off cannot
    // undo this. The timer is bound to the controller and the input is held weakly, so either may
    // go before it fires.
    QTimer::singleShot(0, this, [input] {
        if (input && input->textView)
            input->textView->setUserInteractionEnabled(true);
    });
}

void EditReportListingViewController::updateScrollViewBottomInset()
{
    // Room for the strips plus a 10-point margin beyond the scroll view's height: strips ending at
    // 700 in a 600-point view give 700 + 10 - 600 = 110, and strips ending at 500 give zero.
    const double bottom = std::max(0.0, photosContainerView->frame().bottom() + 10 - scrollView->frame().height());
    const platform::EdgeInsets insets { 0, 0, bottom, 0 };
    scrollView->setContentInset(insets);
    scrollView->setScrollIndicatorInsets(insets);
}

/*
 * Builds a three-choice menu with a close button from a layout made in code, then styles it and
 * wires its taps. Each constructor goes through setupSubview(), which registers the layout when
 * needed, loads it so that the outlets are filled, and only then styles the pills. The position of
 * a pill in tagViews() is its tag, its ButtonIndex value and the index reported on a tap, so these
 * orders must stay in step.
 */
#include "Veltmoor/Search/SearchMenuView.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Enums/TagViewMode.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Accessibility.h"

#include <algorithm>

namespace {

const QString kNibName = QStringLiteral("SearchMenuView");

// The layout's places: three pills the menu's width, a round close button under them at the leading
// edge (hosts move every view to x 0 while they animate it).
constexpr double kWidth = 200;
constexpr double kPillHeight = 44;
// Measured from top to top, so pills 44 high stand 8 apart.
constexpr double kPillSpacing = 52;
constexpr double kFirstPillY = 8;
constexpr double kCloseSide = 44;
// 8 + 3 * 52 + 4 = 168, which puts the bottom of the close button at 168 + 44 = 212, the same as
// defaultHeight. Change these places and that constant together.
constexpr double kCloseY = kFirstPillY + 3 * kPillSpacing + 4;

} // namespace

QString ButtonIndex::title() const
{
    switch (m_value) {
    case editSearch:
        return QStringLiteral("EDIT SEARCH");
    case searchByAddress:
        return QStringLiteral("SEARCH BY ADDRESS");
    case savedSearches:
        return QStringLiteral("MY SAVED SEARCHES");
    }
    // Reached only by a value outside the three cases, which gets an empty title.
    return QString();
}

QString ButtonIndex::accessibilityIdentifier() const
{
    switch (m_value) {
    case editSearch:
        return QStringLiteral("Edit Search Button");
    case searchByAddress:
        return QStringLiteral("Search By Address Button");
    case savedSearches:
        return QStringLiteral("My Saved Searches Button");
    }
    return QString();
}

SearchMenuView::SearchMenuView(
    const QRectF& frame, ButtonClosure buttonClosure, CloseClosure closeButtonClosure, QWidget* parent)
    : platform::View(frame, parent)
    , closeButtonClosure(std::move(closeButtonClosure))
    , buttonTouched(std::move(buttonClosure))
{
    // Runs after both closures are stored, because setupTagViews() copies the choice closure into
    // the pills.
    setupSubview();
}

SearchMenuView::SearchMenuView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setupSubview();
}

void SearchMenuView::registerNib()
{
    // The builder runs for a given owner and may serve many menus, so it keeps no state of its own
    // and reaches the menu through its argument.
    platform::NibRegistry::shared().registerNib(kNibName, [](QObject* owner) -> QWidget* {
        auto* content = new platform::View;
        QList<TagButtonView*> pills;
        for (int i = 0; i < 3; ++i) {
            auto* pill = new TagButtonView(QRectF(0, kFirstPillY + i * kPillSpacing, kWidth, kPillHeight), content);
            pill->awakeFromNib();
            pills << pill;
        }
        auto* close = new platform::Button(platform::Button::Type::custom, content);
        close->setFrame(QRectF(0, kCloseY, kCloseSide, kCloseSide));
        close->setImage(UIImage::named(QStringLiteral("x")).value_or(QImage()));
        close->setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
        close->setTintColor(Qt::white);
        close->setBackgroundColor(UIColor::darkBlue70());
        // An owner of another type still gets the views, but no outlets are filled and the close
        // button has no action.
        if (auto* menu = qobject_cast<SearchMenuView*>(owner)) {
            menu->editSearch = pills.at(0);
            menu->searchByAddress = pills.at(1);
            menu->savedSearches = pills.at(2);
            menu->closeButton = close;
            // Goes through closeButtonTouched(), which reads closeButtonClosure at the tap, so a
            // closure set after construction still works.
            close->addTarget(
                platform::ControlEvent::touchUpInside,
                [menu](platform::Control* sender) { menu->closeButtonTouched(static_cast<platform::Button*>(sender)); },
                menu);
        }
        return content;
    });
}

void SearchMenuView::setupSubview()
{
    setAccessibilityIdentifier(kNibName);
    // A menu: Up and Down move among its choices, as the platform's keyboard does in one.
    platform::Accessibility::setRole(this, platform::Accessibility::Role::menu);
    // The registry is shared, so the first menu registers the layout and later ones find it there.
    if (!platform::NibRegistry::shared().contains(kNibName))
        registerNib();
    // Fills the outlets; everything below dereferences them and cannot run earlier.
    UIViewExtension::loadNib(this, kNibName);
    setupTagViews();
    // Half of the width rounds the square button into a circle: 44 / 2 = 22.
    closeButton->setCornerRadius(UIViewExtension::width(closeButton) / 2);
    closeButton->setClipsToBounds(true);
}

void SearchMenuView::setupTagViews()
{
    const QImage chevron = UIImage::named(QStringLiteral("chevronRight16")).value_or(QImage());
    const QStringList titles = tagViewTitles();
    const QList<TagButtonView*> views = tagViews();
    for (int i = 0; i < views.size(); ++i) {
        TagButtonView* view = views.at(i);
        // The tag is what the tap handler below reports as the chosen index.
        view->setTag(i);
        view->set(TagViewMode::labelAndButton);
        view->set(titles.at(i), UIColor::gray96());
        view->set(std::optional<QImage>(chevron));
        view->button->setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
        view->button->setTintColor(UIColor::tradewindLight());
        // Half the height gives the pill fully rounded ends.
        view->setCornerRadius(UIViewExtension::height(view) / 2);
        view->setBorderWidth(1.0);
        view->setBorderColor(UIColor::lightGray230());
        view->label->setFont(UIFont::semiBoldFont(12.0));
        view->label->setTextColor(UIColor::gray96());
        view->setBackgroundColor(Qt::white);
        view->labelLeadingConstraint->setConstant(labelLeadingOffset);
        // The inset sits on the constraint tying the button's right edge to another right edge,
        // and it is found by its attributes. The constant is negative to move the button inwards
        // from that edge.
        for (platform::AnchorConstraint* constraint : platform::AnchorLayout::constraintsOf(view->button)) {
            if (constraint->firstAttribute() == platform::AnchorConstraint::Attribute::right
                && constraint->secondAttribute() == platform::AnchorConstraint::Attribute::right)
                constraint->setConstant(-buttonTrailingOffset);
        }
    }
    for (int i = 0; i < views.size(); ++i) {
        // The identifier and the spoken name go on the inner button, the part that takes the tap,
        // not on the pill around it.
        views.at(i)->tagButton()->setAccessibilityIdentifier(ButtonIndex(ButtonIndex::Value(i)).accessibilityIdentifier());
        platform::Accessibility::setName(views.at(i)->tagButton(), ButtonIndex(ButtonIndex::Value(i)).title());
    }
    closeButton->setAccessibilityIdentifier(QStringLiteral("Close Button"));
    platform::Accessibility::setName(closeButton, QStringLiteral("Close"));

    // Bound now: a choice closure given later never reaches the pills.
    if (!buttonTouched)
        return;
    // The copy is captured instead of the menu, so the handlers do not depend on the menu's own
    // field afterwards.
    const ButtonClosure bound = buttonTouched;
    for (TagButtonView* view : views) {
        // A guarded pointer, because the handler is stored in the pill it refers to; it turns null
        // if the pill is destroyed.
        QPointer<TagButtonView> pill(view);
        view->buttonTouched = [bound, pill](platform::Button* sender) {
            if (pill)
                bound(sender, pill->tag());
        };
    }
}

double SearchMenuView::defaultHeightLaidOut() const
{
    // Gives 0 while there is no close button.
    return closeButton ? closeButton->frame().bottom() : 0;
}

QList<platform::View*> SearchMenuView::animationSubviews(bool show) const
{
    // Taken from the outlets as they are, so an outlet that is unset or already destroyed appears
    // as a null entry.
    QList<platform::View*> views { editSearch.data(), searchByAddress.data(), savedSearches.data(), closeButton.data() };
    if (show)
        std::reverse(views.begin(), views.end());
    return views;
}

TagButtonView* SearchMenuView::tagView(ButtonIndex index) const
{
    // QList::value() returns null for an index outside the list instead of failing.
    return tagViews().value(index.rawValue());
}

void SearchMenuView::closeButtonTouched(platform::Button* sender)
{
    if (closeButtonClosure)
        closeButtonClosure(sender);
}

QList<TagButtonView*> SearchMenuView::tagViews() const
{
    // The order must match tagViewTitles() and the ButtonIndex values, as setupTagViews() pairs
    // all three by position.
    return { editSearch.data(), searchByAddress.data(), savedSearches.data() };
}

QStringList SearchMenuView::tagViewTitles()
{
    return { ButtonIndex(ButtonIndex::editSearch).title(), ButtonIndex(ButtonIndex::searchByAddress).title(),
        ButtonIndex(ButtonIndex::savedSearches).title() };
}

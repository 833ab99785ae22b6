/*
 * Runs a tag's row as two layers: a background holding the edit and alerts buttons, and a front
 * view with the title and images that slides over it. A pan passes the checks in
 * panGestureDetected before it moves the front view, while minX and pointOfNoReturn supply the
 * positions that depend on the row's width. The buttons report through closures, and their
 * accessibility identifiers are kept aside so they can be withdrawn while the row is closed.
 * prepareForReuse returns the row to its closed state before it serves another tag.
 */
#include "Veltmoor/Tags/TagTableViewCell.h"

#include "Veltmoor/Extension/StringHelpers.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Accessibility.h"

#include <algorithm>

TagTableViewCell::TagTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    platform::View* content = contentView();
    slideableBackgroundView = new platform::View(content);
    slideableBackgroundView->setBackgroundColor(Qt::white);
    editButton = new platform::Button(platform::Button::Type::custom, slideableBackgroundView);
    notificationButton = new platform::Button(platform::Button::Type::custom, slideableBackgroundView);
    platform::Accessibility::setName(editButton, QStringLiteral("Edit"));
    platform::Accessibility::setName(notificationButton, QStringLiteral("Alerts"));

    // Created after the background, so it stacks above it and covers the buttons while the row is
    // closed.
    m_slideableView = new platform::View(content);
    m_slideableView->setBackgroundColor(Qt::white);
    activeImageView = new platform::ImageView(m_slideableView);
    activeImageView->setContentMode(platform::ContentMode::center);
    titleLabel = new platform::Label(m_slideableView);
    notificationImageView = new platform::ImageView(m_slideableView);
    notificationImageView->setContentMode(platform::ContentMode::center);
    notificationImageView->setImage(notificationImage(true).value_or(QImage()));
    notificationImageView->setHidden(true);
}

std::optional<QImage> TagTableViewCell::notificationImage(bool alerted)
{
    return UIImage::named(alerted ? QStringLiteral("iosNotifications") : QStringLiteral("iosNotificationsOff"));
}

double TagTableViewCell::titleWidth(double rowWidth)
{
    // The label gets its width from here too, so a caller measuring a title uses the same room;
    // rows narrower than the two margins give 0.
    return std::max(0.0, rowWidth - titleLeft - titleRightMargin);
}

void TagTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF b = contentView()->bounds();
    slideableBackgroundView->setFrame(b);
    notificationButton->setFrame(QRectF(b.width() - buttonWidth, 0, buttonWidth, b.height()));
    // The edit button sits left of the alerts button, and its left edge is the value minX returns;
    // the two have to change together.
    editButton->setFrame(QRectF(b.width() - 2 * buttonWidth, 0, buttonWidth, b.height()));
    // The front view keeps its x (it slides); only its size follows the row.
    const QRectF front = m_slideableView->frame();
    m_slideableView->setFrame(QRectF(front.x(), 0, b.width(), b.height()));
    activeImageView->setFrame(QRectF(15, 0, 24, b.height()));
    notificationImageView->setFrame(QRectF(b.width() - 39, 0, 24, b.height()));
    titleLabel->setFrame(QRectF(titleLeft, 0, titleWidth(b.width()), b.height()));
}

void TagTableViewCell::setAccIDs(const QString& identifier, bool isSelected, bool isAlerted)
{
    // The title is read from the label, so the label's text has to be set before this call, or the
    // identifier carries the previous tag's title.
    const QString title = StringExtension::removeExtraSpaces(titleLabel ? titleLabel->text() : QString());
    const QString selected = isSelected ? QStringLiteral("selected") : QStringLiteral("deselected");
    const QString alert = isAlerted ? QStringLiteral("active") : QStringLiteral("inactive");
    // For a selected tag with identifier 42 this gives "image: tag selected 42".
    activeImageView->setAccessibilityIdentifier(QStringLiteral("image: tag ") + selected + u' ' + identifier);
    notificationImageView->setAccessibilityIdentifier(QStringLiteral("image: notification ") + alert + u' ' + identifier);
    titleLabel->setAccessibilityIdentifier(QStringLiteral("label: ") + title + u' ' + identifier);
    m_editButtonAccID = QStringLiteral("button: edit tag ") + identifier;
    m_notificationButtonAccID = QStringLiteral("button: set notification ") + alert + u' ' + identifier;
    // Applies the last hidden state to the new strings: an open row's buttons get them at once,
    // while a closed row keeps them stored until it is shown.
    hideSlideableViewAccIDs(m_slideableAccIDsHidden);
}

void TagTableViewCell::hideSlideableViewAccIDs(bool hide)
{
    // A closed row's buttons are out of sight: a walk over the visible views must not find them.
    m_slideableAccIDsHidden = hide;
    // An empty identifier withdraws the button from lookup; the stored string stays for the next
    // time it is revealed.
    editButton->setAccessibilityIdentifier(hide ? QString() : m_editButtonAccID);
    notificationButton->setAccessibilityIdentifier(hide ? QString() : m_notificationButtonAccID);
}

void TagTableViewCell::setSlideableBackgroundViewColor(const QColor& color)
{
    slideableBackgroundView->setBackgroundColor(color);
}

void TagTableViewCell::setupSlidableView()
{
    editButton->setTintColor(Qt::white);
    editButton->setBackgroundColor(UIColor::tradewindLight());
    editButton->setImage(UIImage::named(QStringLiteral("edit")).value_or(QImage()));
    notificationButton->setBackgroundColor(UIColor::gray247());
    notificationButton->setImage(notificationImage(false).value_or(QImage()));
    // A reused row is set up again for every tag: the buttons are connected once.
    if (m_buttonsConnected)
        return;
    // The flag outlives reuse, as do the connections. Without it, each further setup would add
    // another handler and one press would run the closure several times.
    m_buttonsConnected = true;
    QPointer<TagTableViewCell> self(this);
    editButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        // The closure is read at the time of the press, so each tag can assign its own without
        // connecting the button again.
        if (self && self->editButtonClosure)
            self->editButtonClosure(self);
    });
    notificationButton->addTarget(platform::ControlEvent::touchUpInside, [self](platform::Control*) {
        if (self && self->notificationButtonClosure)
            self->notificationButtonClosure(self);
    });
}

void TagTableViewCell::setUpGestureRecognition()
{
    // Clears what an earlier setup added, so repeated calls leave a single pan. It removes every
    // recognizer on the row, so others have to be added after this call.
    for (platform::GestureRecognizer* recognizer : gestureRecognizers())
        removeGestureRecognizer(recognizer);
    auto* pan = new platform::PanGestureRecognizer;
    pan->addTarget([this, pan](platform::GestureRecognizer&) { panGestureDetected(pan); });
    pan->setMaximumNumberOfTouches(1);
    // The row's pan and the list's scrolling are recognised together.
    pan->setRecognizesSimultaneously(true);
    addGestureRecognizer(pan);
}

// The conditions are tested on each event and not just when the pan begins, so a drag stops moving
// the row as soon as one of them fails.
void TagTableViewCell::panGestureDetected(platform::PanGestureRecognizer* recognizer)
{
    // Only a screen that coordinates its rows lets one slide, and never while its list scrolls.
    if (!delegate || delegate->tableViewIsScrolling() || !slidingEnabled)
        return;
    slideableViewDragged(recognizer, this);
}

double TagTableViewCell::minX() const
{
    return contentView()->bounds().width() - 2 * buttonWidth;
}

// The limit depends on where the row rests: pullDistance right of the buttons' left edge when
// open, otherwise pullDistance inside the front view's width. If buttonWidth were 80 and
// pullDistance 30, a row 320 wide would have its limit at 190 when open and at 290 when closed.
double TagTableViewCell::pointOfNoReturn() const
{
    if (m_state == State::open)
        return minX() + pullDistance;
    return (m_slideableView ? m_slideableView->frame().width() : 0) - pullDistance;
}

void TagTableViewCell::prepareForReuse()
{
    platform::TableViewCell::prepareForReuse();
    slidingEnabled = true;
    // A row that scrolled away open must not come back open for another tag, and an animation here
    // would be seen on the new tag's row.
    closeWithoutAnimation(m_slideableView->frame());
    // The closures are left as they are, so the next setup has to assign them again for its own
    // tag.
    setSlideableBackgroundViewColor(Qt::white);
}

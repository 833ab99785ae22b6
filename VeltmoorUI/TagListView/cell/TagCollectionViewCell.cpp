/*
 * Hosts one TagView and a pencil button inside a collection cell and passes the bubble's events on
 * to the cell's own delegate. Touches and typing arrive through the private TagViewDelegate
 * methods, which replace the bubble with the cell as sender, so the receiver can read the row from
 * the cell's tag. setTagSize switches between a bubble filling the cell and one beside the pencil.
 * A cell is reused for other rows, so prepareForReuse has to drop what belonged to the last one.
 */
#include "VeltmoorUI/TagListView/cell/TagCollectionViewCell.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

TagCollectionViewCell::TagCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
    platform::Button* edit = editButton();
    edit->setHidden(true);
    contentView()->addSubview(edit);
    edit->setHidden(true);
    // The bubble loads its nib while being built, so its label can be used on the next line. It
    // fills the cell until setTagSize lays it out otherwise.
    m_tagView = new TagView(bounds());
    m_tagView->label->setFont(UIFont::boldFont(11));
    m_tagView->delegate = this;
    contentView()->addSubview(m_tagView);
    anchors::pinEdges(m_tagView, contentView());
}

// The bubble is let go before the base class takes its views down, so a late event from it, such
// as the field ending its editing, does not reach a half-destroyed cell.
TagCollectionViewCell::~TagCollectionViewCell()
{
    if (m_tagView)
        m_tagView->delegate = nullptr;
}

platform::Button* TagCollectionViewCell::editButton()
{
    if (!m_editButton) {
        m_editButton = new platform::Button(platform::Button::Type::custom);
        m_editButton->setBackgroundColor(Qt::transparent);
        if (const auto pencil = UIImage::named(QStringLiteral("pencil")))
            m_editButton->setImage(*pencil, platform::ControlState::normal);
        m_editButton->setImageContentMode(platform::ContentMode::scaleAspectFit);
        // The pencil is drawn white; on the white rows it shows in the text grey.
        m_editButton->setImageRenderingMode(platform::ImageRenderingMode::alwaysTemplate);
        m_editButton->setTintColor(UIColor::gray96());
        m_editButton->addTarget(
            platform::ControlEvent::touchUpInside,
            [this](platform::Control* sender) { editButtonTouched(static_cast<platform::Button*>(sender)); }, this);
    }
    return m_editButton;
}

void TagCollectionViewCell::prepareForReuse()
{
    platform::CollectionViewCell::prepareForReuse();
    m_tagView->setBackgroundColor(QColor(255, 255, 255, 0));
    // Without this an ordinary tag that gets the search field's old cell would be stretched to the
    // end of its row.
    stretchesToX.reset();
}

// The base class applies the layout's frame first, then the width is replaced. With stretchesToX
// at 300 and a left edge of 180 the cell becomes 120 wide; a left edge beyond 300 gives 0.
void TagCollectionViewCell::applyLayoutAttributes(const platform::CollectionViewLayoutAttributes& attributes)
{
    platform::CollectionViewCell::applyLayoutAttributes(attributes);
    if (stretchesToX) {
        QRectF frame = this->frame();
        frame.setWidth(std::max(0.0, *stretchesToX - frame.left()));
        setFrame(frame);
    }
}

// Without a button image the bubble keeps the one it has, which in a reused cell may be the last
// tag's.
void TagCollectionViewCell::setTag(const QString& text, const QColor& textColor, const QColor& color, TagViewMode mode,
    const std::optional<QImage>& buttonImage)
{
    m_tagView->set(text, textColor);
    m_tagView->setBackgroundColor(color);
    m_tagView->set(mode);
    if (buttonImage)
        m_tagView->button->setImage(*buttonImage, platform::ControlState::normal);
}

void TagCollectionViewCell::setTagAccessibility(const QString& text)
{
    m_tagView->setAccessibility(text);
    // The number here is the cell's tag, while the bubble builds its identifiers from its own.
    editButton()->setAccessibilityIdentifier(
        QStringLiteral("Tag Edit Button ") + QString::number(tag()) + QStringLiteral(": ") + text);
    platform::Accessibility::setName(editButton(), QStringLiteral("Edit ") + text);
}

void TagCollectionViewCell::setTagSize(const QSizeF& size, bool isRoundCorner, bool showEditButton)
{
    m_tagView->setCornerRadius(isRoundCorner ? size.height() / 2 : 0);
    m_tagView->setClipsToBounds(isRoundCorner);
    platform::Button* edit = editButton();
    edit->setHidden(!showEditButton);
    // This runs each time a cell is filled, so the old constraints must go first or the two
    // layouts would pile up and conflict.
    anchors::removeConstraints(m_tagView);
    if (showEditButton) {
        anchors::removeConstraints(edit);
        anchors::setSize(edit, QSizeF(44, 44));
        anchors::pinEdge(edit, Attribute::centerY, contentView());
        anchors::pinEdge(edit, Attribute::right, contentView(), -14);
        anchors::pinEdge(m_tagView, Attribute::centerY, contentView());
        anchors::pinEdge(m_tagView, Attribute::left, contentView(), 20);
        // The bubble gives way to the edit button when it is wider than the room left of it.
        anchors::pin(
            m_tagView, Attribute::right, platform::AnchorConstraint::Relation::lessOrEqual, edit, Attribute::left);
        // The width has a lower priority than the limit above, so the limit wins. In a cell 320
        // wide the pencil starts at 320 - 14 - 44 = 262 and the bubble at 20, so a bubble asked to
        // be 300 wide gets 242.
        anchors::setSize(m_tagView, Attribute::width, size.width(), platform::AnchorConstraint::Relation::equal, 750);
        anchors::setSize(m_tagView, Attribute::height, size.height());
    } else {
        anchors::pinEdges(m_tagView, contentView());
    }
    contentView()->setNeedsLayout();
}

void TagCollectionViewCell::editButtonTouched(platform::Button* sender)
{
    if (delegate)
        delegate->tagCollectionViewCellEditButtonTouched(this, sender);
}

void TagCollectionViewCell::tagViewCloseButtonTouched(TagView*, platform::Button* button)
{
    if (delegate)
        delegate->tagCollectionViewCellCloseButtonTouched(this, button);
}

void TagCollectionViewCell::tagViewAddButtonTouched(TagView*, platform::Button* button)
{
    if (delegate)
        delegate->tagCollectionViewCellAddButtonTouched(this, button);
}

// A cell without a delegate lets the field be edited; the other events are dropped in that case.
bool TagCollectionViewCell::textFieldShouldBeginEditing(TagView*)
{
    return delegate ? delegate->textFieldShouldBeginEditing(this) : true;
}

void TagCollectionViewCell::tagViewSearch(TagView*, const QString& text)
{
    if (delegate)
        delegate->tagCollectionViewCellSearch(this, text);
}

void TagCollectionViewCell::tagViewReturned(TagView*)
{
    if (delegate)
        delegate->tagCollectionViewCellReturned(this);
}

void TagCollectionViewCell::tagViewEntered(TagView*, const std::optional<QString>& text)
{
    if (delegate)
        delegate->tagCollectionViewCellEntered(this, text);
}

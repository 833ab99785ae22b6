/*
 * Builds one reusable row that shows either an existing tag or an offer to create one. The
 * constructor makes the subviews for both forms once, and the two setUpAppearance overloads then
 * switch form by hiding and showing them. Each overload settles the visibility of the same seven
 * subviews, so nothing from the row's former use stays on screen. Both end by asking for layout,
 * and layoutSubviews places the parts from the content view's current size.
 */
#include "Veltmoor/Tags/EditTagsSearchTableViewCell.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

const QString accessibilityPrefix = QStringLiteral("TagSearchTableViewCellForTag");

} // namespace

EditTagsSearchTableViewCell::EditTagsSearchTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    platform::View* content = contentView();
    content->setBackgroundColor(Qt::white);
    plus = new platform::ImageView(content);
    plus->setContentMode(platform::ContentMode::center);
    if (const auto image = UIImage::named(QStringLiteral("plus")))
        plus->setImage(*image);
    addTagLabel = new platform::Label(content);
    addTagLabel->setFont(UIFont::semiBoldFont(13));
    addTagLabel->setTextColor(UIColor::tradewindLight());
    checkboxBorder = new platform::View(content);
    checkboxBorder->setBorderWidth(1);
    checkboxBorder->setBorderColor(UIColor::gray96());
    // The fill and the checkmark are children of the border view, so their frames are measured
    // from its corner and they move with it.
    checkboxFill = new platform::View(checkboxBorder);
    checkboxFill->setBackgroundColor(Qt::white);
    checkmark = new platform::Button(platform::Button::Type::custom, checkboxBorder);
    checkmark->setTitle(QStringLiteral("\u2713"));
    checkmark->setTitleColor(UIColor::tradewindLight());
    // The checkmark only displays the selected state and takes no taps of its own.
    checkmark->setUserInteractionEnabled(false);
    tagNameLabel = new platform::Label(content);
    tagNameLabel->setFont(UIFont::semiBoldFont(13));
    tagNameLabel->setTextColor(UIColor::gray96());
    numberOfEntitiesTaggedLabel = new platform::Label(content);
    numberOfEntitiesTaggedLabel->setFont(UIFont::semiBoldFont(11));
    numberOfEntitiesTaggedLabel->setTextColor(UIColor::standardGray());
}

void EditTagsSearchTableViewCell::setUpAppearance(const QString& text, bool)
{
    addTagLabel->setHidden(false);
    // The typed text is kept unquoted next to the label's wording: for pool the label reads CREATE
    // TAG CALLED "pool" while newTagName holds pool. The tag overload leaves newTagName as it was.
    newTagName = text;
    addTagLabel->setText(text.isEmpty() ? QStringLiteral("CREATE NEW TAG")
                                        : QStringLiteral("CREATE TAG CALLED \"") + text + u'"');
    contentView()->setAccessibilityIdentifier(accessibilityPrefix + text);
    plus->setHidden(false);
    for (platform::View* part : { static_cast<platform::View*>(tagNameLabel.data()), static_cast<platform::View*>(checkmark.data()),
             static_cast<platform::View*>(numberOfEntitiesTaggedLabel.data()), checkboxBorder.data(), checkboxFill.data() })
        part->setHidden(true);
    setNeedsLayout();
}

void EditTagsSearchTableViewCell::setUpAppearance(const Tag& tag, bool isSelected)
{
    plus->setHidden(true);
    addTagLabel->setHidden(true);
    tagNameLabel->setHidden(false);
    tagNameLabel->setText(tag.name);
    // A count below 1 hides the label instead of showing "(0)"; a count of 3 shows "(3)".
    if (tag.taggingsCount >= 1) {
        numberOfEntitiesTaggedLabel->setText(u'(' + QString::number(tag.taggingsCount) + u')');
        numberOfEntitiesTaggedLabel->setHidden(false);
    } else {
        numberOfEntitiesTaggedLabel->setHidden(true);
    }
    checkmark->setHidden(!isSelected);
    checkboxBorder->setHidden(false);
    checkboxFill->setHidden(false);
    contentView()->setAccessibilityIdentifier(accessibilityPrefix + tag.name);
    setNeedsLayout();
}

void EditTagsSearchTableViewCell::flashColor()
{
    // The closures hold the row until both animations ran.
    QPointer<platform::View> content = contentView();
    // The fade back starts from the first animation's completion, whatever its bool says, so the
    // two never overlap. QPointer does not own the view: it turns null once the view is destroyed,
    // and each step checks it before painting.
    platform::animate(
        flashInDuration,
        [content] {
            if (content)
                content->setBackgroundColor(Qt::lightGray);
        },
        [content](bool) {
            platform::animate(flashOutDuration, [content] {
                if (content)
                    content->setBackgroundColor(Qt::white);
            });
        });
}

void EditTagsSearchTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF b = contentView()->bounds();
    const double box = 18;
    plus->setFrame(QRectF(15, 0, 24, b.height()));
    addTagLabel->setFrame(QRectF(50, 0, std::max(0.0, b.width() - 65), b.height()));
    checkboxBorder->setFrame(QRectF(18, b.height() / 2 - box / 2, box, box));
    // Inset by 1 on each side, 16 by 16 inside the 18 box, which leaves the border's line of width
    // 1 visible.
    checkboxFill->setFrame(QRectF(1, 1, box - 2, box - 2));
    checkmark->setFrame(QRectF(0, 0, box, box));
    tagNameLabel->sizeToFit();
    // The name takes its natural width, measured by sizeToFit just before, but leaves 80 for the
    // count. At a content width of 320, a 240 wide name is cut to 190, and the count starts at 246
    // and ends at 316. The inner max keeps the width from going negative in rows narrower than
    // 130.
    const double nameWidth = std::min(tagNameLabel->frame().width(), std::max(0.0, b.width() - 50 - 80));
    tagNameLabel->setFrame(QRectF(50, 0, nameWidth, b.height()));
    numberOfEntitiesTaggedLabel->setFrame(QRectF(50 + nameWidth + 6, 0, 70, b.height()));
}

/*
 * Turns a Tag into a filled table row and builds the section headers for such rows. Nothing is
 * kept between calls: a row is dequeued from the table and its text, font and colours are written
 * again, since a reused cell still holds what the previous tag left. The count is made and
 * measured first, then the name is cut to the space that remains.
 */
#include "Veltmoor/Tags/TableViewCell.h"

#include "Veltmoor/Constants/ConstantsCellIdentifiers.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Tags/TagTableViewCell.h"
#include "VeltmoorUI/Extension/UILabelExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "VeltmoorUtils/Pluralize.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QDebug>
#include <QFontMetricsF>

#include <climits>

std::optional<QString> TableViewCell::countText(qint64 count)
{
    if (count <= 0)
        return std::nullopt;
    // The plural form takes an int, so a larger count is capped for it instead of wrapping; the
    // printed number stays exact. A count of 3000000000 picks its form from 2147483647.
    const int form = int(std::min<qint64>(count, INT_MAX));
    return QStringLiteral("   ") + QString::number(count) + u' ' + StringExtension::pluralize(QStringLiteral("item"), form);
}

platform::TableViewCell* TableViewCell::tag(const Tag& tag, platform::TableView* tableView, const platform::IndexPath&)
{
    auto* cell = tableView ? dynamic_cast<TagTableViewCell*>(tableView->dequeueReusableCell(TagTableViewCell::identifier))
                           : nullptr;
    if (!cell)
        return new platform::TableViewCell;
    cell->contentView()->setBackgroundColor(Qt::white);
    cell->setupSlidableView();
    cell->setUpGestureRecognition();
    if (const std::optional<QImage> mark = UIImage::named(tag.isSelected ? QStringLiteral("active") : QStringLiteral("inactive")))
        cell->activeImageView->setImage(*mark);

    // The font has to be set before the name is cut below, which measures with the label's own
    // font.
    cell->titleLabel->setFont(UIFont::semiBoldFont(13));
    cell->titleLabel->setTextColor(UIColor::gray96());
    if (const std::optional<QString> count = countText(tag.taggingsCount)) {
        const QFont countFont = UIFont::semiBoldGloberFont(10);
        // A name too long for the row gives way, never the count behind it: the label's own cut took
        // the end of the line, the count with it.
        const double room = TagTableViewCell::titleWidth(tableView->frame().width())
            - QFontMetricsF(countFont).horizontalAdvance(*count);
        // If the title may take 200 points and the count needs 40, the name is cut to 160. A count
        // wider than the row leaves a room of 0, not a negative one.
        const QString name = QFontMetricsF(cell->titleLabel->font()).elidedText(tag.originalName, Qt::ElideRight, std::max(0.0, room));
        cell->titleLabel->setText(name + *count);
        QColor grey = UIColor::gray96();
        grey.setAlphaF(0.8f);
        platform::TextAttributes attributes;
        attributes.foregroundColor = grey;
        attributes.font = countFont;
        // The count's font is the one measured above, so the room kept for it matches what is
        // drawn.
        UILabelExtension::updateText(cell->titleLabel, *count, attributes);
    } else {
        cell->titleLabel->setText(tag.originalName);
    }

    // The button offers the opposite of the tag's state.
    if (const std::optional<QImage> bell = TagTableViewCell::notificationImage(!tag.isAlerted))
        cell->notificationButton->setImage(*bell);
    cell->notificationImageView->setHidden(!tag.isAlerted);
    return cell;
}

double TableViewCell::tagCellHeight(platform::TableView*, const platform::IndexPath&)
{
    return Constants::CellHeights::TagsTableViewCell;
}

platform::View* TableViewCell::tagHeaderView(platform::TableView* tableView, int, const QString& title)
{
    const double width = tableView ? tableView->frame().width() : 0;
    auto* header = new platform::View;
    header->setFrame(QRectF(0, 0, width, headerViewHeight));
    header->setBackgroundColor(Qt::white);
    auto* label = new platform::Label(header);
    // Without a table the width is 0, and the title's width then stops at 0 instead of becoming
    // -15.
    label->setFrame(QRectF(headerTitleInset, 0, std::max(0.0, width - headerTitleInset), headerViewHeight));
    label->setText(title);
    label->setFont(UIFont::semiBoldGloberFont(12));
    QColor grey = UIColor::gray96();
    grey.setAlphaF(0.8f);
    label->setTextColor(grey);
    return header;
}

double TableViewCell::tagHeaderViewHeight(platform::TableView*, int)
{
    return headerHeight;
}

void TableViewCell::bounceTagCell(platform::TableView* tableView)
{
    if (!tableView)
        return;
    // The first row may be missing, or be the plain row tag() falls back to; the hint is then left
    // out.
    auto* cell = dynamic_cast<TagTableViewCell*>(tableView->cellForRow(platform::IndexPath(0, 0)));
    if (!cell || !cell->slideableView())
        return;
    const QRectF from = cell->slideableView()->frame();
    const QRectF to = from.translated(-swipeHintDistance, 0);
    TableViewCellExtension::bounceFromFrame(from, to, cell->slideableView());
}

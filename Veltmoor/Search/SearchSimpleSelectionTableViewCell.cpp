/*
 * Lays out an image with a title and subtitle to its right, by constraints set once in the
 * constructor. The text hangs on the image's right edge and the subtitle on the title's sides, so
 * changing either stored constraint moves both lines together.
 */
#include "Veltmoor/Search/SearchSimpleSelectionTableViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {

using Constraint = platform::AnchorConstraint;
using Attribute = Constraint::Attribute;
using Relation = Constraint::Relation;

// Places first at second plus constant, with the multiplier fixed at 1; a negative constant on a
// right edge therefore insets it.
Constraint* equal(QWidget* first, Attribute attribute, QWidget* second, Attribute secondAttribute, qreal constant = 0)
{
    return Constraint::make(first, attribute, Relation::equal, second, secondAttribute, 1, constant);
}

} // namespace

SearchSimpleSelectionTableViewCell::SearchSimpleSelectionTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    platform::View* content = contentView();
    cellImageView = new platform::ImageView(content);
    cellTitleLabel = new platform::Label(content);
    cellTitleLabel->setFont(Constants::Fonts::cellTitleFont());
    cellSubtitleLabel = new platform::Label(content);
    cellSubtitleLabel->setFont(Constants::Fonts::cellSubtitleFont());
    cellSubtitleLabel->setTextColor(Constants::Colors::gray96());

    equal(cellImageView, Attribute::left, content, Attribute::left, 20);
    equal(cellImageView, Attribute::centerY, content, Attribute::centerY);
    // Built without the helper because a fixed width has no second view to refer to.
    cellImageViewWidthConstraint = Constraint::make(cellImageView, Attribute::width, Relation::equal, nullptr,
        Attribute::notAnAttribute, 1, cellImageViewWidthConstraintDefaultValue);
    // Height follows width, so narrowing the one stored constraint keeps the image square.
    equal(cellImageView, Attribute::height, cellImageView, Attribute::width);
    // By default the title starts at 20 + 26 + 14 = 60; with an image width of 0 it would start at
    // 34.
    cellTitleLabelLeadingConstraint = equal(
        cellTitleLabel, Attribute::left, cellImageView, Attribute::right, cellTitleLabelLeadingConstraintDefaultValue);
    equal(cellTitleLabel, Attribute::right, content, Attribute::right, -20);
    // The title ends on the row's middle line and the subtitle begins 2 below it, so the pair
    // stays centred around that line whatever the row's height.
    equal(cellTitleLabel, Attribute::bottom, content, Attribute::centerY);
    equal(cellSubtitleLabel, Attribute::left, cellTitleLabel, Attribute::left);
    equal(cellSubtitleLabel, Attribute::right, cellTitleLabel, Attribute::right);
    equal(cellSubtitleLabel, Attribute::top, content, Attribute::centerY, 2);
}

/*
 * Shows a centred message across the whole row when a tag search finds nothing, and hides it again
 * when the row is set up for a tag. The label starts hidden, so one of the two setUpAppearance
 * overloads decides what a reused row shows.
 */
#include "Veltmoor/Tags/TagSearchTableViewCell.h"

#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/Label.h"

TagSearchTableViewCell::TagSearchTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    noResultsLabel = new platform::Label(contentView());
    noResultsLabel->setFont(UIFont::boldFont(12));
    noResultsLabel->setTextColor(UIColor::gray96());
    noResultsLabel->setTextAlignment(platform::TextAlignment::Center);
    noResultsLabel->setHidden(true);
}

void TagSearchTableViewCell::setUpAppearance()
{
    noResultsLabel->setText(QStringLiteral("NO RESULTS"));
    noResultsLabel->setHidden(false);
}

// Neither argument is read: this overload only undoes the message a reused row may still carry.
void TagSearchTableViewCell::setUpAppearance(const Tag&, bool)
{
    noResultsLabel->setHidden(true);
}

void TagSearchTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    noResultsLabel->setFrame(contentView()->bounds());
}

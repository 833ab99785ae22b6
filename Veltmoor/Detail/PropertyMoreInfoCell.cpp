/*
 * Builds a table cell's heading and its ruled lines of pairs from anchor constraints, and works
 * out the matching row height from the number of pairs alone. The host sets the heading and the
 * pairs and then calls setupAppearance, which clears all but the heading and hangs each line from
 * the one before. The spacing constant is shared by the layout and the height, so the two must be
 * changed together.
 */
#include "Veltmoor/Detail/PropertyMoreInfoCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Label.h"

namespace {

// Lines are this far apart; each rule sits halfway between two lines.
constexpr double kStep = 45;
const QColor kRuleGray = QColor::fromRgbF(0.7529411764705882, 0.7529411764705882, 0.7529411764705882);
constexpr double kLabelHeight = 20;

using Attribute = platform::AnchorConstraint::Attribute;
namespace Layout = platform::AnchorLayout;

// Fixes the width and the thickness only; the caller must still place the rule vertically.
platform::View* rule(platform::View* content)
{
    auto* line = new platform::View(content);
    line->setBackgroundColor(kRuleGray);
    Layout::pinEdge(line, Attribute::left, nullptr, 0);
    Layout::pinEdge(line, Attribute::right, nullptr, 0);
    Layout::setSize(line, Attribute::height, 1);
    return line;
}

platform::Label* lineLabel(platform::View* content, const QString& text, double size)
{
    auto* label = new platform::Label(text.toUpper(), content);
    label->setFont(Constants::Fonts::regularFont(size));
    Layout::setSize(label, Attribute::height, kLabelHeight);
    return label;
}

} // namespace

PropertyMoreInfoCell::PropertyMoreInfoCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
    setSelectionStyle(platform::TableViewCell::SelectionStyle::none);
    titleLabel = new platform::Label(contentView());
    titleLabel->setFont(Constants::Fonts::semiBoldFont(12));
}

void PropertyMoreInfoCell::setupAppearance()
{
    platform::View* content = contentView();
    for (QWidget* child : content->subviews()) {
        if (child == titleLabel)
            continue;
        // Constraints are taken off before the view is deleted, so none is left naming a dead
        // view. The heading survives because it is created only in the constructor.
        Layout::removeConstraints(child);
        delete child;
    }
    Layout::removeConstraints(titleLabel);

    platform::View* top = rule(content);
    Layout::pinEdge(top, Attribute::top, nullptr, 0);

    Layout::pinEdge(titleLabel, Attribute::top, nullptr, 20);
    Layout::pin(titleLabel, Attribute::centerX, nullptr, Attribute::centerX);
    Layout::setSize(titleLabel, Attribute::height, 24);

    // Each pair is placed from the centre of the line above, starting at the heading: the rule
    // 22.5 points down, the texts 45.
    QWidget* previous = titleLabel;
    for (const Item& item : moreInfoItems.value_or(QList<Item>())) {
        platform::View* line = rule(content);
        Layout::pin(line, Attribute::centerY, previous, Attribute::centerY, kStep / 2);
        platform::Label* title = lineLabel(content, item.itemTitle, 9);
        Layout::pinEdge(title, Attribute::left, nullptr, 18);
        Layout::pin(title, Attribute::centerY, previous, Attribute::centerY, kStep);
        platform::Label* value = lineLabel(content, item.itemValue, 14);
        Layout::pinEdge(value, Attribute::right, nullptr, -18);
        Layout::pin(value, Attribute::centerY, previous, Attribute::centerY, kStep);
        previous = title;
    }
    // At 999, just below required, the bottom gap can give way when the row has another height.
    // Without pairs it hangs from the heading.
    Layout::pinEdge(previous, Attribute::bottom, nullptr, -10, 999);
    content->setNeedsLayout();
}

double PropertyMoreInfoCell::cellHeightForInfoItem(const QList<Item>& items)
{
    if (items.isEmpty())
        return 0.00001;
    // Three pairs give 89 + 2 * 45 + 10 = 189. An empty list would come to 54 here, hence the
    // early return.
    return 89 + double(items.size() - 1) * kStep + 10;
}

/*
 * Builds a row of toggle buttons and keeps their looks in step with selectedIndeces. A touch runs
 * the virtual selectButton; selectAlone offers overrides a ready rule, built on deselectAllButtons
 * and saveSelection, which change the tag list and repaint together. The tag is a button's
 * identity in that list, so two buttons with one tag would count as a single choice.
 */
#include "Veltmoor/Search/SearchSelectorTableViewCell.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "platform/ui/Button.h"

namespace MultiSelect = Constants::Colors::SearchTableViewController::MultiSelectButton;

namespace {

const QString selectedSuffix = QStringLiteral("-selected");

} // namespace

SearchSelectorTableViewCell::SearchSelectorTableViewCell(
    const Choices& choices, const QString& reuseIdentifier, QWidget* parent)
    : BaseSearchTableViewCell(reuseIdentifier, parent)
{
    backgroundFill = new platform::View(contentView());
    backgroundFill->setFrame(QRectF(0, 0, 335, 32));
    for (const auto& [title, tag] : choices) {
        auto* button = new platform::Button(title, platform::Button::Type::custom, backgroundFill);
        button->setTag(tag);
        button->setTitleFont(Constants::Fonts::semiBold12Font());
        button->setAccessibilityIdentifier(title);
        // The row's own action; each kind of row gives its rule for "any".
        button->addTarget(platform::ControlEvent::touchUpInside, [this, button](platform::Control*) { selectButton(button); }, this);
        buttons.append(button);
    }
    // Comes last because it colours backgroundFill, which must exist by then. The qualified name
    // makes plain that a subclass override does not run during construction.
    SearchSelectorTableViewCell::awakeFromNib();
}

void SearchSelectorTableViewCell::awakeFromNib()
{
    BaseSearchTableViewCell::awakeFromNib();
    if (backgroundFill)
        backgroundFill->setBackgroundColor(Qt::white);
    viewSource = this;
}

void SearchSelectorTableViewCell::prepareForReuse()
{
    BaseSearchTableViewCell::prepareForReuse();
    // Without this a reused row would carry over the previous selection; the owner has to select
    // again afterwards.
    deselectAllButtons();
}

void SearchSelectorTableViewCell::layoutSubviews()
{
    BaseSearchTableViewCell::layoutSubviews();
    if (!backgroundFill || buttons.isEmpty())
        return;
    // Fully rounded buttons spread evenly over the row, as wide as their share of it.
    const QRectF bounds = backgroundFill->bounds();
    // With 5 buttons in 335 points a slot is 67 and a button 61 wide, starting at 3, 70, 137 and
    // so on, which leaves 6 between neighbours. The empty check above also prevents a division by
    // zero.
    const double slot = bounds.width() / buttons.size();
    const double height = std::max(0.0, std::min(bounds.height(), itemHeight));
    const double width = std::max(0.0, slot - 6);
    for (int i = 0; i < buttons.size(); ++i) {
        if (platform::Button* button = buttons.at(i)) {
            button->setFrame(QRectF(i * slot + 3, (bounds.height() - height) / 2, width, height));
            // Follows setFrame, since the radius is taken from the button's new height.
            button->setCornerRadius(UIViewExtension::halfHeight(button));
        }
    }
}

void SearchSelectorTableViewCell::deselectAllButtons()
{
    selectedIndeces.clear();
    for (platform::Button* button : std::as_const(buttons)) {
        if (!button)
            continue;
        pDeselectButton(button);
        button->setHidden(false);
    }
}

void SearchSelectorTableViewCell::saveSelection(platform::Button* button)
{
    if (!button)
        return;
    const int tag = button->tag();
    // One removal is enough, as this method appends a tag only when it is absent.
    if (selectedIndeces.contains(tag)) {
        selectedIndeces.removeOne(tag);
        pDeselectButton(button);
    } else {
        selectedIndeces.append(tag);
        pSelectButton(button);
    }
}

void SearchSelectorTableViewCell::pSelectButton(platform::Button* button)
{
    if (!button)
        return;
    button->setTitleColor(MultiSelect::selectedTextColor(), platform::ControlState::normal);
    button->setBackgroundColor(MultiSelect::selectedBackgroundColor());
    button->setCornerRadius(UIViewExtension::halfHeight(button));
    button->setClipsToBounds(true);
    const QString identifier = button->accessibilityIdentifier();
    if (!identifier.isEmpty())
        button->setAccessibilityIdentifier(identifier + selectedSuffix);
}

void SearchSelectorTableViewCell::pDeselectButton(platform::Button* button)
{
    if (!button)
        return;
    button->setTitleColor(MultiSelect::deselectedTextColor(), platform::ControlState::normal);
    button->setBackgroundColor(MultiSelect::deselectedBackgroundColor());
    button->setCornerRadius(UIViewExtension::halfHeight(button));
    button->setClipsToBounds(true);
    QString identifier = button->accessibilityIdentifier();
    // Removing the suffix where there is none changes nothing, so deselectAllButtons can run over
    // buttons that are already off.
    if (!identifier.isEmpty())
        button->setAccessibilityIdentifier(identifier.remove(selectedSuffix));
}

// The touch handler set up in the constructor calls this virtually at tap time, so a subclass's
// override takes effect without wiring the buttons again.
void SearchSelectorTableViewCell::selectButton(platform::Button*) { }

void SearchSelectorTableViewCell::selectAlone(platform::Button* button, int anyTag)
{
    if (!button)
        return;
    // With an any tag of 6, tapping 6 on [1, 2] gives [6], and tapping 3 then gives [3]. Tapping 6
    // on [6] clears the row first, so the toggle turns it on again. Tapping 3 on [3] leaves the
    // row empty; any does not come back by itself.
    const bool anyWasSelected = selectedIndeces.contains(anyTag);
    if (button->tag() == anyTag || anyWasSelected)
        deselectAllButtons();
    saveSelection(button);
}

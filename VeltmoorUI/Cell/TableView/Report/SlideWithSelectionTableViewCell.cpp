/*
 * Wraps the shared slider and grid parts in a table row with a title and a required strip.
 * awakeFromNib loads the nib to fill the outlets, then setupSubview wires the slider and grid and
 * installs the strip. Afterwards the owner fills in the titles and calls reloadData when the
 * sub-options change.
 */
#include "VeltmoorUI/Cell/TableView/Report/SlideWithSelectionTableViewCell.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

void SlideWithSelectionTableViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("SlideWithSelectionTableViewCell"), [](QObject* owner) -> QWidget* {
            auto* cell = qobject_cast<SlideWithSelectionTableViewCell*>(owner);
            // Without a cell there is nowhere to store the title, so makeNib is given null and
            // leaves the label out.
            return makeNib(cell, cell ? &cell->cellTitleLabel : nullptr);
        });
}

SlideWithSelectionTableViewCell::SlideWithSelectionTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
}

void SlideWithSelectionTableViewCell::awakeFromNib()
{
    VeltmoorUI::registerViews();
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("SlideWithSelectionTableViewCell"));
    setupSubview();
}

void SlideWithSelectionTableViewCell::setupSubview()
{
    slideSelectionView->delegate = sliderDelegate();
    setupSlideSelectionView();
    setupListingSelectionView();
    m_required.install(contentView());
}

void SlideWithSelectionTableViewCell::reloadData()
{
    listingSelectionView->reloadData();
}

void SlideWithSelectionTableViewCell::showRequiredView(bool show)
{
    m_required.show(show);
}

void SlideWithSelectionTableViewCell::setCellTitle(const QString& title, const QStringList& slide, int selected)
{
    cellTitleLabel->setText(title);
    // The titles come first because the index is checked against the buttons they build: going
    // from two options to four, index 3 would be dropped if set before.
    setSlideSelectionTitles(slide);
    setSlideSelectionIndex(selected);
}

// The yes/no, choice and choice-with-sub-selection rows of the report form.
#include "Veltmoor/Report/BaseReportViewController.h"

#include "VeltmoorUI/Cell/TableView/Report/MultiSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SegmentedControlTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/SlideWithSelectionTableViewCell.h"
#include "VeltmoorUI/Cell/TableView/Report/TextFieldTableViewCell.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"

#include <memory>

void BaseReportViewController::setupCell(BaseReportTableViewCell* cell, const QString& title, bool showSeparatorLine)
{
    cell->setTitle(title);
    UIViewExtension::showSeparatorLine(cell, showSeparatorLine);
}

void BaseReportViewController::setupCell(TextFieldTableViewCell* cell, const QString& title, bool showSeparatorLine,
    const std::optional<QString>& text, const std::optional<QString>& placeholder)
{
    setupCell(static_cast<BaseReportTableViewCell*>(cell), title, showSeparatorLine);
    cell->textField()->setPlaceholder(placeholder.value_or(QString()));
    cell->textField()->setText(text.value_or(QString()));
}

SegmentedControlTableViewCell* BaseReportViewController::setupSegmentedControlCell(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dequeueRow<SegmentedControlTableViewCell>(table, path);
    const std::optional<Element> element = elementAt(path);
    if (!cell || !element)
        return cell;
    const QString title = element->title.value_or(QString());
    cell->showRequiredView(element->isRequired);
    cell->setUpAppearance(title, element->boolState);
    setupCell(cell, title, true);
    // Every action on this cell builds on the one before, until the row is set up again.
    auto working = std::make_shared<Element>(*element);
    QPointer<BaseReportViewController> self(this);
    cell->selectClosure = [self, working, path](BoolState state) {
        if (!self)
            return;
        working->boolState = state;
        self->updateElement(*working);
        self->reloadRow(path);
    };
    return cell;
}

MultiSelectionTableViewCell* BaseReportViewController::setupMultiSelectionCell(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dequeueRow<MultiSelectionTableViewCell>(table, path);
    const std::optional<Element> element = elementAt(path);
    if (!cell || !element)
        return cell;
    cell->setTitle(element->title.value_or(QString()));
    cell->showRequiredView(element->isRequired);
    cell->textField()->setPlaceholder(element->placeholder.value_or(QString()));
    UIViewExtension::showSeparatorLine(cell, true);
    cell->showSelection(element->selectedLabel(), element->isExpanded);
    cell->selections = element->selectionLabels();
    cell->setSelectType(element->selectType());
    cell->reloadData();
    // A closed radio row is one bar high: the grid below stays out of sight.
    cell->setClipsToBounds(true);
    cell->contentView()->setClipsToBounds(true);

    auto working = std::make_shared<Element>(*element);
    QPointer<BaseReportViewController> self(this);
    cell->shouldBeginEditingClosure = [self, working, path] {
        if (self) {
            working->isExpanded = !working->isExpanded;
            self->updateElement(*working);
            self->reloadRow(path);
        }
        // The header is a switch, never a place to type.
        return false;
    };
    cell->selectClosure = [self, working, path](int index) {
        if (!self)
            return;
        working->setSelectedIndex(index);
        working->isExpanded = !working->isExpanded;
        self->updateElement(*working);
        // A multiple choice shows its own tick; a single one closes on the new label.
        if (working->selectType() == SelectType::single)
            self->reloadRow(path);
    };
    cell->isSelectClosure = [working](int index) {
        const QList<bool> chosen = working->selectionBool();
        return index >= 0 && index < chosen.size() && chosen[index];
    };
    return cell;
}

QString BaseReportViewController::layoutCountLabelText(const Element& element) const
{
    return QStringLiteral("(%1/%2)").arg(element.subSelectionCount()).arg(element.max);
}

int BaseReportViewController::shownMainOption(const Element& element)
{
    return element.selectedIndex().value_or(0);
}

SlideWithSelectionTableViewCell* BaseReportViewController::setupSlideWithSelectionTableViewCell(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dequeueRow<SlideWithSelectionTableViewCell>(table, path);
    const std::optional<Element> element = elementAt(path);
    if (!cell || !element)
        return cell;
    auto working = std::make_shared<Element>(*element);
    QPointer<BaseReportViewController> self(this);
    QPointer<SlideWithSelectionTableViewCell> row(cell);
    cell->fieldClosure = [working] { return working->subSelectionTitles(shownMainOption(*working)); };
    cell->isSelectClosure = [working](int index) {
        // The grid shows the chosen main option's sub-options.
        const QList<bool> chosen = working->subSelectionBool();
        return index >= 0 && index < chosen.size() && chosen[index];
    };
    cell->slideSelectionClosure = [self, working, path](int index) {
        if (!self)
            return;
        working->setSelectedIndex(index);
        self->updateElement(*working);
        if (path.row < self->tableView()->numberOfRows(0))
            self->tableView()->reloadRows({ path }, platform::TableView::RowAnimation::automatic);
    };
    cell->shouldSelectClosure = [self, working, row](int index, bool selected) {
        // A sub-option ticked while no main option is chosen chooses the one the slider stands on.
        if (!working->selectedIndex())
            working->setSelectedIndex(shownMainOption(*working));
        // The element keeps to its limit: a sub-option past it stays unticked in the grid too.
        const bool changed = working->setSubSelection(selected, index);
        if (self && changed)
            self->updateElement(*working);
        if (self && row)
            row->setSelectionCountLabel(self->layoutCountLabelText(*working));
        return changed;
    };
    cell->setCellTitle(element->title.value_or(QString()), element->selectionLabels(), shownMainOption(*element));
    cell->showRequiredView(element->isRequired);
    cell->setSelectionCountLabel(layoutCountLabelText(*element));
    cell->reloadData();
    return cell;
}

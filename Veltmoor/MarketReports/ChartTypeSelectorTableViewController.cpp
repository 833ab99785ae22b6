/*
 * Lists the chart templates of one kind and data set in a table and asks the delegate to create
 * the chart of the row that is tapped. setTableViewContentTo() fills `selections`, a map from
 * section key to templates, and row lookups go through sectionKey() because table sections are
 * numbered without gaps and the keys are not. setAlreadyCreatedChartModels() supplies the existing
 * charts, whose templates are shown in light grey and cannot be tapped. The title may be set
 * before the view loads; it is stored, and viewDidLoad() builds the label from it.
 */
#include "Veltmoor/MarketReports/ChartTypeSelectorTableViewController.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "Veltmoor/Extension/Geometry.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "Veltmoor/MarketReports/ChartSelections.h"
#include "Veltmoor/Network/DeviceReachability.h"
#include "Veltmoor/User/UserManager.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

namespace {

const QColor titleGrey = QColor::fromRgbF(0.4313, 0.4353, 0.4471, 1);
const QColor lightGrey(0xAA, 0xAA, 0xAA);
const QString historicals = QStringLiteral("historicals");

} // namespace

ChartSelectionTableViewCell::ChartSelectionTableViewCell(QWidget* parent)
    : platform::TableViewCell(ChartTypeSelectorTableViewController::ChartTypeSelectorTableViewCellReuseId, parent)
{
    setSelectionStyle(SelectionStyle::none);
    selectionContainerView = new platform::View(contentView());
    cellTitleLabel = new platform::Label(QString(), selectionContainerView);
    cellTitleLabel->setFont(Constants::Fonts::semiBoldFont(13));
    cellTitleLabel->setTextColor(titleGrey);
    loadingIndicator = new platform::ActivityIndicator(platform::ActivityIndicator::Style::medium, selectionContainerView);
    loadingIndicator->setHidesWhenStopped(true);
    loadingIndicator->setHidden(true);
}

// Selection doubles as the busy state: the spinner turns for as long as the row is selected. The
// base class runs first, so the colours set here win over any it applies.
void ChartSelectionTableViewCell::setSelected(bool selected, bool animated)
{
    platform::TableViewCell::setSelected(selected, animated);
    contentView()->setBackgroundColor(Qt::white);
    if (selected) {
        selectionContainerView->setBackgroundColor(Constants::Colors::alabasterColor());
        cellTitleLabel->setTextColor(Qt::black);
        loadingIndicator->startAnimating();
        loadingIndicator->setHidden(false);
        return;
    }
    loadingIndicator->setHidden(true);
    loadingIndicator->stopAnimating();
    selectionContainerView->setBackgroundColor(Qt::transparent);
    // The colour depends on whether the row can be tapped, so this method has to run again after
    // that changes, as cellForRow() makes it do.
    cellTitleLabel->setTextColor(isUserInteractionEnabled() ? titleGrey : lightGrey);
}

// In a cell 375 wide and 44 high the title runs from 16 to 327 and the spinner from 335 to 355, at
// a y of 12, so a long title never runs under the spinner.
void ChartSelectionTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    selectionContainerView->setFrame(bounds);
    cellTitleLabel->setFrame(QRectF(16, 0, bounds.width() - 64, bounds.height()));
    loadingIndicator->setFrame(QRectF(bounds.width() - 40, bounds.height() / 2 - 10, 20, 20));
}

ChartTypeSelectorTableViewController::ChartTypeSelectorTableViewController(QObject* parent)
    : platform::TableViewController(platform::TableView::Style::plain, parent)
{
}

void ChartTypeSelectorTableViewController::viewDidLoad()
{
    platform::TableViewController::viewDidLoad();
    platform::services::CrashReporter::shared().leaveBreadcrumb(
        QStringLiteral("Navigating to ChartTypeSelectorTableViewController"));
    platform::TableView* table = tableView();
    table->setAccessibilityIdentifier(QStringLiteral("chartCatalogue"));
    table->setBackgroundColor(Qt::white);
    // Must come before the reload at the end: cellForRow() dequeues by this identifier and needs a
    // cell of this class.
    table->registerCellClass<ChartSelectionTableViewCell>(ChartTypeSelectorTableViewCellReuseId);
    auto* header = new platform::View;
    // The width is only that of the moment; viewWillLayoutSubviews() sets it again for the header
    // and its label.
    header->setFrame(QRectF(0, 0, table->bounds().width(), 44));
    header->setBackgroundColor(Qt::white);
    headerTitleLabel = new platform::Label(headerTitleText.toUpper(), header);
    headerTitleLabel->setAccessibilityIdentifier(QStringLiteral("chartCatalogueTitle"));
    headerTitleLabel->setFont(Constants::Fonts::semiBoldFont(15));
    headerTitleLabel->setTextAlignment(platform::TextAlignment::Center);
    headerTitleLabel->setFrame(QRectF(0, 0, table->bounds().width(), 44));
    platform::Accessibility::setRole(headerTitleLabel, platform::Accessibility::Role::header);
    table->setTableHeaderView(header);
    // A title set before the view was loaded could not name the screen then, so it is done here.
    nameScreen();
    // The last rows scroll clear of the tab bar.
    auto* footer = new platform::View;
    footer->setFrame(QRectF(0, 0, table->bounds().width(), CGFloatExtension::tabBarViewBottomOffset));
    table->setTableFooterView(footer);
    table->reloadData();
}

void ChartTypeSelectorTableViewController::viewWillAppear(bool animated)
{
    platform::TableViewController::viewWillAppear(animated);
    if (headerTitleLabel)
        headerTitleLabel->setText(headerTitleText);
}

void ChartTypeSelectorTableViewController::viewWillLayoutSubviews()
{
    platform::TableViewController::viewWillLayoutSubviews();
    fixTableViewInsets();
    if (headerTitleLabel) {
        const double width = tableView()->bounds().width();
        // The header view is reached as the label's parent; both need the new width or the centred
        // title would sit off centre after a change of size.
        if (auto* header = qobject_cast<platform::View*>(headerTitleLabel->parentWidget()))
            header->setFrame(QRectF(0, 0, width, 44));
        headerTitleLabel->setFrame(QRectF(0, 0, width, 44));
    }
}

// Runs on each layout pass, so insets that were set in between last only until the next pass.
void ChartTypeSelectorTableViewController::fixTableViewInsets()
{
    tableView()->setContentInset({});
    tableView()->setScrollIndicatorInsets({});
}

// A placeholder kind or a kind without an offer leaves the list, the stored kind and the table as
// they were. An offer without templates is accepted and empties the table.
void ChartTypeSelectorTableViewController::setTableViewContentTo(
    ChartKind kind, ChartListingType listingType, std::function<void(bool)> completionHandler)
{
    if (kind == ChartKind::placeholder)
        return;
    const auto offered = ChartSelections::getSelectionForKind(kind, listingType);
    if (!offered) {
        if (completionHandler)
            completionHandler(false);
        return;
    }
    // Copies the map but shares the templates, so dropping sections below leaves the catalogue
    // alone while a change to a template shows in both.
    selections = *offered;
    // Sections without a template are not shown.
    for (auto it = selections.begin(); it != selections.end();) {
        // erase() returns the next position; the erased iterator must not be advanced.
        if (it->isEmpty())
            it = selections.erase(it);
        else
            ++it;
    }
    // Kept so that preselectCellWithModel() can ignore a chart of another kind. It is set together
    // with the list, before the reload reads the list.
    selectedChartKind = kind;
    platform::AnimationOptions options;
    options.transition = platform::TransitionStyle::crossDissolve;
    platform::transition(tableView(), 0.18, options, [this] {
        tableView()->reloadData();
        // Without this a shorter list could open at the scroll position of the previous one. The
        // jump is not animated itself, as the cross-dissolve covers it.
        tableView()->setContentOffset(QPointF(0, 0), false);
    });
}

void ChartTypeSelectorTableViewController::setHeaderTitleLabelText(const QString& text)
{
    // Stored first, since the label does not exist before viewDidLoad().
    headerTitleText = text;
    if (headerTitleLabel)
        headerTitleLabel->setText(text.toUpper());
    nameScreen();
}

// A reader hears the screen named by its header, or by what it lists before a kind of chart is chosen.
void ChartTypeSelectorTableViewController::nameScreen()
{
    // Uses viewIfLoaded() so that naming the screen does not load the view early. A title of
    // blanks alone counts as empty and gives "Charts".
    if (platform::View* root = viewIfLoaded())
        platform::Accessibility::setName(
            root, headerTitleText.trimmed().isEmpty() ? QStringLiteral("Charts") : headerTitleText.toUpper());
}

// Selects the row of an existing chart. The list of the same kind has to be in place already,
// because a model of another kind is ignored.
void ChartTypeSelectorTableViewController::preselectCellWithModel(const std::shared_ptr<ChartBaseModel>& model)
{
    if (!model || selectedChartKind != model->kind())
        return;
    const auto element = model->chartSelectionElement();
    if (!element)
        return;
    const int sections = numberOfSections(tableView());
    for (int section = 0; section < sections; ++section) {
        const auto& rows = selections.value(sectionKey(section));
        for (int row = 0; row < rows.size(); ++row) {
            const auto& candidate = rows.at(row);
            // Compares the parameters that define the data, not the name or label, so a renamed
            // template is still found. This is a different test from isIdenticalTo(), which greys
            // out rows.
            if (candidate->searchIndex == element->searchIndex && candidate->field == element->field
                && candidate->chart == element->chart)
                tableView()->selectRow(platform::IndexPath(section, row), true);
        }
    }
}

void ChartTypeSelectorTableViewController::setAlreadyCreatedChartModels(const QList<std::shared_ptr<ChartBaseModel>>& models)
{
    alreadyCreatedChartModels.clear();
    for (const auto& model : models) {
        // isAlreadyCreated() dereferences the models without a check, so null ones must not enter
        // the list.
        if (!model)
            continue;
        const auto category = model->category();
        // Charts of this category are left out, so their templates stay tappable although such a
        // chart exists.
        if (category && *category == historicals)
            continue;
        alreadyCreatedChartModels.append(model);
    }
    // Whether a row can be tapped is worked out in cellForRow(), so the rows have to be asked for
    // again.
    tableView()->reloadData();
}

int ChartTypeSelectorTableViewController::sectionKey(int tableSection) const
{
    // The keys present, ascending: townhouses may offer sections 0 and 2 without 1.
    const QList<int> keys = selections.keys();
    // With the keys 0 and 2, table section 1 gives 2 and table section 2 gives -1. No section has
    // the key -1, so lookups with it find nothing.
    return tableSection >= 0 && tableSection < keys.size() ? keys.at(tableSection) : -1;
}

// Gives null for a section or row outside the list, which callers have to test.
std::shared_ptr<ChartSelectionElement> ChartTypeSelectorTableViewController::templateAt(const platform::IndexPath& path) const
{
    const auto it = selections.constFind(sectionKey(path.section));
    if (it == selections.constEnd() || path.row < 0 || path.row >= it->size())
        return nullptr;
    return it->at(path.row);
}

QString ChartTypeSelectorTableViewController::rowTitle(const QString& templateName)
{
    QString title = templateName;
    // Must come before the change to capitals, as the search is case-sensitive: "Price per SqFt"
    // becomes "PRICE PER FT²", whereas "SQFT" would no longer match.
    title.replace(QStringLiteral("SqFt"), QStringLiteral("Ft²"));
    return title.toUpper();
}

// A chart without a template matches nothing. Since dates are not compared, a chart made with
// another range still blocks its template.
bool ChartTypeSelectorTableViewController::isAlreadyCreated(const ChartSelectionElement& element) const
{
    for (const auto& model : alreadyCreatedChartModels) {
        if (const auto created = model->chartSelectionElement(); created && created->isIdenticalTo(element))
            return true;
    }
    return false;
}

int ChartTypeSelectorTableViewController::numberOfSections(platform::TableView*)
{
    return int(selections.size());
}

int ChartTypeSelectorTableViewController::numberOfRows(platform::TableView*, int section)
{
    // An unknown section yields an empty list and so zero rows.
    return int(selections.value(sectionKey(section)).size());
}

platform::TableViewCell* ChartTypeSelectorTableViewController::cellForRow(
    platform::TableView* table, const platform::IndexPath& path)
{
    auto* cell = dynamic_cast<ChartSelectionTableViewCell*>(table->dequeueReusableCell(ChartTypeSelectorTableViewCellReuseId));
    if (!cell)
        return nullptr;
    if (const auto element = templateAt(path)) {
        cell->cellTitleLabel->setText(rowTitle(element->name));
        // Set for both outcomes because cells are reused: a cell that last showed a blocked
        // template must become tappable again.
        cell->setUserInteractionEnabled(!isAlreadyCreated(*element));
    }
    // Applies the present state once more, only to repaint the title in the colour that fits the
    // line above; the order of the two matters.
    cell->setSelected(cell->isSelected(), false);
    // Built from the title as displayed, so it holds the capitals and "FT²" rather than the
    // template's own name.
    cell->setAccessibilityIdentifier(QStringLiteral("Table View Cell: ") + cell->cellTitleLabel->text());
    return cell;
}

qreal ChartTypeSelectorTableViewController::heightForHeader(platform::TableView*, int)
{
    // A single section needs no heading to tell it apart, so its header gets no height.
    return selections.size() > 1 ? 60 : 0;
}

platform::View* ChartTypeSelectorTableViewController::viewForHeader(platform::TableView* table, int section)
{
    auto* header = new platform::View;
    header->setBackgroundColor(Qt::white);
    const int key = sectionKey(section);
    // Has to agree with the sections that getSelectionForKind() fills for townhouses: 0 from
    // "listings", 1 from "historicals" and 2 from "houses".
    const ChartListingType set = key == 0 ? ChartListingType::currentTownhouses
        : key == 1                        ? ChartListingType::historicalTownhouses
                                          : ChartListingType::townHouses;
    auto* title = new platform::Label(set.sectionHeaderTitle(), header);
    title->setFont(Constants::Fonts::semiBoldFont(14));
    title->setTextColor(Qt::black);
    title->setFrame(QRectF(12, 0, table->bounds().width() - 24, 60));
    auto* line = new platform::View(header);
    line->setBackgroundColor(lightGrey);
    // 59.5 plus 0.5 puts the line on the lower edge of the height of 60 that heightForHeader()
    // gives; the two have to change together.
    line->setFrame(QRectF(0, 59.5, table->bounds().width(), 0.5));
    return header;
}

void ChartTypeSelectorTableViewController::didSelectRow(platform::TableView* table, const platform::IndexPath& path)
{
    if (!delegate || !delegate->canGenerateChart())
        return;
    // Checked before the delegate is asked for a chart. Deselecting the row also stops the spinner
    // that its selection started.
    if (!DeviceReachability::isOnline()) {
        ViewControllerExtension::presentConnectionErrorNotification(this);
        table->deselectRow(path, true);
        return;
    }
    const auto element = templateAt(path);
    if (!element)
        return;
    // Only templates of the category "houses" need the privilege. Without it the user gets the
    // prompt and no chart is requested.
    if (element->category == QStringLiteral("houses")
        && !UserManager::sharedManager().hasPrivilege(Privilege::TownhouseCharts)) {
        table->deselectRow(path, true);
        ViewControllerExtension::privilegePrompt(this, QStringLiteral("Want early access to Townhouse analytics? Get in touch!"),
            QStringLiteral("Townhouse Analytics"));
        return;
    }
    // The answer may come after the table is gone; the QPointer is then null and the callback does
    // nothing.
    QPointer<platform::TableView> shown(table);
    // The selection takes the template's dates as they are at the tap. Only a failure deselects
    // the row here.
    delegate->createChartWith(ChartSelection(element, element->dateStart, element->dateEnd), std::nullopt,
        [shown, path](bool made) {
            if (!made && shown)
                shown->deselectRow(path, true);
        });
}

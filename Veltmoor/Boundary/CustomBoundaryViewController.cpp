/*
 * Runs the screen on which the user draws, names, colours, saves, edits and deletes boundaries.
 * The view model holds the drawing state and the vertices; touches change it, and its callback
 * leads to update(), which sets title, bars, prompt and gesture for the state and then redraws the
 * map. The bars are placed from a few height and offset fields: a show method changes its field
 * and relayout() turns all of them into frames. The map view asks here for the vertices and hands
 * back offered ones. The view model must exist before the views are set up, since they already
 * consult it.
 */
#include "Veltmoor/Boundary/CustomBoundaryViewController.h"

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/Geometry.h"
#include "Veltmoor/Extension/Navigation.h"
#include "Veltmoor/Extension/Styling.h"
#include "Veltmoor/Extension/ViewControllerExtensions.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/UIImage.h"
#include "platform/core/FileLocations.h"
#include "platform/map/MapView.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ShapeLayer.h"

#include <QPointer>

using platform::map::Coordinate;

namespace {

// The current name is added after a colon, so the identifier changes with the field's content;
// clearing the field leaves the bare text.
const QString nameFieldIdentifier = QStringLiteral("Polygon Name TextField");
const QString addIdentifier = QStringLiteral("Add New Button: add");
const QString cancelIdentifier = QStringLiteral("Add New Button: cancel");

std::optional<QString> promptFor(DrawingState state)
{
    switch (state) {
    case DrawingState::preEditing:
        return QStringLiteral("Tap the map to begin drawing a boundary");
    case DrawingState::addMorePoint:
        return QStringLiteral("Tap to add another point");
    case DrawingState::readyToFinish:
        return QStringLiteral("Tap the first point or tap finish to close the boundary");
    case DrawingState::finished:
        return QStringLiteral("Tap save to add this boundary to your search");
    default:
        return std::nullopt;
    }
}

// Only the two states in which the button is shown have a title; update() hides the button in the
// others.
QString editingTitleFor(DrawingState state)
{
    if (state == DrawingState::readyToFinish)
        return QStringLiteral("FINISH");
    if (state == DrawingState::finished)
        return QStringLiteral("SAVE");
    return QString();
}

} // namespace

// The first picker colour is a start value; entering preEditing replaces it with the one that
// follows from the number of stored boundaries.
CustomBoundaryViewController::CustomBoundaryViewController(QObject* parent)
    : BaseViewController(parent)
    , m_polygonColor(UIColor::colorPickerViewColor(0))
{
}

CustomBoundaryViewController::~CustomBoundaryViewController()
{
    // The field is told to forget this object, which is its delegate, before the object goes.
    if (m_polygonTextField)
        m_polygonTextField->setDelegate(nullptr);
}

void CustomBoundaryViewController::loadView()
{
    // The size is provisional; layoutViews() works from whatever bounds the view has later.
    // Subviews are added from the back forwards: the map first, then toolbar, picker, buttons and
    // list panel over it.
    auto* root = new platform::View(QRectF(0, 0, 390, 844));
    root->setBackgroundColor(Qt::white);

    m_customBoundaryView = new CustomBoundaryView;
    root->addSubview(m_customBoundaryView);

    m_editingToolBarView = new platform::View;
    m_colorPickerButton = new platform::Button(platform::Button::Type::custom);
    m_editingToolBarView->addSubview(m_colorPickerButton);
    m_polygonTextField = new platform::TextField;
    platform::Accessibility::setName(m_polygonTextField, QStringLiteral("Boundary name"));
    m_editingToolBarView->addSubview(m_polygonTextField);
    m_polygonEditingButton = new platform::Button(platform::Button::Type::custom);
    m_editingToolBarView->addSubview(m_polygonEditingButton);
    root->addSubview(m_editingToolBarView);

    m_colorPickerView = new ColorPickerView;
    root->addSubview(m_colorPickerView);

    m_undoButton = new platform::Button(platform::Button::Type::custom);
    m_undoButton->setImage(UIImage::named(QStringLiteral("boundaryUndo")).value_or(QImage()));
    root->addSubview(m_undoButton);
    m_addBoundaryButton = new platform::Button(platform::Button::Type::custom);
    m_addBoundaryButton->setImage(UIImage::named(QStringLiteral("iconAddNew")).value_or(QImage()));
    root->addSubview(m_addBoundaryButton);

    m_tagCollectionContainer = new TagCollectionContainer;
    m_tagCollectionContainer->awakeFromNib();
    root->addSubview(m_tagCollectionContainer);

    m_colorPickerButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { colorPickerButtonTouched(m_colorPickerButton); }, this);
    m_polygonEditingButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control*) { polygonEditingButtonTouched(m_polygonEditingButton); }, this);
    m_undoButton->addTarget(platform::ControlEvent::touchUpInside, [this](platform::Control*) { undoButtonTouched(m_undoButton); }, this);
    m_addBoundaryButton->addTarget(
        platform::ControlEvent::touchUpInside, [this](platform::Control*) { addBoundaryButtonTouched(m_addBoundaryButton); }, this);
    setView(root);
}

void CustomBoundaryViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("CUSTOM BOUNDARIES"));
    ViewControllerExtension::disableSwipeBackGesture(this, true);

    // The list stays with the opener: read and written through the delegate every time.
    QPointer<CustomBoundaryViewController> self(this);
    // The callbacks hold a guarded pointer, so one that runs after the controller is gone does
    // nothing, and the list then reads as empty.
    m_viewModel = std::make_unique<CustomBoundaryViewModel>(
        [self](DrawingState state) {
            if (self)
                self->update(state);
        },
        [self]() -> QList<Polygon> {
            return self && self->delegate ? self->delegate->boundaries(self) : QList<Polygon>();
        },
        [self](const QList<Polygon>& list) {
            if (self && self->delegate)
                self->delegate->customBoundaryViewControllerUpdate(self, list);
        });
    // The views come before the state: setting it leads to update(), which writes to the label,
    // canvas and bars built here. The opening area comes last, so it overrules a zoom to the
    // boundaries that showBoundaryList() may have started.
    setupViews();
    m_viewModel->setDrawingState(m_initialDrawingState);
    showOpeningArea();
}

void CustomBoundaryViewController::showOpeningArea()
{
    // The map opens on the search's own area, whatever the state: at the city's default zoom the whole
    // market was a patch of the map and a boundary a dot. Framed at once, with no camera move under the
    // first taps.
    QList<Coordinate> area = m_viewModel->allBoundaryCoordinates();
    if (area.isEmpty())
        area = m_openingArea;
    // With both lists empty this does nothing and the map keeps its default position.
    m_customBoundaryView->showCoordinates(area);
}

void CustomBoundaryViewController::setupViews()
{
    // Frames come first: the dot's centre below is taken from its button's frame, which would
    // otherwise not have its size yet.
    layoutViews();
    // Toolbar: the colour dot, the name, FINISH or SAVE.
    m_editingToolBarView->setBackgroundColor(Qt::white);
    // The children keep their full height when the toolbar is closed to height 0; clipping is what
    // hides them.
    m_editingToolBarView->setClipsToBounds(true);
    const QRectF dotButton = m_colorPickerButton->frame();
    std::shared_ptr<platform::ShapeLayer> dot
        = StylingExtension::circleShapeLayer(QPointF(dotButton.width() * 0.5, dotButton.height() * 0.5), colorDotRadius);
    m_colorPickerButton->addSublayer(dot);
    m_colorPickerButton->setBackgroundColor(Qt::transparent);
    setColorPickerButtonColor(m_polygonColor);
    m_polygonTextField->setClearButtonMode(platform::TextFieldViewMode::whileEditing);
    m_polygonTextField->setDelegate(this);
    m_polygonTextField->setFont(UIFont::semiBoldFont(13));
    UIViewExtension::setRoundBorder(m_polygonEditingButton, 1, UIColor::tradewindLight());
    m_polygonEditingButton->setTitleColor(UIColor::tradewindLight());
    m_polygonEditingButton->setTitleFont(UIFont::boldFont(10));
    showBoundaryEditingToolbarView(false, false);

    // Colour picker.
    m_colorPickerView->setClipsToBounds(true);
    m_colorPickerView->delegate = this;
    m_colorPickerView->setupSubview();
    m_colorPickerView->setBackgroundColor(Qt::white);
    showBoundaryColorPickerView(false, false);

    // Map.
    UIViewExtension::makeCircular(m_addBoundaryButton);
    m_addBoundaryButton->setBackgroundColor(Qt::white);
    UIViewExtension::makeCircular(m_undoButton);
    m_undoButton->setBackgroundColor(Qt::white);
    m_customBoundaryView->setClipsToBounds(true);
    // Both are set before setupSubview(), because the map can report camera events while it is
    // being built. Those already ask coordinates(), and so need the view model made in
    // viewDidLoad().
    m_customBoundaryView->dataSource = this;
    m_customBoundaryView->delegate = this;
    m_customBoundaryView->setupSubview(m_polygonColor);
    const QString style = platform::FileLocations::resource(QStringLiteral("map_styles"), QStringLiteral("json"));
    if (!style.isEmpty())
        m_customBoundaryView->setMapViewStyle(QUrl::fromLocalFile(style));

    // List panel.
    m_tagCollectionContainer->delegate = this;
    showBoundaryList(false, false);
    showUndoButton(false, false);
}

void CustomBoundaryViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // Framed again at the map's own size once the screen stands (it was laid out at another while it came in).
    if (!m_shownOpeningArea) {
        // Only the first appearance frames the area; coming back from a screen above leaves the
        // camera where the user had it.
        m_shownOpeningArea = true;
        if (platform::map::MapView* map = m_customBoundaryView->mapView())
            map->layoutIfNeeded();
        showOpeningArea();
    }
    // The back button asks first while a boundary is in progress.
    if (platform::NavigationController* navigation = navigationController()) {
        QPointer<CustomBoundaryViewController> self(this);
        // The bar is shared with other screens, so the action checks at the press that this
        // controller is on top and otherwise simply pops. The pointers are guarded because the
        // action may still be held when the controller is gone.
        navigation->navigationBar()->setBackAction([self, navigation = QPointer(navigation)] {
            if (self && navigation && navigation->topViewController() == self)
                self->backButtonTouched();
            else if (navigation)
                navigation->popViewController(true);
        });
    }
}

void CustomBoundaryViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The bar's own back again for the screens below.
    if (platform::NavigationController* navigation = navigationController()) {
        navigation->navigationBar()->setBackAction([navigation = QPointer(navigation)] {
            if (navigation)
                navigation->popViewController(true);
        });
    }
}

void CustomBoundaryViewController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    layoutViews();
}

void CustomBoundaryViewController::safeAreaInsetsDidChange()
{
    BaseViewController::safeAreaInsetsDidChange();
    if (isViewLoaded())
        layoutViews();
}

// ---- Layout

void CustomBoundaryViewController::layoutViews()
{
    // Besides bounds and insets, the frames depend only on m_toolbarHeight, m_colorPickerHeight,
    // m_panelHeight, m_editingButtonTrailing and m_undoShown. Running it again without a change
    // gives the same frames, and an animation needs no more than a changed field.
    platform::View* root = view();
    const QRectF bounds = root->bounds();
    const double width = bounds.width();
    // The map and the bars start below the navigation bar; the list panel ends above the home indicator.
    const platform::EdgeInsets insets = safeAreaInsets();
    // Here height is the y of the usable bottom edge, not a length. Bounds 844 high with insets of
    // 100 and 34 give top 100 and height 810; the map still runs down to 844.
    const double top = std::clamp(insets.top, 0.0, bounds.height());
    const double height = std::max(top, bounds.height() - std::max(0.0, insets.bottom));
    m_customBoundaryView->setFrame(QRectF(0, top, width, bounds.height() - top));

    m_editingToolBarView->setFrame(QRectF(0, top, width, m_toolbarHeight));
    m_colorPickerButton->setFrame(QRectF(0, 0, buttonSize, toolbarHeight));
    const double editingWidth = 72;
    // With the button put away, its trailing offset is -72, so in a width of 390 it starts at 390,
    // just outside. The name field then reaches to 382, as fieldRight is limited by the width.
    const double editingX = width - m_editingButtonTrailing - editingWidth;
    m_polygonEditingButton->setFrame(QRectF(editingX, (toolbarHeight - 28) * 0.5, editingWidth, 28));
    const double fieldRight = std::min(editingX, width) - 8;
    m_polygonTextField->setFrame(QRectF(buttonSize, 8, std::max(0.0, fieldRight - buttonSize), toolbarHeight - 16));

    m_colorPickerView->setFrame(QRectF(0, top + m_toolbarHeight, width, m_colorPickerHeight));

    // The panel grows upwards from the bottom edge and the round buttons ride above it; at height
    // 0 they sit one gap above the edge.
    m_tagCollectionContainer->setFrame(QRectF(0, height - m_panelHeight, width, m_panelHeight));
    const double buttonsY = height - m_panelHeight - addUndoGap - buttonSize;
    const double undoX = width - addUndoGap - buttonSize;
    m_undoButton->setFrame(QRectF(undoX, buttonsY, buttonSize, buttonSize));
    // With the undo button away, the add button takes its place.
    const double addRight = m_undoShown ? undoX - addUndoGap : undoX + buttonSize;
    // The undo button keeps its place when it is away, only transparent; the add button, stacked
    // later, then covers it.
    m_addBoundaryButton->setFrame(QRectF(addRight - buttonSize, buttonsY, buttonSize, buttonSize));
}

void CustomBoundaryViewController::relayout(bool animated)
{
    if (!isViewLoaded())
        return;
    if (animated)
        platform::animate(Constants::Animation::duration, [this] { layoutViews(); });
    else
        layoutViews();
}

// ---- Colour

void CustomBoundaryViewController::setPolygonColor(const QColor& color)
{
    // A colour set before the view is loaded is only kept; setupViews() then gives it to the dot
    // and the map.
    m_polygonColor = color;
    if (!isViewLoaded())
        return;
    setColorPickerButtonColor(color);
    m_customBoundaryView->setDrawingColor(color);
}

void CustomBoundaryViewController::setColorPickerButtonColor(const QColor& color)
{
    // The dot is found by its type among the button's sublayers, so any other shape layer added to
    // the button would be coloured as well.
    for (const std::shared_ptr<platform::Layer>& layer : m_colorPickerButton->sublayers()) {
        if (auto shape = std::dynamic_pointer_cast<platform::ShapeLayer>(layer))
            shape->setFillColor(color);
    }
    m_colorPickerButton->update();
    m_colorPickerButton->setAccessibilityIdentifier(QStringLiteral("Polygon Color: ") + UIColor::toHexString(color));
    const QString shade = UIColor::colorPickerViewColorName(color);
    platform::Accessibility::setName(
        m_colorPickerButton, shade.isEmpty() ? QStringLiteral("Shade") : QStringLiteral("Shade: ") + shade);
}

void CustomBoundaryViewController::setEditingPolygonColor(const QColor& color)
{
    setPolygonColor(color);
    showBoundaries(true);
}

void CustomBoundaryViewController::colorPickerButtonTouched(platform::Button*)
{
    showBoundaryColorPickerView(true, true);
}

void CustomBoundaryViewController::colorPickerViewSelect(ColorPickerView*, const QColor& color, int)
{
    showBoundaryColorPickerView(false, true);
    setEditingPolygonColor(color);
}

// ---- The state

void CustomBoundaryViewController::update(DrawingState state)
{
    const int count = int(m_viewModel->boundaries().size());
    switch (state) {
    case DrawingState::none:
        setTitle(QStringLiteral("CUSTOM BOUNDARIES"));
        m_viewModel->clearEditingBoundary();
        showBoundaryEditingToolbarView(false, true);
        showAddButton(true);
        showUndoButton(false);
        showBoundaryList(true);
        break;
    case DrawingState::preEditing: {
        setTitle(QStringLiteral("NEW CUSTOM BOUNDARY"));
        // The count covers stored boundaries, not the one being drawn. With 2 stored, the new one
        // is offered as "Custom Boundary 3" with picker colour 2.
        const QString name = QStringLiteral("Custom Boundary %1").arg(count + 1);
        m_polygonTextField->setText(name);
        m_polygonTextField->setAccessibilityIdentifier(nameFieldIdentifier + QStringLiteral(": ") + name);
        setPolygonColor(UIColor::colorPickerViewColor(count));
        showAddButton(false);
        showUndoButton(false);
        // With nothing stored there is no list to go back to, so Cancel then waits for
        // addMorePoint, when there is a drawing to give up. The call follows showAddButton(false)
        // because it replaces the identifier and name set there.
        showCancelButton(count > 0);
        showEditingButton(false);
        showBoundaryEditingToolbarView(true, true);
        showBoundaryListView(false);
        break;
    }
    case DrawingState::addMorePoint:
        showCancelButton(true);
        break;
    case DrawingState::readyToFinish:
        break;
    case DrawingState::finished:
        showAddButton(false);
        showBoundaryEditingToolbarView(true, true);
        showBoundaryListView(false);
        showUndoButton(m_viewModel->isUndoAvailable());
        break;
    case DrawingState::saved:
        setTitle(QStringLiteral("CUSTOM BOUNDARIES"));
        showBoundaryEditingToolbarView(false, true);
        showBoundaryColorPickerView(false, true);
        showAddButton(true);
        showUndoButton(m_viewModel->isUndoAvailable());
        showBoundaryList(true);
        break;
    }

    // Set before showBoundaries() below, because the handles are drawn with the value found at
    // that moment.
    m_customBoundaryView->isShapeClose = !m_viewModel->isEditingState();
    m_polygonEditingButton->setTitle(editingTitleFor(state));
    showEditingButton(state == DrawingState::readyToFinish || state == DrawingState::finished);
    m_customBoundaryView->setLabel(promptFor(state));
    m_customBoundaryView->setGesture(m_viewModel->isEditingState() ? CanvasGesture::tap : CanvasGesture::pan);
    showBoundaries(true);
    // Last, because showEditingButton() has set full opacity and an empty name must dim the button
    // again.
    shouldEnableSaveButton(m_polygonTextField->text());
}

// ---- Drawing the map

void CustomBoundaryViewController::showBoundaries(bool show)
{
    if (!show) {
        clearBoundaries();
        return;
    }
    // In none, preEditing and saved only the stored polygons show; in the others the unfinished
    // line or the closed shape with its handles is drawn in addition.
    switch (m_viewModel->drawingState()) {
    case DrawingState::none:
    case DrawingState::preEditing:
    case DrawingState::saved:
        showPolygons();
        break;
    case DrawingState::addMorePoint:
    case DrawingState::readyToFinish:
        showEditingPolygonLines();
        break;
    case DrawingState::finished:
        showEditingPolygon();
        break;
    }
}

void CustomBoundaryViewController::showPolygons()
{
    clearBoundaries();
    const QList<Polygon> list = m_viewModel->boundaries();
    for (int i = 0; i < list.size(); ++i) {
        // The boundary being edited shows as the shape in progress instead.
        if (m_viewModel->editingIndex && *m_viewModel->editingIndex == i)
            continue;
        m_customBoundaryView->drawPolygon(list.at(i).coordinates, list.at(i).color);
    }
}

void CustomBoundaryViewController::showEditingPolygonLines()
{
    // showPolygons() empties the map first, so the boundary in progress has to come after it.
    showPolygons();
    m_customBoundaryView->drawLines(m_viewModel->coordinates);
}

void CustomBoundaryViewController::showEditingPolygon()
{
    showPolygons();
    m_customBoundaryView->drawPolygon(m_viewModel->coordinates, m_polygonColor, QVariant(), true);
}

void CustomBoundaryViewController::clearBoundaries()
{
    m_customBoundaryView->clear();
}

// ---- Bars and buttons

void CustomBoundaryViewController::showBoundaryEditingToolbarView(bool show, bool animated)
{
    m_toolbarHeight = show ? toolbarHeight : 0;
    relayout(animated);
    // The picker hangs below the toolbar and would otherwise stay open on its own.
    if (!show)
        showBoundaryColorPickerView(false, animated);
}

void CustomBoundaryViewController::showBoundaryColorPickerView(bool show, bool animated)
{
    m_colorPickerHeight = show ? colorPickerHeight : 0;
    relayout(animated);
}

bool CustomBoundaryViewController::showUndoButton(std::optional<bool> show, bool animated)
{
    const bool shown = show.value_or(m_viewModel->isUndoAvailable());
    m_undoShown = shown;
    // The fade and the sliding of the add button share one block, so they run together.
    // m_undoShown is set before it because layoutViews() reads it.
    auto changes = [this, shown] {
        m_undoButton->setAlpha(shown ? 1 : 0);
        layoutViews();
    };
    if (animated && isViewLoaded())
        platform::animate(Constants::Animation::duration, changes);
    else
        changes();
    m_undoButton->setAccessibilityIdentifier(QStringLiteral("Undo Button"));
    platform::Accessibility::setName(m_undoButton, QStringLiteral("Undo"));
    return shown;
}

void CustomBoundaryViewController::showAddButton(bool show)
{
    // One button does both jobs; its turn tells add from cancel, and whichever of this method and
    // showCancelButton() runs last sets the name a reader hears.
    UIViewExtension::rotate(m_addBoundaryButton, show ? 0 : addButtonTurn);
    m_addBoundaryButton->setAccessibilityIdentifier(addIdentifier);
    platform::Accessibility::setName(m_addBoundaryButton, QStringLiteral("Add new boundary"));
}

void CustomBoundaryViewController::showCancelButton(bool show)
{
    m_addBoundaryButton->setHidden(!show);
    m_addBoundaryButton->setAccessibilityIdentifier(cancelIdentifier);
    platform::Accessibility::setName(m_addBoundaryButton, QStringLiteral("Cancel"));
}

void CustomBoundaryViewController::showEditingButton(bool show)
{
    m_polygonEditingButton->setAlpha(show ? 1 : 0);
    // Hidden, the button lies beyond the toolbar's trailing edge.
    m_editingButtonTrailing = show ? editingButtonTrailing : -m_polygonEditingButton->frame().width();
    relayout(false);
}

void CustomBoundaryViewController::shouldEnableSaveButton(const QString& name)
{
    // Only SAVE needs a name; FINISH works with an empty field.
    const bool disabled = name.isEmpty() && m_viewModel->isFinishedState();
    m_polygonEditingButton->setUserInteractionEnabled(!disabled);
    // Put away beyond the toolbar's edge (no FINISH or SAVE to show), it stays out of sight and out of a reader's
    // hearing: typing a name must not bring it back.
    const bool shown = m_editingButtonTrailing == editingButtonTrailing;
    m_polygonEditingButton->setAlpha(!shown ? 0 : disabled ? disabledAlpha : 1);
}

// ---- The list panel

void CustomBoundaryViewController::showBoundaryList(bool show, bool animated)
{
    // The choice is kept in the view model so that refreshBoundaryList() can repeat it. The panel
    // is reloaded before it is asked for its height, so that the answer can follow the current
    // rows.
    m_viewModel->showBoundaryList = show;
    m_tagCollectionContainer->reload();
    m_panelHeight = m_tagCollectionContainer->heightForShow(show);
    relayout(animated);
    if (show)
        m_customBoundaryView->zoomToCoordinates(m_viewModel->allBoundaryCoordinates());
}

void CustomBoundaryViewController::showBoundaryListView(bool show)
{
    if (show) {
        refreshBoundaryList();
        return;
    }
    // Put away without touching the view model's showBoundaryList, so the list returns folded or
    // open as it was.
    m_panelHeight = 0;
    relayout(true);
}

void CustomBoundaryViewController::refreshBoundaryList()
{
    showBoundaryList(m_viewModel->showBoundaryList, true);
}

int CustomBoundaryViewController::numberOfItems(TagCollectionContainer*)
{
    return m_viewModel ? int(m_viewModel->boundaries().size()) : 0;
}

std::pair<QString, QColor> CustomBoundaryViewController::tagAndColor(TagCollectionContainer*, int row)
{
    const QList<Polygon> list = m_viewModel ? m_viewModel->boundaries() : QList<Polygon>();
    if (row < 0 || row >= list.size())
        return { QString(), QColor() };
    return { list.at(row).displayName, list.at(row).color };
}

void CustomBoundaryViewController::tagCollectionContainerTouched(TagCollectionContainer*, platform::Button*)
{
    showBoundaryList(!m_viewModel->showBoundaryList, true);
}

void CustomBoundaryViewController::tagCollectionContainerEditTagAt(TagCollectionContainer*, int row)
{
    const std::optional<Polygon> boundary = m_viewModel->editBoundary(row);
    if (!boundary)
        return;
    // Colour, name and vertices go in before the state: update() for finished draws the shape in
    // m_polygonColor and judges SAVE by the field's text. Unlike preEditing, finished leaves name
    // and colour as set here.
    setPolygonColor(boundary->color);
    m_polygonTextField->setText(boundary->displayName);
    m_viewModel->coordinates = boundary->coordinates;
    m_viewModel->setDrawingState(DrawingState::finished);
    showBoundaries(true);
    m_customBoundaryView->zoomToCoordinates(boundary->coordinates);
}

void CustomBoundaryViewController::tagCollectionContainerRemoveTagAt(TagCollectionContainer*, int row)
{
    const QList<Polygon> list = m_viewModel->boundaries();
    if (row < 0 || row >= list.size())
        return;
    const QString name = list.at(row).displayName;
    // The controller is held by a guarded pointer and the name by value, as the answer comes after
    // this method has returned.
    QPointer<CustomBoundaryViewController> self(this);
    ViewControllerExtension::presentAlert(this, QString(), QStringLiteral("Would you like to delete ") + name + u'?',
        QStringLiteral("Yes"), [self, name, row] {
            if (self)
                self->removeTag(name, row);
        },
        QStringLiteral("Cancel"));
}

void CustomBoundaryViewController::removeTag(const QString& name, int index)
{
    Q_UNUSED(name);
    const qsizetype before = m_viewModel->boundaries().size();
    m_viewModel->removeBoundary(index);
    // The panel loses the row only when the list did.
    if (m_viewModel->boundaries().size() < before)
        m_tagCollectionContainer->removeCell(index);
    refreshBoundaryList();
    showBoundaries(true);
    // Removing the last boundary leads straight to drawing a new one, as there is no list left to
    // show.
    if (m_viewModel->boundaries().isEmpty())
        m_viewModel->setDrawingState(DrawingState::preEditing);
}

void CustomBoundaryViewController::tagCollectionContainerUpdate(
    TagCollectionContainer*, double height, std::optional<bool> state, bool animated)
{
    // No state means a mere change of height: the remembered open or folded choice stays.
    if (state)
        m_viewModel->showBoundaryList = *state;
    m_panelHeight = height;
    relayout(animated);
}

// ---- The map's questions

QList<Coordinate> CustomBoundaryViewController::coordinates()
{
    return m_viewModel->coordinates;
}

bool CustomBoundaryViewController::shouldAddCoordinate(const Coordinate& coordinate)
{
    if (!m_viewModel->isEditingState())
        return false;
    // Measured between points on the screen, not on the ground, so being close to the first vertex
    // means the same at every zoom. Without a vertex there is no distance to give.
    std::optional<double> distance;
    if (!m_viewModel->coordinates.isEmpty()) {
        const QPointF first = m_customBoundaryView->point(m_viewModel->coordinates.first());
        const QPointF tapped = m_customBoundaryView->point(coordinate);
        distance = PointExtension::distance(first, tapped);
    }
    // Three outcomes: an accepted coordinate is added; a refused one closes the shape when there
    // are at least minimumBoundaryPoint vertices; with fewer it is dropped. Returning false keeps
    // the map view from drawing the open line again.
    const bool add = m_viewModel->shouldAddCoordinate(coordinate, distance);
    if (add)
        m_viewModel->addCoordinate(coordinate);
    else if (m_viewModel->coordinates.size() >= CustomBoundaryViewModel::minimumBoundaryPoint)
        m_viewModel->setDrawingState(DrawingState::finished);
    showUndoButton(std::nullopt);
    return add;
}

void CustomBoundaryViewController::newCoordinates(const QList<Coordinate>& coordinates)
{
    // Stored first, then drawn: showBoundaries() takes the vertices from the view model, not from
    // the argument.
    m_viewModel->updateCoordinates(coordinates);
    showUndoButton(m_viewModel->isUndoAvailable());
    showBoundaries(true);
}

// A tap on a polygon selects nothing; the map view has already reported it as activity, though,
// and that ends the name editing.
void CustomBoundaryViewController::didTapPolygon(const QVariant&) { }

void CustomBoundaryViewController::shouldShowBoundaryView(CustomBoundaryView*)
{
    endNameEditing();
}

void CustomBoundaryViewController::endNameEditing()
{
    if (m_polygonTextField && m_polygonTextField->isFirstResponder())
        m_polygonTextField->resignFirstResponder();
}

// ---- The buttons

void CustomBoundaryViewController::polygonEditingButtonTouched(platform::Button*)
{
    // The button is FINISH while drawing and SAVE afterwards, told apart by the state and not by
    // its title.
    if (m_viewModel->isEditingState()) {
        m_viewModel->setDrawingState(DrawingState::finished);
        return;
    }
    if (!m_viewModel->isFinishedState())
        return;
    const QString name = m_polygonTextField->text();
    if (name.isEmpty())
        return;
    // The boundary is stored before the state turns to saved, since update() then shows panel and
    // polygons from the stored list.
    m_viewModel->addBoundary(name, m_polygonColor);
    m_viewModel->setDrawingState(DrawingState::saved);
    endNameEditing();
}

void CustomBoundaryViewController::undoButtonTouched(platform::Button*)
{
    // Undo down to no vertex enters preEditing, which offers a default name and colour: the user's
    // own choice stays.
    const QString text = m_polygonTextField->text();
    const QColor color = m_polygonColor;
    m_viewModel->undo();
    showBoundaries(true);
    m_polygonTextField->setText(text);
    setPolygonColor(color);
    showUndoButton(std::nullopt);
    // Judged again with the restored name, because update() may have judged by the default one.
    shouldEnableSaveButton(m_polygonTextField->text());
}

void CustomBoundaryViewController::addBoundaryButtonTouched(platform::Button*)
{
    // In none and saved the button means add; in every other state it means cancel.
    if (m_viewModel->isNoneState() || m_viewModel->isSavedState()) {
        m_viewModel->setDrawingState(DrawingState::preEditing);
        return;
    }
    // Cancel: the boundary in progress goes; a stored one opened for editing stays as it was.
    m_viewModel->setDrawingState(m_viewModel->boundaries().isEmpty() ? DrawingState::preEditing : DrawingState::none);
    // update() does this itself on entering none, but not on entering preEditing.
    m_viewModel->clearEditingBoundary();
}

// A new drawing counts as soon as it has one vertex. A stored boundary opened for editing counts
// only when vertices, name or colour differ from the stored ones: opened and left alone, it lets
// the user go without a question. Before the view model exists nothing is in progress.
bool CustomBoundaryViewController::hasBoundaryInProgress() const
{
    if (!m_viewModel)
        return false;
    if (m_viewModel->isEditingState())
        return !m_viewModel->coordinates.isEmpty();
    if (!m_viewModel->isFinishedState())
        return false;
    if (!m_viewModel->editingIndex)
        return !m_viewModel->coordinates.isEmpty();
    const QList<Polygon> list = m_viewModel->boundaries();
    const int index = *m_viewModel->editingIndex;
    // When the stored boundary cannot be found there is nothing to compare with, so the user is
    // asked.
    if (index < 0 || index >= list.size())
        return true;
    const Polygon& stored = list.at(index);
    return stored.coordinates != m_viewModel->coordinates || stored.displayName != m_polygonTextField->text()
        || stored.color != m_polygonColor;
}

void CustomBoundaryViewController::backButtonTouched()
{
    QPointer<CustomBoundaryViewController> self(this);
    // Run at once or as the alert's answer; by then the controller may be gone or off its stack,
    // hence both tests.
    auto leave = [self] {
        if (self && self->navigationController())
            self->navigationController()->popViewController(true);
    };
    if (!hasBoundaryInProgress()) {
        leave();
        return;
    }
    // What the user drew is not dropped without asking.
    ViewControllerExtension::presentAlert(this, QString(), QStringLiteral("Would you like to discard this boundary?"),
        QStringLiteral("Yes"), leave, QStringLiteral("Cancel"));
}

// ---- The name field

bool CustomBoundaryViewController::textFieldShouldBeginEditing(platform::TextField*)
{
    return true;
}

bool CustomBoundaryViewController::textFieldShouldChangeCharacters(
    platform::TextField* field, platform::TextRange range, const QString& replacement)
{
    // Asked before the field changes, so the coming text is built here: "Home" with location 0,
    // length 4 and an empty replacement gives an empty name, and SAVE is disabled at once.
    QString text = field->text();
    text.replace(range.location, range.length, replacement);
    shouldEnableSaveButton(text);
    return true;
}

bool CustomBoundaryViewController::textFieldShouldClear(platform::TextField*)
{
    // The field still holds its old text here, so the empty name is passed in.
    shouldEnableSaveButton(QString());
    m_polygonTextField->setAccessibilityIdentifier(nameFieldIdentifier);
    return true;
}

bool CustomBoundaryViewController::textFieldShouldReturn(platform::TextField* field)
{
    m_polygonTextField->setAccessibilityIdentifier(nameFieldIdentifier + QStringLiteral(": ") + field->text());
    endNameEditing();
    return true;
}

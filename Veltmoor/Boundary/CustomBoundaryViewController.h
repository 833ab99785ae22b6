#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Boundary/CustomBoundaryView.h"
#include "Veltmoor/Boundary/CustomBoundaryViewModel.h"
#include "Veltmoor/Boundary/DrawingState.h"
#include "Veltmoor/Network/BaseViewController.h"
#include "Veltmoor/Search/Polygon.h"
#include "Veltmoor/Views/ColorPickerView.h"
#include "VeltmoorUI/TagListView/TagCollectionContainer/TagCollectionContainer.h"
#include "platform/ui/TextField.h"

#include <QColor>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

namespace platform {
class Button;
} // namespace platform

class CustomBoundaryViewController;

// The owner of a search's custom boundaries: the drawing screen reads the list whenever it needs it
// and hands every changed list back whole, at once.
class CustomBoundaryViewControllerDelegate : public platform::Delegate
{
public:
    virtual ~CustomBoundaryViewControllerDelegate() = default;
    virtual QList<Polygon> boundaries(CustomBoundaryViewController* controller) = 0;
    virtual void customBoundaryViewControllerUpdate(
        CustomBoundaryViewController* controller, const QList<Polygon>& update)
        = 0;
};

// The full-screen map on which the user draws the custom boundaries of a search: taps set vertices, a
// tap on the first vertex (or FINISH) closes the shape, handles and drags edit it, undo takes the last
// change back; each boundary is named, coloured, saved, opened again or deleted, and every change
// reaches the delegate at once. Leaving with the back button while a boundary is in progress asks
// first. The list panel at the bottom lists the stored boundaries.
class CustomBoundaryViewController : public BaseViewController,
                                     public CustomBoundaryViewDataSource,
                                     public CustomBoundaryViewDelegate,
                                     public ColorPickerViewDelegate,
                                     public TagCollectionContainerDelegate,
                                     public platform::TextFieldDelegate
{
    Q_OBJECT

public:
    static constexpr double toolbarHeight = 56;
    static constexpr double colorPickerHeight = 46;
    static constexpr double editingButtonTrailing = 22;
    static constexpr double addUndoGap = 16;
    static constexpr double addButtonTurn = 45;
    static constexpr double colorDotRadius = 4.5;
    static constexpr double disabledAlpha = 0.3;
    static constexpr double buttonSize = 44;

    explicit CustomBoundaryViewController(QObject* parent = nullptr);
    ~CustomBoundaryViewController() override;

    // Not owned.
    platform::DelegateRef<CustomBoundaryViewControllerDelegate> delegate;
    // Set before the view loads: preEditing to draw a new boundary, none to show the list.
    void setInitialDrawingState(DrawingState state) { m_initialDrawingState = state; }
    DrawingState initialDrawingState() const { return m_initialDrawingState; }
    // Where the search looks (its neighborhoods' outlines, or the market's): the map opens framed on it
    // when the search has no boundary of its own; with boundaries it opens framed on them.
    void setOpeningArea(const QList<platform::map::Coordinate>& area) { m_openingArea = area; }
    const QList<platform::map::Coordinate>& openingArea() const { return m_openingArea; }

    CustomBoundaryViewModel* viewModel() const { return m_viewModel.get(); }
    QColor polygonColor() const { return m_polygonColor; }
    void setPolygonColor(const QColor& color);

    // The views (made when the view loads).
    platform::Button* colorPickerButton() const { return m_colorPickerButton; }
    platform::TextField* polygonTextField() const { return m_polygonTextField; }
    platform::Button* polygonEditingButton() const { return m_polygonEditingButton; }
    platform::View* editingToolBarView() const { return m_editingToolBarView; }
    ColorPickerView* colorPickerView() const { return m_colorPickerView; }
    platform::Button* undoButton() const { return m_undoButton; }
    platform::Button* addBoundaryButton() const { return m_addBoundaryButton; }
    CustomBoundaryView* customBoundaryView() const { return m_customBoundaryView; }
    TagCollectionContainer* tagCollectionContainer() const { return m_tagCollectionContainer; }
    // The heights the layout gives the toolbar, the colour picker and the list panel.
    double editingToolBarHeight() const { return m_toolbarHeight; }
    double colorPickerViewHeight() const { return m_colorPickerHeight; }
    double tagCollectionContainerHeight() const { return m_panelHeight; }
    double boundaryEditingButtonTrailing() const { return m_editingButtonTrailing; }
    bool isUndoButtonShown() const { return m_undoShown; }

    // The button actions.
    void colorPickerButtonTouched(platform::Button* sender = nullptr);
    void polygonEditingButtonTouched(platform::Button* sender = nullptr);
    void undoButtonTouched(platform::Button* sender = nullptr);
    void addBoundaryButtonTouched(platform::Button* sender = nullptr);
    // The navigation bar's back button: asks before a boundary in progress is dropped.
    void backButtonTouched();
    // Whether leaving now would drop something the user drew or changed.
    bool hasBoundaryInProgress() const;

    // The screen for a state (the model calls it at every write of its state).
    void update(DrawingState state);
    void showBoundaries(bool show);
    void showPolygons();
    void showEditingPolygonLines();
    void showEditingPolygon();
    void clearBoundaries();
    void showBoundaryEditingToolbarView(bool show, bool animated = true);
    void showBoundaryColorPickerView(bool show, bool animated = true);
    bool showUndoButton(std::optional<bool> show, bool animated = true);
    void showAddButton(bool show);
    void showCancelButton(bool show);
    void showEditingButton(bool show);
    void shouldEnableSaveButton(const QString& name);
    void showBoundaryList(bool show, bool animated = true);
    void showBoundaryListView(bool show);
    void refreshBoundaryList();
    void setEditingPolygonColor(const QColor& color);
    void setColorPickerButtonColor(const QColor& color);
    void removeTag(const QString& name, int index);

    // CustomBoundaryViewDataSource
    QList<platform::map::Coordinate> coordinates() override;
    bool shouldAddCoordinate(const platform::map::Coordinate& coordinate) override;
    void newCoordinates(const QList<platform::map::Coordinate>& coordinates) override;
    // CustomBoundaryViewDelegate
    void didTapPolygon(const QVariant& userData) override;
    void shouldShowBoundaryView(CustomBoundaryView* view) override;
    // ColorPickerViewDelegate
    void colorPickerViewSelect(ColorPickerView* picker, const QColor& color, int index) override;
    // TagCollectionContainerDelegate
    int numberOfItems(TagCollectionContainer* container) override;
    std::pair<QString, QColor> tagAndColor(TagCollectionContainer* container, int row) override;
    void tagCollectionContainerTouched(TagCollectionContainer* container, platform::Button* button) override;
    void tagCollectionContainerEditTagAt(TagCollectionContainer* container, int row) override;
    void tagCollectionContainerRemoveTagAt(TagCollectionContainer* container, int row) override;
    void tagCollectionContainerUpdate(
        TagCollectionContainer* container, double height, std::optional<bool> state, bool animated) override;
    // TextFieldDelegate
    bool textFieldShouldBeginEditing(platform::TextField* field) override;
    bool textFieldShouldChangeCharacters(
        platform::TextField* field, platform::TextRange range, const QString& replacement) override;
    bool textFieldShouldClear(platform::TextField* field) override;
    bool textFieldShouldReturn(platform::TextField* field) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void showOpeningArea();
    void safeAreaInsetsDidChange() override;

private:
    void setupViews();
    // Places every view for the current heights and constants; animated over the standard duration.
    void relayout(bool animated);
    void layoutViews();
    void endNameEditing();

    DrawingState m_initialDrawingState = DrawingState::none;
    QList<platform::map::Coordinate> m_openingArea;
    bool m_shownOpeningArea = false;
    std::unique_ptr<CustomBoundaryViewModel> m_viewModel;
    QColor m_polygonColor;

    platform::Button* m_colorPickerButton = nullptr;
    QPointer<platform::TextField> m_polygonTextField; // goes with the view, which may go first
    platform::Button* m_polygonEditingButton = nullptr;
    platform::View* m_editingToolBarView = nullptr;
    ColorPickerView* m_colorPickerView = nullptr;
    platform::Button* m_undoButton = nullptr;
    platform::Button* m_addBoundaryButton = nullptr;
    CustomBoundaryView* m_customBoundaryView = nullptr;
    TagCollectionContainer* m_tagCollectionContainer = nullptr;

    double m_toolbarHeight = toolbarHeight;
    double m_colorPickerHeight = colorPickerHeight;
    double m_panelHeight = 0;
    double m_editingButtonTrailing = editingButtonTrailing;
    bool m_undoShown = true;
};

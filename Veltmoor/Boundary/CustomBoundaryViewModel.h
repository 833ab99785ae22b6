#pragma once

#include "Veltmoor/Boundary/DrawingState.h"
#include "Veltmoor/Boundary/UndoRedoStep.h"
#include "Veltmoor/Search/Polygon.h"
#include "platform/map/Coordinate.h"

#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The boundary being drawn or edited on the drawing screen: its state, its vertices and the history of
// vertex edits, and the writes that store it in the search's list of boundaries. It owns neither a view
// nor the list: the list is read and written through the two callbacks of whoever opened the screen,
// and every write of the state is told to the screen. Plain logic, main thread only.
class CustomBoundaryViewModel
{
public:
    using Coordinate = platform::map::Coordinate;
    using Step = UndoRedoStep<Coordinate>;
    using DrawingStateClosure = std::function<void(DrawingState)>;
    using BoundariesClosure = std::function<QList<Polygon>()>;
    using UpdateBoundariesClosure = std::function<void(const QList<Polygon>&)>;

    // Screen points: a tap no further than this from the first vertex closes the shape.
    static constexpr double closeDrawingDistance = 25.0;
    // The fewest vertices a shape is closed with.
    static constexpr int minimumBoundaryPoint = 3;

    CustomBoundaryViewModel(DrawingStateClosure drawingStateClosure, BoundariesClosure get, UpdateBoundariesClosure newList);

    // Every write, also of the same value, is told to the state callback.
    DrawingState drawingState() const { return m_drawingState; }
    void setDrawingState(DrawingState state);

    // Where in the list the boundary being edited stands; none while a new one is drawn.
    std::optional<int> editingIndex;
    // The vertices of the boundary in progress, in drawing order.
    QList<Coordinate> coordinates;
    // Whether the screen's list panel is open; only the screen reads and writes it.
    bool showBoundaryList = true;

    // The list of boundaries of whoever opened the screen, read and written whole.
    QList<Polygon> boundaries() const;
    void setBoundaries(const QList<Polygon>& boundaries);

    void addCoordinate(const Coordinate& coordinate);
    // Whether a tap adds a vertex (true) or lands on the first one (false): true without a distance,
    // otherwise only beyond closeDrawingDistance (NaN is not beyond).
    bool shouldAddCoordinate(const Coordinate& coordinate, std::optional<double> distance) const;
    // The canvas's whole vertex list after one edit: a moved or an inserted vertex is recorded for
    // undo; a change of several vertices replaces the list and forgets the history.
    void updateCoordinates(const QList<Coordinate>& newCoordinates);
    // Removes the vertex at `oldIndex` and inserts `newValue` at `newIndex`, recording the step unless
    // it is an undo or redo. An index outside the list removes nothing, and inserts at the end.
    void replace(const std::optional<Coordinate>& oldValue, std::optional<int> oldIndex,
        const std::optional<Coordinate>& newValue, std::optional<int> newIndex, bool isUndoRedo = false);
    // Removes the first vertex equal to `coordinate`; `index` is only recorded.
    void deleteCoordinate(const Coordinate& coordinate, int index, bool isUndoRedo = false);

    void undo();
    void redo();
    bool isUndoAvailable() const;
    bool isRedoAvailable() const { return !m_redoStack.isEmpty(); }
    void clearStack();

    bool isEditingState() const;
    bool isFinishedState() const { return m_drawingState == DrawingState::finished; }
    bool isNoneState() const { return m_drawingState == DrawingState::none; }
    bool isSavedState() const { return m_drawingState == DrawingState::saved; }

    // Stores the boundary in progress under `name` in `color`: in place of the one being edited, or
    // at the end of the list; then forgets it.
    void addBoundary(const QString& name, const QColor& color);
    void removeBoundary(int index);
    // Marks the boundary at `index` as the one being edited and gives it; none outside the list.
    std::optional<Polygon> editBoundary(int index);
    void clearEditingBoundary();
    // Every vertex of every boundary, boundary after boundary.
    QList<Coordinate> allBoundaryCoordinates() const;

private:
    void record(const Step& step);
    // Takes back the change the step describes; a step that is not well formed is ignored.
    void perform(const Step& step);

    DrawingState m_drawingState = DrawingState::preEditing;
    QList<Step> m_undoStack;
    QList<Step> m_redoStack;
    DrawingStateClosure m_drawingStateClosure;
    BoundariesClosure m_boundariesClosure;
    UpdateBoundariesClosure m_updateBoundariesClosure;
};

/*
 * Keeps the vertices of one shape and two stacks of edits on them. While the shape is open,
 * addCoordinate appends and undo drops the last vertex, without touching the stacks. Canvas edits
 * come through updateCoordinates or deleteCoordinate, which record single edits as steps; undo and
 * redo carry a step out through perform and pass it, flipped, to the opposite stack. addBoundary
 * writes the shape into the caller's list, then clears vertices and history.
 */
#include "Veltmoor/Boundary/CustomBoundaryViewModel.h"

#include "Veltmoor/Boundary/CoordinateDiff.h"
#include "VeltmoorUtils/DebugLog.h"

#include <cmath>

namespace {
const QString customBoundaryType = QStringLiteral("custom_boundary");
} // namespace

CustomBoundaryViewModel::CustomBoundaryViewModel(
    DrawingStateClosure drawingStateClosure, BoundariesClosure get, UpdateBoundariesClosure newList)
    : m_drawingStateClosure(std::move(drawingStateClosure))
    , m_boundariesClosure(std::move(get))
    , m_updateBoundariesClosure(std::move(newList))
{
}

void CustomBoundaryViewModel::setDrawingState(DrawingState state)
{
    // Stored before the callback runs, so a callback that reads drawingState() sees the new value.
    m_drawingState = state;
    if (m_drawingStateClosure)
        m_drawingStateClosure(state);
}

QList<Polygon> CustomBoundaryViewModel::boundaries() const
{
    return m_boundariesClosure ? m_boundariesClosure() : QList<Polygon>();
}

void CustomBoundaryViewModel::setBoundaries(const QList<Polygon>& boundaries)
{
    if (m_updateBoundariesClosure)
        m_updateBoundariesClosure(boundaries);
}

void CustomBoundaryViewModel::addCoordinate(const Coordinate& coordinate)
{
    coordinates.append(coordinate);
    // updateState works on a copy so that the result goes through setDrawingState and reaches the
    // callback. The third vertex, for example, turns addMorePoint into readyToFinish.
    DrawingState state = m_drawingState;
    updateState(state, coordinates.size());
    setDrawingState(state);
}

// The limit itself closes the shape: 25.0 gives false, 25.1 gives true.
bool CustomBoundaryViewModel::shouldAddCoordinate(const Coordinate&, std::optional<double> distance) const
{
    if (!distance)
        return true;
    // A NaN distance compares false, so it never adds a vertex.
    return *distance > closeDrawingDistance;
}

void CustomBoundaryViewModel::updateCoordinates(const QList<Coordinate>& newCoordinates)
{
    const CoordinateDiff diff = diffCoordinates(
        coordinates, newCoordinates, [](const Coordinate& a, const Coordinate& b) { return a == b; });
    if (diff.inserted.size() > 1 || diff.removed.size() > 1) {
        // A change of several vertices at once (the whole shape moved) cannot be taken back step by step.
        coordinates = newCoordinates;
        clearStack();
        return;
    }
    // A removal alone inserts nothing and ends here with the list unchanged; deleteCoordinate is
    // the way to record one.
    if (diff.inserted.size() != 1)
        return;
    const Coordinate inserted = diff.inserted.first();
    const std::optional<int> at = containsCoordinate(newCoordinates, inserted);
    if (!at)
        return;
    if (diff.removed.size() == 1) {
        const Coordinate removed = diff.removed.first();
        // One out and one in is a moved vertex: [A, B, C] becoming [A, X, C] removes index 1 and
        // inserts at index 1. The two indexes are looked up separately because one belongs to the
        // old list and one to the new.
        if (const std::optional<int> from = containsCoordinate(coordinates, removed)) {
            replace(removed, from, inserted, at);
            return;
        }
    }
    replace(std::nullopt, std::nullopt, inserted, at);
}

void CustomBoundaryViewModel::record(const Step& step)
{
    m_undoStack.append(step);
    // The undone steps describe the list as it was before this edit, so they cannot be replayed
    // after it.
    m_redoStack.clear();
}

void CustomBoundaryViewModel::replace(const std::optional<Coordinate>& oldValue, std::optional<int> oldIndex,
    const std::optional<Coordinate>& newValue, std::optional<int> newIndex, bool isUndoRedo)
{
    if (!isUndoRedo)
        record(Step { oldValue, oldIndex, newValue, newIndex });
    // Indexes come from the canvas's own edits; a list changed behind the history's back may not hold
    // them any more, and then nothing is removed and the vertex goes to the end.
    if (oldIndex && *oldIndex >= 0 && *oldIndex < coordinates.size())
        coordinates.removeAt(*oldIndex);
    // The new index counts in the list after the removal, so the removal comes first, and an index
    // equal to the size is still valid.
    if (newValue && newIndex) {
        if (*newIndex >= 0 && *newIndex <= coordinates.size())
            coordinates.insert(*newIndex, *newValue);
        else
            coordinates.append(*newValue);
    }
}

void CustomBoundaryViewModel::deleteCoordinate(const Coordinate& coordinate, int index, bool isUndoRedo)
{
    // Undo puts the vertex back at this index, while the removal below goes by value.
    if (!isUndoRedo)
        record(Step { coordinate, index, std::nullopt, std::nullopt });
    if (const std::optional<int> at = containsCoordinate(coordinates, coordinate))
        coordinates.removeAt(*at);
}

void CustomBoundaryViewModel::perform(const Step& step)
{
    if (!step.isWellFormed()) {
        DebugLog::line(QStringLiteral("Undo step with neither old nor new value makes no sense"));
        return;
    }
    // The sides are swapped: the new value is taken out and the old one put back. A step with only
    // an old side was a removal and is undone by inserting; one with only a new side is undone by
    // deleting. Passing true keeps the replay from being recorded.
    if (step.oldValue && step.newValue)
        replace(step.newValue, step.newValueIndex, step.oldValue, step.oldValueIndex, true);
    else if (step.oldValue)
        replace(std::nullopt, std::nullopt, step.oldValue, step.oldValueIndex, true);
    else
        deleteCoordinate(*step.newValue, *step.newValueIndex, true);
}

void CustomBoundaryViewModel::undo()
{
    // This also guarantees a vertex for removeLast below, which must not be called on an empty
    // list.
    if (!isUndoAvailable())
        return;
    if (isEditingState()) {
        // While the shape is open, undo takes the last vertex away.
        coordinates.removeLast();
        DrawingState state = m_drawingState;
        updateState(state, coordinates.size());
        setDrawingState(state);
        return;
    }
    if (!isFinishedState())
        return;
    if (!m_undoStack.isEmpty()) {
        const Step step = m_undoStack.takeLast();
        perform(step);
        // Flipped, the step makes perform do the original edit again when redo takes it; redo
        // flips it back for the next undo.
        m_redoStack.append(step.flip());
        return;
    }
    // Nothing left to take back on the closed shape: it opens again.
    setDrawingState(DrawingState::readyToFinish);
    // The count decides in the end: three or more vertices stay readyToFinish, one or two fall
    // back to addMorePoint.
    DrawingState state = m_drawingState;
    updateState(state, coordinates.size());
    setDrawingState(state);
}

void CustomBoundaryViewModel::redo()
{
    if (m_redoStack.isEmpty())
        return;
    const Step step = m_redoStack.takeLast();
    perform(step);
    m_undoStack.append(step.flip());
}

bool CustomBoundaryViewModel::isUndoAvailable() const
{
    if (isEditingState())
        return !coordinates.isEmpty();
    if (isFinishedState())
        return !m_undoStack.isEmpty() || !coordinates.isEmpty();
    return false;
}

void CustomBoundaryViewModel::clearStack()
{
    m_undoStack.clear();
    m_redoStack.clear();
}

bool CustomBoundaryViewModel::isEditingState() const
{
    return m_drawingState == DrawingState::preEditing || m_drawingState == DrawingState::addMorePoint
        || m_drawingState == DrawingState::readyToFinish;
}

void CustomBoundaryViewModel::addBoundary(const QString& name, const QColor& color)
{
    const Polygon polygon(name, coordinates, color, TagViewMode::labelAndButton, customBoundaryType);
    QList<Polygon> list = boundaries();
    // A boundary opened for editing is replaced where it stands; one that left the list meanwhile
    // must not make another one be overwritten, so the new one is added instead.
    if (editingIndex && *editingIndex >= 0 && *editingIndex < list.size())
        list[*editingIndex] = polygon;
    else
        list.append(polygon);
    setBoundaries(list);
    editingIndex.reset();
    setBoundaries(boundaries());
    clearEditingBoundary();
}

void CustomBoundaryViewModel::removeBoundary(int index)
{
    QList<Polygon> list = boundaries();
    if (index < 0 || index >= list.size())
        return;
    list.removeAt(index);
    setBoundaries(list);
    // The index of the boundary being edited keeps pointing at that boundary.
    if (editingIndex) {
        // With index 2 being edited, removing 0 makes it 1. If the edited boundary itself goes,
        // the mark is dropped and addBoundary appends.
        if (*editingIndex == index)
            editingIndex.reset();
        else if (*editingIndex > index)
            editingIndex = *editingIndex - 1;
    }
}

std::optional<Polygon> CustomBoundaryViewModel::editBoundary(int index)
{
    const QList<Polygon> list = boundaries();
    if (index < 0 || index >= list.size())
        return std::nullopt;
    // Only the mark is set; `coordinates` is not filled from the returned boundary here.
    editingIndex = index;
    return list.at(index);
}

void CustomBoundaryViewModel::clearEditingBoundary()
{
    editingIndex.reset();
    coordinates.clear();
    clearStack();
}

QList<platform::map::Coordinate> CustomBoundaryViewModel::allBoundaryCoordinates() const
{
    QList<Coordinate> all;
    for (const Polygon& boundary : boundaries())
        all += boundary.coordinates;
    return all;
}

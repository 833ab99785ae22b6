#pragma once

// Where the boundary drawing screen stands: nothing drawn yet, about to draw, adding points, ready to
// close the shape, closed, saved.
enum class DrawingState { none, preEditing, addMorePoint, readyToFinish, finished, saved };

// The state of an open shape with `vertexCount` vertices: none yet, too few to close, or enough.
inline void updateState(DrawingState& state, long long vertexCount)
{
    if (vertexCount <= 0)
        state = DrawingState::preEditing;
    else if (vertexCount < 3)
        state = DrawingState::addMorePoint;
    else
        state = DrawingState::readyToFinish;
}

#pragma once

// Where the boundary drawing screen stands: nothing drawn yet, about to draw, adding points, ready to
// close the shape, closed, saved.
enum class DrawingState { none, preEditing, addMorePoint, readyToFinish, finished, saved };

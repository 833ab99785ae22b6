#pragma once

#include <optional>

// One recorded edit of a list: the value taken out and where it was, the value put in and where it
// went. An insertion has no old side, a removal no new side.
template<typename Value>
struct UndoRedoStep
{
    std::optional<Value> oldValue;
    std::optional<int> oldValueIndex;
    std::optional<Value> newValue;
    std::optional<int> newValueIndex;

    // The same edit the other way round.
    UndoRedoStep flip() const { return UndoRedoStep { newValue, newValueIndex, oldValue, oldValueIndex }; }

    // Each side is a value with its index or nothing at all, and at least one side is there.
    bool isWellFormed() const
    {
        const bool oldSide = oldValue.has_value() && oldValueIndex.has_value();
        const bool newSide = newValue.has_value() && newValueIndex.has_value();
        const bool oldHalf = oldValue.has_value() != oldValueIndex.has_value();
        const bool newHalf = newValue.has_value() != newValueIndex.has_value();
        return !oldHalf && !newHalf && (oldSide || newSide);
    }
};

#pragma once

#include <QString>

// Anything a selection control can list: the control shows each element by its text.
class SearchSelectionElement
{
public:
    virtual ~SearchSelectionElement() = default;
    virtual QString toString() const = 0;

protected:
    SearchSelectionElement() = default;
    SearchSelectionElement(const SearchSelectionElement&) = default;
    SearchSelectionElement& operator=(const SearchSelectionElement&) = default;
};

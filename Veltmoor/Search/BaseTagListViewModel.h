#pragma once

#include "Veltmoor/Views/BaseViewModel.h"

#include <QStringList>

// The token texts of a token picker, replaced as a whole.
class BaseTagListViewModel : public BaseViewModel
{
public:
    QStringList tags;

    int numberOfTags() const { return int(tags.size()); }
    // Only rows the token list counted are asked for.
    QString tag(int index) const { return tags.value(index); }
};

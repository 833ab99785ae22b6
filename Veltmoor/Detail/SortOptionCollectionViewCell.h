#pragma once

#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

namespace platform {
class Label;
} // namespace platform

// One option of the sort panel: a radio ring with a dot that shows on the current option, and the title.
class SortOptionCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit SortOptionCollectionViewCell(QWidget* parent = nullptr);

    // Outlets, connected by the panel's item layout.
    QPointer<platform::View> radioButtonOutterCircle;
    QPointer<platform::View> radioButtonInnerCircle;
    QPointer<platform::Label> label;

    // The title shown, or the empty text.
    QString title() const;
    // The current option: teal title, dot shown; any other: slate title, no dot.
    void selectCell(bool selected);

    static constexpr double ringSize = 18;
    static constexpr double dotSize = 8;

protected:
    void awakeFromNib();
    void layoutSubviews() override;
};

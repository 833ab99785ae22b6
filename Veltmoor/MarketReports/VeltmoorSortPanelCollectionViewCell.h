#pragma once

#include "Veltmoor/Search/SortOption.h"
#include "platform/ui/CollectionViewCell.h"

#include <QPointer>

#include <memory>

namespace platform {
class Button;
class Label;
} // namespace platform

// One row of a VeltmoorSortPanel: the option's name, a dot when it is chosen, and on the title row the
// close button.
class VeltmoorSortPanelCollectionViewCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    static inline const QString Identifier = QStringLiteral("VeltmoorSortPanelCollectionViewCell");

    explicit VeltmoorSortPanelCollectionViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> label;
    QPointer<platform::View> dotView;
    QPointer<platform::Button> button;

    void configure(const std::shared_ptr<SortOption>& option, bool isFirstCell);
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;
};

#pragma once

#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <utility>

namespace platform {
class Button;
class View;
} // namespace platform

// A search row of round toggle buttons, one per choice, each tagged with its choice's raw value. Any
// number of choices may be on together, except "any", which always stands alone. The owner reads the
// selection from selectedIndeces; the row tells no one.
class SearchSelectorTableViewCell : public BaseSearchTableViewCell, public BaseSearchTableViewCellViewSource
{
    Q_OBJECT

public:
    // One button per title, tagged with the number beside it, in this order.
    using Choices = QList<std::pair<QString, int>>;

    explicit SearchSelectorTableViewCell(
        const Choices& choices = {}, const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QList<QPointer<platform::Button>> buttons;
    QPointer<platform::View> backgroundFill;
    // The tags of the selected buttons in the order they were chosen, each once.
    QList<int> selectedIndeces;

    virtual void awakeFromNib() override;
    virtual void deselectAllButtons();
    // Turns one button on or off.
    virtual void saveSelection(platform::Button* button);
    // The looks alone: neither the selection nor any other button changes.
    virtual void pSelectButton(platform::Button* button);
    virtual void pDeselectButton(platform::Button* button);

    // The touch action of every button; a plain row has no rule for it.
    virtual void selectButton(platform::Button* button);

    platform::View* getContainerView() override { return backgroundFill; }

protected:
    void prepareForReuse() override;
    void layoutSubviews() override;
    // A tap: "any" (`anyTag`), or any button while "any" is on, clears the row first.
    void selectAlone(platform::Button* button, int anyTag);
};

#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

namespace platform {
class Button;
class ImageView;
class Label;
} // namespace platform

class ShowMoreTableViewCell;

class ShowMoreTableViewCellDelegate
{
public:
    virtual ~ShowMoreTableViewCellDelegate() = default;
    virtual void showMoreTableViewCellTouchedMoreButton(ShowMoreTableViewCell* cell, platform::Button* button) = 0;
};

// The row under a short preview list of listings: either a "more" row (an image and a button) or a
// message row (a text), at most one of them shown. Made from the layout "ShowMoreTableViewCell".
class ShowMoreTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    explicit ShowMoreTableViewCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<ShowMoreTableViewCellDelegate> delegate;

    // Outlets, connected by the layout.
    QPointer<platform::ImageView> moreImgView;
    QPointer<platform::View> moreCell;
    QPointer<platform::Label> label;
    QPointer<platform::View> labelCell;
    QPointer<platform::Button> moreButton;

    // The layout "ShowMoreTableViewCell": the more row with its tinted image and button, and the
    // message row.
    static void registerNib();
    // A row from that layout, registering it first when needed: the row with its more button and its message line.
    static ShowMoreTableViewCell* fromNib();

    void awakeFromNib();
    void hideAllCells();
    void showMoreCell();
    void showLabelCell(const QString& text);
    void moreButtonTouched(platform::Button* button);

private:
    void setupSubview();
};

#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/TagListView/cell/TagView/TagView.h"
#include "VeltmoorUtils/Enums/TagViewMode.h"
#include "platform/ui/CollectionViewCell.h"

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>

#include <optional>

namespace platform {
class Button;
}
class TagCollectionViewCell;

// What a bubble cell reports; the cell is the sender, its tag holds the bubble's row.
class TagCollectionViewCellDelegate : public platform::Delegate
{
public:
    virtual ~TagCollectionViewCellDelegate() = default;
    virtual void tagCollectionViewCellCloseButtonTouched(TagCollectionViewCell* cell, platform::Button* button) = 0;
    virtual void tagCollectionViewCellEditButtonTouched(TagCollectionViewCell*, platform::Button*) { }
    virtual void tagCollectionViewCellAddButtonTouched(TagCollectionViewCell*, platform::Button*) { }
    virtual bool textFieldShouldBeginEditing(TagCollectionViewCell*) { return true; }
    virtual void tagCollectionViewCellSearch(TagCollectionViewCell*, const QString& /*text*/) { }
    virtual void tagCollectionViewCellEntered(TagCollectionViewCell*, const std::optional<QString>& /*text*/) { }
    virtual void tagCollectionViewCellReturned(TagCollectionViewCell*) { }
};

// The collection cell that carries one bubble, and an edit button (a pencil) that can show at its
// right.
class TagCollectionViewCell : public platform::CollectionViewCell, private TagViewDelegate
{
    Q_OBJECT

public:
    explicit TagCollectionViewCell(QWidget* parent = nullptr);
    ~TagCollectionViewCell() override;

    // Made on first use: clear, the "pencil" image fitted.
    platform::Button* editButton();
    TagView* tagView() const { return m_tagView; }
    platform::DelegateRef<TagCollectionViewCellDelegate> delegate;

    // The view's own tag (the bubble's row) stays reachable beside the bubble setter below.
    using platform::View::setTag;
    void setTag(const QString& text, const QColor& textColor, const QColor& color, TagViewMode mode,
        const std::optional<QImage>& buttonImage);
    void setTagAccessibility(const QString& text);
    // Rounds the bubble (half its height) or not, shows the edit button or not, and lays the bubble
    // out: pinned to the cell, or `size` wide (giving way to the edit button) beside it.
    void setTagSize(const QSizeF& size, bool isRoundCorner, bool showEditButton);
    void editButtonTouched(platform::Button* sender);

    // Where the search field's cell ends, whatever width the layout gives it: its row's end.
    std::optional<double> stretchesToX;

    void prepareForReuse() override;
    void applyLayoutAttributes(const platform::CollectionViewLayoutAttributes& attributes) override;

private:
    void tagViewCloseButtonTouched(TagView*, platform::Button* button) override;
    void tagViewAddButtonTouched(TagView*, platform::Button* button) override;
    bool textFieldShouldBeginEditing(TagView*) override;
    void tagViewSearch(TagView*, const QString& text) override;
    void tagViewEntered(TagView*, const std::optional<QString>& text) override;
    void tagViewReturned(TagView*) override;

    platform::Button* m_editButton = nullptr;
    TagView* m_tagView = nullptr;
};

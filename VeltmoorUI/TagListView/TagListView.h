#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/TagListView/cell/TagCollectionViewCell.h"
#include "VeltmoorUtils/Enums/TagListViewMode.h"
#include "VeltmoorUtils/Enums/TagListViewType.h"
#include "VeltmoorUtils/Enums/TagViewMode.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>

#include <optional>

namespace platform {
class AnchorConstraint;
class Button;
class CollectionViewFlowLayout;
class GestureRecognizer;
class Label;
class TextField;
} // namespace platform
class TagListView;

// What the list shows: it keeps no tags of its own and asks again at every reload. The optional
// answers give the list's defaults.
class TagListViewDataSource : public platform::Delegate
{
public:
    virtual ~TagListViewDataSource() = default;
    // Never negative; the section is always 0.
    virtual int tagListViewNumberOfItems(TagListView* tagListView, int section) = 0;
    virtual std::optional<QString> tagListViewTextAt(TagListView* tagListView, const platform::IndexPath& path) = 0;
    virtual TagViewMode tagListViewTagViewModeAt(TagListView* tagListView, const platform::IndexPath& path) = 0;
    // None: the list's tagColor.
    virtual std::optional<QColor> tagListViewColorAt(TagListView*, int /*row*/) { return std::nullopt; }
    // None: white.
    virtual std::optional<QColor> tagListViewLabelTextColorAt(TagListView*, int /*row*/) { return std::nullopt; }
    // None: the bubble keeps bold 11.
    virtual std::optional<QFont> tagListViewLabelFontAt(TagListView*, int /*row*/) { return std::nullopt; }
    // None: no border.
    virtual std::optional<QColor> tagListViewBorderColorAt(TagListView*, int /*row*/) { return std::nullopt; }
};

// What the list reports; every call but the removal has a default that does nothing.
class TagListViewDelegate : public platform::Delegate
{
public:
    virtual ~TagListViewDelegate() = default;
    // The remove button of the bubble at `row` was touched.
    virtual void tagListViewRemoveTagAtRow(TagListView* tagListView, int row) = 0;
    // The list is about to animate to `height`.
    virtual void tagListViewWillAnimateToHeight(TagListView*, double /*height*/, bool /*isExpanded*/) { }
    // The header's add button or the add bubble was touched.
    virtual void tagListViewAddButtonTouched(TagListView*, platform::Button*) { }
    // Whether the search field may begin editing.
    virtual bool textFieldShouldBeginEditing(platform::TextField*) { return true; }
    // The search field's text is about to become `text` (empty when it was cleared).
    virtual void tagListViewSearch(TagListView* /*tagListView*/, const QString& /*text*/) { }
    virtual void tagListViewDidSelect(TagListView*, int /*row*/) { }
    // The search field ended editing with this text.
    virtual void tagListViewEntered(TagListView*, const std::optional<QString>& /*text*/) { }
    // Return in the search field, once its editing has ended.
    virtual void tagListViewReturned(TagListView*) { }
    // A tap on the list that hit no bubble.
    virtual void tagListViewHandleTapGesture(TagListView*, platform::GestureRecognizer*) { }
};

// Tags as rounded bubbles wrapped left to right in a collection view under an optional header.
//
// Modes: none (no header, scrolls), buttonAddition (header with count badge and add button, an add
// bubble after the tags, rows limited), typeAddition (no header, scrolls, an inline search field
// after the tags, also when there are none), button (no header, rows limited). In the limited modes
// the last allowed row ends with a "+ N more" bubble when the tags do not fit.
class TagListView : public platform::View,
                    private platform::CollectionViewDataSource,
                    private platform::CollectionViewDelegate,
                    private TagCollectionViewCellDelegate
{
    Q_OBJECT

public:
    static constexpr double defaultHeight = 40;
    static constexpr double defaultCellHeight = 25;
    static constexpr double topAndBottomInset = 15;
    static constexpr double headerViewMaxY = defaultCellHeight + 10;
    static constexpr double bottomPadding = 19;
    static constexpr QSizeF addTagCellSize { 25, 25 };
    static constexpr QSizeF textTagCellDefaultSize { 181, 25 };
    static constexpr double minimumInteritemSpacing = 6;
    static constexpr double minimumLineSpacing = 10;
    // The images of the add bubble and of a bubble's remove button; none when the app lacks them.
    static std::optional<QImage> addTagImage();
    static std::optional<QImage> removeBubbleImage();

    explicit TagListView(QWidget* parent = nullptr);
    explicit TagListView(const QRectF& frame, QWidget* parent = nullptr);
    ~TagListView() override;

    // Outlets, filled by the "TagListView" nib.
    platform::Label* titleLabel = nullptr;
    platform::Label* countLabel = nullptr;
    platform::Button* addButton = nullptr;
    platform::AnchorConstraint* addButtonLeadingConstraint = nullptr;
    platform::View* headerView = nullptr;
    platform::CollectionViewFlowLayout* layout = nullptr;
    platform::CollectionView* collectionView() const { return m_collectionView; }
    platform::View* separatorLine = nullptr;

    // Held without ownership.
    platform::DelegateRef<TagListViewDataSource> dataSource;
    platform::DelegateRef<TagListViewDelegate> delegate;

    // The search field's cell size; its width becomes the rest of its row when the cell is filled.
    QSizeF textTagCellSize = textTagCellDefaultSize;
    bool isCollectionViewExpanded = false;
    TagListViewType type = TagListViewType::none;
    // When set, the next fill of the search field's cell focuses its field 0.01 s later and clears
    // the flag.
    bool activateSearchTextField = false;
    // Rows the limit allows (at least 1); the more bubble closes the last of them.
    int maxNumberOfVisibleRows = 2;

    // ---- State and header (see the class comment)

    TagListViewMode mode() const { return m_mode; }
    void set(TagListViewMode mode);
    QColor tagColor() const { return m_tagColor; }
    void set(const QColor& tagColor);
    void setTitle(const std::optional<QString>& title);
    bool separatorHidden() const;
    void setSeparatorHidden(bool hidden);
    std::optional<QString> placeholder() const { return m_placeholder; }
    void setTextFieldPlaceholder(const std::optional<QString>& placeholder) { m_placeholder = placeholder; }
    void showHeaderView(bool show);
    // The number of tags last reported; it shows in the badge, which hides at 0 with the add button
    // moving in from 30 to 0 points.
    int numberOfItems() const { return m_numberOfItems; }
    void setNumberOfItems(int count);
    // The badge and the add button fade out while expanding.
    void updateHeaderSubviews(bool isExpanding);

    // The inline search field's text.
    QString searchText() const { return m_searchText; }
    // Stores the text and shows it in a search field on screen.
    void setSearchText(const QString& text);
    // The inline search field while it is on screen.
    platform::TextField* searchTextField() const;
    // Empties the search text and refills the section's last item (nothing in mode none).
    void clearTextField(int section);
    void clearTextFieldInLastSection();

    // Section 0 from `row` to the last item; empty when the row is not below numberOfItems().
    QList<platform::IndexPath> indexPaths(int fromRow) const;
    // Removes the bubble of a tag the data source no longer reports and renumbers those after it.
    void deleteTag(int row);

    // ---- Reloading and the row limit

    void resetLayoutVariables();
    // A full reload; 0.3 s later the list takes its new height, animated or not.
    void reloadData(bool animated);
    void reloadItems(const QList<platform::IndexPath>& paths);
    void deleteItem(const platform::IndexPath& path);
    // The row limit's state, read back by tests and owners.
    int currentVisibleRow() const { return m_currentVisibleRow; }
    double collectionViewWidth() const { return m_collectionViewWidth; }
    std::optional<platform::IndexPath> moreCellIndexPath() const { return m_moreCellIndexPath; }

    // ---- Height

    // The height the list needs now: at least 40, the bubbles (two rows at most) under the header.
    double viewHeight();
    // Sets the list's height constraint (its frame height when it has none).
    void update(double height);
    void adjustHeightAfter(double delay, bool animated);
    void animateViewHeight(bool isExpanding);
    void animateView(double toHeight, bool isExpanding, platform::AnimationCompletion completion = {});

    // ---- Heights without a list

    static QList<QSizeF> estimateCellSizes(
        const QStringList& tags, const QList<TagViewMode>& modes, const QSizeF& maxTagSize, const QFont& font);
    static double numberOfRows(double collectionViewWidth, const QList<double>& cellWidths);
    static double collectionViewHeightForWidth(double width, const QStringList& tags, const QList<TagViewMode>& modes,
        const QSizeF& maxSize, TagListViewMode tagListViewMode, double maxNumOfRows = 2,
        const QFont& font = TagView::labelFont());
    static double heightForWidth(double width, const QStringList& tags, const QList<TagViewMode>& modes,
        const QSizeF& maxSize, TagListViewMode tagListViewMode);
    static QSizeF maxCellSize(double width);
    // The width of `text` in `font` within `maxSize`, as CGSize::estimateSize gives it. Bubble texts
    // are measured again at every layout pass and by every class-level height: the answers are
    // kept, so a list of many tokens lays out within a frame.
    static double textWidth(const QString& text, const QFont& font, const QSizeF& maxSize);

    static void registerNib();

private:
    void setUpSubviews();
    void addButtonTouched(platform::Button* sender);
    void handleTapGesture(platform::GestureRecognizer* recognizer);
    double collectionViewWidthWithoutSidePaddings() const;
    void setSectionInsetTop(double top);

    // Collection answers.
    int numberOfItems(platform::CollectionView*, int section) override;
    platform::CollectionViewCell* cellForItem(platform::CollectionView*, const platform::IndexPath& path) override;
    std::optional<QSizeF> sizeForItem(
        platform::CollectionView*, platform::CollectionViewLayout*, const platform::IndexPath& path) override;
    void didSelectItem(platform::CollectionView*, const platform::IndexPath& path) override;

    // Cells.
    void setupTagCell(TagCollectionViewCell* cell, const platform::IndexPath& path);
    void setupMoreCell(TagCollectionViewCell* cell, const platform::IndexPath& path);
    void setupLastCell(TagCollectionViewCell* cell, const platform::IndexPath& path);
    TagViewMode modeAt(const platform::IndexPath& path);
    QSizeF sizeOfTagCell(const platform::IndexPath& path);
    QSizeF sizeOfMoreTagCell(const platform::IndexPath& path, const QFont& font);
    QString moreText(int row) const;
    QSizeF size(const QSizeF& size, const platform::IndexPath& path);

    // Bubble events.
    void tagCollectionViewCellCloseButtonTouched(TagCollectionViewCell* cell, platform::Button* button) override;
    void tagCollectionViewCellAddButtonTouched(TagCollectionViewCell* cell, platform::Button* button) override;
    bool textFieldShouldBeginEditing(TagCollectionViewCell* cell) override;
    void tagCollectionViewCellSearch(TagCollectionViewCell* cell, const QString& text) override;
    void tagCollectionViewCellEntered(TagCollectionViewCell* cell, const std::optional<QString>& text) override;
    void tagCollectionViewCellReturned(TagCollectionViewCell* cell) override;

    platform::CollectionView* m_collectionView = nullptr;
    TagListViewMode m_mode = TagListViewMode::none;
    QColor m_tagColor;
    QString m_searchText;
    std::optional<QString> m_placeholder;
    int m_numberOfItems = 0;
    int m_currentVisibleRow = 0;
    double m_collectionViewWidth = 0;
    std::optional<platform::IndexPath> m_moreCellIndexPath;
};

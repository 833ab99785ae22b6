#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/BaseView.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <QString>

#include <optional>

namespace platform {
class AnchorConstraint;
class Button;
class Label;
class View;
} // namespace platform
class BaseSearchTableViewCell;

// Where a search row puts its title and its content.
enum class TitleLayout { none, centerTitle, top, topLeft, topLeftFullBottomWidth, centerLeft };

// Gives a search row its content and the layouts' optional extras.
class BaseSearchTableViewCellViewSource : public platform::Delegate
{
public:
    virtual ~BaseSearchTableViewCellViewSource() = default;
    virtual platform::View* getContainerView() = 0;
    // A fixed width of the content in centerLeft.
    virtual std::optional<double> getContainerWidth() { return std::nullopt; }
    // A view right of the title in topLeft.
    virtual platform::View* getBarView() { return nullptr; }
    // The content's distance from the card's bottom in topLeft and topLeftFullBottomWidth; none
    // keeps the content at its current height.
    virtual std::optional<int> getBottomPadding() { return std::nullopt; }
};

class BaseSearchTableViewCellDelegate : public platform::Delegate
{
public:
    virtual ~BaseSearchTableViewCellDelegate() = default;
    // After a tap on the chevron, with the row's new state.
    virtual void searchTableViewCell(BaseSearchTableViewCell* cell, bool cellWillExpand) = 0;
};

// The white card with a thin shadow that every row of the search form is: a title, a chevron that
// collapses or expands the row, and the row's own content placed by one of the title layouts. The
// row never changes its own height: its owner lays it out again at the height the state asks for.
class BaseSearchTableViewCell : public platform::TableViewCell, public BaseViewDelegate
{
    Q_OBJECT

public:
    static constexpr double itemHeight = 32;
    static constexpr double itemLineSpacing = 10;
    static constexpr double buttonWidthRatio = 1.5;
    static constexpr int listingStatusViewTag = 3;
    static constexpr int listingActivityViewTag = 5;
    static constexpr double leftPadding = 20;
    static constexpr double rightPadding = 20;
    static constexpr double titleTopPadding = 10;
    static constexpr double titleHeight = 52;
    static constexpr double titleBottomPadding = 10;
    static constexpr double titleViewHeight = titleTopPadding + titleHeight + titleBottomPadding;
    static constexpr double baseViewBottomSpacing = 20;
    static constexpr double insetsBottomOffset = 3;
    static constexpr double buttonWidth = 44;
    static constexpr platform::EdgeInsets chevronButtonImageInsets { 14, 14, 14, 14 };
    static constexpr platform::EdgeInsets shadowViewInsets { 0, 0, 3, 0 };
    static constexpr platform::EdgeInsets listingShadowViewInsets { 0, 0, 5, 0 };
    static constexpr platform::EdgeInsets baseViewInsets { 0, leftPadding, 0, rightPadding };
    static constexpr double defaultShadowCornerRadius = 3;

    explicit BaseSearchTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    // Free for the owner's use; the row never reads it.
    QString id;
    double shadowCornerRadius = defaultShadowCornerRadius;
    // Kept for rows that expand an inner part; never read here.
    bool isSubviewExpanded = false;
    platform::DelegateRef<BaseSearchTableViewCellViewSource> viewSource;
    platform::DelegateRef<BaseSearchTableViewCellDelegate> baseDelegate;

    bool isCellExpanded() const { return m_cellExpanded; }
    // Every assignment turns the chevron: up when expanded, down when collapsed.
    void setCellExpanded(bool expanded);

    platform::View* shadowView();
    platform::View* baseView();
    platform::Label* titleLabel();
    platform::Button* chevronUpButton();

    virtual void awakeFromNib() { }
    virtual void set(const QString& title);
    // Shows or hides the chevron, then arranges title and content.
    void setTitleLayout(TitleLayout layout, bool showCollapsibleButton = false);
    virtual void centerLeftConstraints();
    QString accessibilityPrefixTitle(BaseView* view) override;
    virtual void chevronUpButtonTouched(platform::Button* button);

protected:
    void layoutSubviews() override;

private:
    void showCollapsibleButton(bool show);
    void centreChevronOnTitle();
    void noneConstraints();
    void centerTitleConstraints();
    void topConstraints();
    void topLeftConstraints(bool fullBottomWidth);
    void pinBaseView(const platform::EdgeInsets& insets);
    void pinShadowView(const platform::EdgeInsets& insets);
    platform::View* takeContainer();
    double fitTitle();

    bool m_cellExpanded = false;
    platform::View* m_shadowView = nullptr;
    platform::View* m_baseView = nullptr;
    platform::Label* m_titleLabel = nullptr;
    platform::Button* m_chevronUpButton = nullptr;
    platform::AnchorConstraint* m_chevronWidth = nullptr;
    platform::AnchorConstraint* m_chevronTop = nullptr;
};

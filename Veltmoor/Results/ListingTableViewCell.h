#pragma once

#include "VeltmoorUI/Cell/TableView/BaseSearchTableViewCell.h"
#include "platform/core/AttributedString.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class ListingInfoView;
class PaddingLabel;
namespace platform {
class Button;
class ImageView;
class Label;
class View;
} // namespace platform

// The row of one listing in the results list (and of one tagged item in the tags list): the photo
// with up to three pills (open house, status, exclusivity), three lines of facts, a check circle
// that selects the row for the bulk actions and tints it, and the tag and discuss buttons. The row
// keeps no record: callers push texts, colours, identifiers and callbacks into it.
class ListingTableViewCell : public BaseSearchTableViewCell, public BaseSearchTableViewCellViewSource
{
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("ListingTableViewCell");
    static constexpr double height = 330;
    static constexpr double listingCellShadowCornerRadius = 5;
    // The pills' top-constraint priorities: the open-house pill's wins over the status pill's only
    // when its setter got a text.
    static constexpr float openHouseWithTextPriority = 1000;
    static constexpr float openHouseWithoutTextPriority = 500;
    static constexpr float statusWithTextPriority = 750;
    static constexpr float statusWithoutTextPriority = 250;

    explicit ListingTableViewCell(const QString& reuseIdentifier = identifier, QWidget* parent = nullptr);
    // The layout "ListingTableViewCell" with a row as its owner.
    static void registerNib();
    // A row made as the table makes it: the layout loaded and awake.
    static ListingTableViewCell* make();

    // Outlets, filled by the layout.
    QPointer<platform::Button> selectButton;
    QPointer<platform::ImageView> imgView;
    QPointer<platform::Label> openHouseLabel;
    QPointer<PaddingLabel> statusLabel;
    QPointer<platform::Label> exclusiveLabel;
    QPointer<platform::View> priceLabelContainer;
    QPointer<platform::Label> buildingPriceLabel;
    QPointer<platform::Label> avgPriceLabel;
    QPointer<ListingInfoView> listingInfoView;
    QPointer<platform::Button> tagButton;
    QPointer<platform::Button> discussButton;
    QPointer<platform::View> containerView;
    // The view the pills stand in (the photo's area).
    QPointer<platform::View> pillsView;

    std::function<void(platform::Button*)> multiSelectButtonClosure;
    std::function<void(platform::Button*)> tagButtonClosure;
    std::function<void(platform::Button*)> discussButtonClosure;
    std::function<std::optional<QString>(bool selected)> selectionLabelClosure;

    // The selection tint, made on first use.
    platform::View* transparentOverlay();
    platform::Label* addressLabel() const { return m_addressLabel; }
    std::optional<QString> address() const { return m_address; }
    bool isCellSelected() const { return m_selected; }
    float openHouseTopPriority() const { return m_openHouseTopPriority; }
    float statusTopPriority() const { return m_statusTopPriority; }

    void awakeFromNib() override;
    void prepareForReuse() override;

    platform::View* getContainerView() override;

    // Actions.
    void selectButtonTouched(platform::Button* sender);
    void tagButtonTouched(platform::Button* sender);
    void discussButtonTouched(platform::Button* sender);

    void setCellSelected(bool selected, bool animated = true);
    void setOpenhouse(const std::optional<QString>& text, const std::optional<QString>& accID);
    void setStatus(const std::optional<QString>& text, const std::optional<QColor>& textColor,
        const std::optional<QColor>& backgroundColor, const std::optional<QString>& accID);
    void setExclusive(const std::optional<QString>& text, const std::optional<QString>& accID);
    void setBuildingCell(bool isBuilding);
    void setBuildingAvgPrice(const std::optional<QString>& text, const std::optional<QString>& accID);
    void setTagButtonColor(const QColor& color);

    void setAddress(const std::optional<QString>& text, const std::optional<QString>& accID,
        const std::optional<QString>& accLabel, const std::optional<QString>& accValue);
    void setListingType(const std::optional<QString>& text, const std::optional<QString>& accID);
    void setNeighborhood(const std::optional<QString>& text, const std::optional<QString>& accID);
    void setPrice(const std::optional<QString>& text, const std::optional<platform::AttributedString>& attributedText,
        const std::optional<QString>& accID);
    void addBasicInfo(const std::optional<QString>& text, const std::optional<QString>& accID);

    platform::Label* label() const;
    static platform::View* verticalSeparator();
    // Places the pills by their priorities (the layout pass does it too).
    void layoutPills();

protected:
    void layoutSubviews() override;

private:
    void setupSubview();
    void updateSubviews(bool selected);
    void updateAccessibilityIDs(bool selected);
    // The grey type and neighbourhood texts of the second line; the neighbourhood shrinks to fit.
    void addToLine2(const std::optional<QString>& text, const std::optional<QString>& accID, bool scaled);
    static void sizePill(platform::Label* pill, const std::optional<QString>& text, double height);

    std::optional<QString> m_address;
    QPointer<platform::Label> m_addressLabel;
    QPointer<platform::View> m_transparentOverlay;
    bool m_selected = false;
    float m_openHouseTopPriority = openHouseWithoutTextPriority;
    float m_statusTopPriority = statusWithoutTextPriority;
};

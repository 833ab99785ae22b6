#pragma once

#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <memory>

namespace platform {
class ImageView;
class Label;
class StackView;
class View;
} // namespace platform
class AddressTypeahead;

// The row of every building typeahead list: a round thumbnail, the building's name and address, its
// neighborhood and type, and its active listing counts; or, for a text that found nothing, a no-results
// message. The building token picker lays a check mark over the thumbnail of a chosen building.
class AddressSearchTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static constexpr double buildingThumbnailImageWidth = 45;
    static constexpr double rowHeight = 74;

    explicit AddressSearchTableViewCell(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    platform::ImageView* buildingImage() const { return m_buildingImage; }
    platform::Label* cellTitleLabel() const { return m_cellTitleLabel; }
    platform::Label* cellNeighborhoodAndTypeLabel() const { return m_cellNeighborhoodAndTypeLabel; }
    platform::Label* cellActiveSalesLabel() const { return m_cellActiveSalesLabel; }
    platform::View* stackView() const { return m_stackView; }
    platform::Label* noResultsLabel() const { return m_noResultsLabel; }
    platform::Label* noResultsSubtext() const { return m_noResultsSubtext; }
    platform::View* noResultView() const { return m_noResultView; }
    // The check mark over the thumbnail, made on first use; hidden at first.
    platform::ImageView* taggedImgView();

    // Fills the row from a hit; a text the hit lacks leaves its label as it was.
    void setUpAppearance(const AddressTypeahead& result);
    // The no-results message in place of the building.
    void setUpAsNoResultsCell();
    // For the token picker: true shows the no-results area alone, false the building (check mark included).
    void showNoResultsCell(bool show);
    void showTagged(bool tagged);

    // Rows of these lists run edge to edge.
    platform::EdgeInsets layoutMargins() const { return {}; }

protected:
    void layoutSubviews() override;

private:
    platform::ImageView* m_buildingImage = nullptr;
    platform::Label* m_cellTitleLabel = nullptr;
    platform::Label* m_cellNeighborhoodAndTypeLabel = nullptr;
    platform::Label* m_cellActiveSalesLabel = nullptr;
    platform::View* m_stackView = nullptr;
    platform::Label* m_noResultsLabel = nullptr;
    platform::Label* m_noResultsSubtext = nullptr;
    platform::View* m_noResultView = nullptr;
    QPointer<platform::ImageView> m_taggedImgView;
};

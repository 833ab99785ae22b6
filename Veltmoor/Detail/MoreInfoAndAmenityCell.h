#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/core/AttributedString.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QUrl>

#include <optional>
#include <utility>

class MoreInfoAndAmenityCell;
class VeltmoorButton;
namespace platform {
class StackView;
} // namespace platform

// The two kinds of section the row serves report taps through their own interfaces.
class FeaturesAndAmenityCellDelegate
{
public:
    virtual ~FeaturesAndAmenityCellDelegate() = default;
    virtual void featuresAndAmenitiesCellTapped() = 0;
};

class MoreInfoItemsCellDelegate
{
public:
    virtual ~MoreInfoItemsCellDelegate() = default;
    virtual void moreInfoItemsCellTapped() = 0;
    // A link of the row was tapped. The row opens nothing itself: the delegate decides, and opens
    // only web addresses. A delegate that shows no links may leave this as it is.
    virtual void moreInfoItemsCell(MoreInfoAndAmenityCell* cell, const QUrl& tappedLink)
    {
        Q_UNUSED(cell);
        Q_UNUSED(tappedLink);
    }
};

// One row of the features-and-amenities, more-info and building-and-lot sections, in one of four
// modes chosen by the screen for each row: a title with an icon, a title with a value, a title that
// is itself a link, or a row of link pills. Reuse undoes everything the link modes add.
class MoreInfoAndAmenityCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit MoreInfoAndAmenityCell(QWidget* parent = nullptr);

    // Holds the link pills of the link-list mode; hidden otherwise.
    QPointer<platform::StackView> stackView;
    // The link of the single-link mode; none otherwise.
    std::optional<QUrl> url;

    // Not owned; the row has at most one of the two, the one of the section it shows.
    WeakDelegate<FeaturesAndAmenityCellDelegate> featuresAndAmenitiesDelegate;
    WeakDelegate<MoreInfoItemsCellDelegate> moreInfoDelegate;

    // A title with an icon, tinted black.
    void setUpAppearance(const QString& title, const QImage& cellImage);
    // A title with a value; the value "NA" (exactly that) is grey, every other value black.
    void setUpAppearance(const QString& title, const QString& cellDescription);
    // A centred title standing for `cellURL`: a tap on the row hands that link to the delegate.
    void setUpAppearance(const QString& title, const QUrl& cellURL);
    // A pill per link, in order, with no title or value.
    void setUpAppearance(const QList<std::pair<QString, QUrl>>& links);

    void prepareForReuse() override;
    // What a tap anywhere on the row does.
    void cellTapped();
    // What a tap on a link pill does: hands the pill's link to the more-info delegate.
    void touchedButton(VeltmoorButton* sender);

    bool isSingleLink() const { return m_singleLink; }

protected:
    void layoutSubviews() override;

private:
    void setTitle(const QString& title, platform::TextAlignment alignment);

    bool m_singleLink = false;
};

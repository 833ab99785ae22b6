#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"

#include <QPointer>

class Conversation;

// One row of the discussions list: the other participant, the listing's address or the building's
// name, the date of the last change, the last message, a picture and the unread dot. The same row is
// the single "no discussions" row of an empty list.
class MessagesTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 88;
    static constexpr double selectionFadeDuration = 0.2;
    // The date of the last change, as the row shows it before upper-casing.
    static inline const QString dateFormat = QStringLiteral("MMM dd, ''yy");

    explicit MessagesTableViewCell(QWidget* parent = nullptr);

    QPointer<platform::Label> nameLabel;
    QPointer<platform::Label> timeLabel;
    QPointer<platform::Label> messageLabel;
    QPointer<platform::ImageView> profileImage;
    QPointer<platform::Label> companyLabel;
    QPointer<platform::Label> relatedItemLabel;
    QPointer<platform::View> separator;
    QPointer<platform::View> unreadMarker;
    QPointer<platform::Label> noResultsLabel;
    bool isNoResultsCell = false;

    void setUpAsNoResultsCell();
    // Sets every view again, so a reused row carries nothing of the discussion it showed before.
    // `forAllMessages`: the picture is the listing's or building's rather than the participant's.
    void setUpAppearance(const Conversation& conversation, bool forAllMessages);

    void setSelected(bool selected, bool animated) override;

protected:
    void layoutSubviews() override;
};

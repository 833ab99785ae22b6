#pragma once

#include "platform/ui/Delegate.h"
#include "platform/ui/CollectionViewCell.h"

#include <QPointer>
#include <QString>

namespace platform {
class GestureRecognizer;
class ImageView;
class Label;
} // namespace platform

class SharingContactCellDelegate;
class SharingViewContact;

// One bubble of the sharing sheet: a round picture above a name. Either the "NEW" bubble or a person
// who already discusses the subject; a tap is reported to the delegate, never acted on here.
class SharingContactCell : public platform::CollectionViewCell
{
    Q_OBJECT

public:
    explicit SharingContactCell(QWidget* parent = nullptr);

    QPointer<platform::ImageView> contactImage;
    QPointer<platform::Label> nameLabel;
    platform::DelegateRef<SharingContactCellDelegate> delegate;
    QString contactEmail;
    QString contactName;

    // The plus picture and "NEW"; a tap asks for a new discussion.
    void setUpAsAddCell(double width);
    // The person's photo over their initials (or the default agent picture) and their name; a tap asks
    // for their discussions.
    void setUpAppearance(const SharingViewContact& contact, double width);

    void newDiscussionCellTapped(platform::GestureRecognizer& sender);
    // The person as first and second word of the name, with the cell's e-mail.
    void contactCellTapped(platform::GestureRecognizer& sender);

    void layoutSubviews() override;

private:
    // Replaces every recogniser of the cell by one tap with `action`.
    void replaceTap(void (SharingContactCell::*action)(platform::GestureRecognizer&));
    double m_width = 0;
};

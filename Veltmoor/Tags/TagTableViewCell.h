#pragma once

#include "platform/ui/Delegate.h"
#include "VeltmoorUI/Protocol/SlideableCell.h"
#include "platform/ui/TableViewCell.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace platform {
class Button;
class ImageView;
class Label;
class View;
} // namespace platform

// A row of the tag lists: the selection mark, the tag's text with its item count and the alert bell on a
// front view that slides left to uncover the edit and alert buttons behind it.
class TagTableViewCell : public platform::TableViewCell, public SlideableCell
{
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("TagTableViewCell");
    static constexpr double buttonWidth = 60;
    static constexpr double pullDistance = 35;
    static constexpr double overpull = 30;
    // The title's place in the row: from the mark to short of the bell.
    static constexpr double titleLeft = 50;
    static constexpr double titleRightMargin = 45;
    static double titleWidth(double rowWidth);

    explicit TagTableViewCell(const QString& reuseIdentifier = identifier, QWidget* parent = nullptr);

    // "iosNotifications" for true, "iosNotificationsOff" for false; none when the image is missing.
    static std::optional<QImage> notificationImage(bool alerted);

    QPointer<platform::ImageView> activeImageView;
    QPointer<platform::Label> titleLabel;
    QPointer<platform::ImageView> notificationImageView;
    QPointer<platform::Button> editButton;
    QPointer<platform::Button> notificationButton;
    QPointer<platform::View> slideableBackgroundView;

    // False keeps the front view in place: the row of a tag its user may not change uncovers no buttons.
    bool slidingEnabled = true;

    std::function<void(TagTableViewCell*)> editButtonClosure;
    std::function<void(TagTableViewCell*)> notificationButtonClosure;
    platform::DelegateRef<SlideableCellDelegate> delegate;

    // The accessibility identifiers of the mark, the label, the bell and the two buttons, from the tag's id
    // and its flags.
    void setAccIDs(const QString& identifier, bool isSelected, bool isAlerted);
    // True takes the two buttons behind the front view out of the accessibility tree.
    void hideSlideableViewAccIDs(bool hide);
    void setSlideableBackgroundViewColor(const QColor& color);
    // The pan that drives the front view (again: an earlier one is replaced).
    void setUpGestureRecognition();
    // Styles the two buttons behind the front view and connects them.
    void setupSlidableView();

    // SlideableCell.
    platform::View* slideableView() const override { return m_slideableView; }
    platform::View* background() const override { return slideableBackgroundView; }
    double pullDistanceToStateChange() const override { return pullDistance; }
    double pointOfNoReturn() const override;
    double minX() const override;
    double maxOverpull() const override { return overpull; }
    State state() const override { return m_state; }
    void setState(State state) override { m_state = state; }
    SlideableCellDelegate* slideDelegate() const override { return delegate; }
    bool swipeEngaged() const override { return m_swipeEngaged; }
    void setSwipeEngaged(bool engaged) override { m_swipeEngaged = engaged; }
    void panGestureDetected(platform::PanGestureRecognizer* recognizer) override;

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::View> m_slideableView;
    State m_state = State::closed;
    bool m_swipeEngaged = false;
    bool m_buttonsConnected = false;
    bool m_slideableAccIDsHidden = false;
    QString m_editButtonAccID;
    QString m_notificationButtonAccID;
};

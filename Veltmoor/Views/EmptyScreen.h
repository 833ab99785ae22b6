#pragma once

#include "platform/ui/Delegate.h"
#include "Veltmoor/Enums/ContextType.h"
#include "Veltmoor/User/Role.h"
#include "platform/ui/AnchorConstraint.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPointer>
#include <QString>

#include <optional>

class EmptyScreen;
class MessageContext;
class ShortContact;

enum class EmptyScreenType {
    search,
    favourite,
    compare,
    noAgents,
    noClients,
    conversations,
    noInternet,
    savedSearch,
    savedMarketReports,
    noConversationsWithContact,
    noTags,
    noTagsListings,
};

class EmptyScreenButtonDelegate : public platform::Delegate
{
public:
    virtual ~EmptyScreenButtonDelegate() = default;
    virtual void buttonTapped(EmptyScreen* screen) = 0;
};

// The panel a list lays over its content when it has nothing to show or cannot load: a picture, a
// title, a description and one button, all chosen by the state, the user's role and, for discussions,
// by the discussion's subject and contact. Screens make it with instanceFromNibWithType(), add it and
// remove it themselves; to show another state they make a new one.
class EmptyScreen : public platform::View
{
    Q_OBJECT

public:
    explicit EmptyScreen(QWidget* parent = nullptr);

    // What a state shows. An absent title or description leaves the layout's own text.
    struct Content
    {
        std::optional<QString> picture;
        bool pictureAsTemplate = false; // drawn in the grey tint
        bool greyTint = false;
        std::optional<QString> title;
        std::optional<QString> description;
        QString buttonTitle;
        bool buttonHidden = false;
    };
    // The catalogue: the texts and picture of a state for a role. Only the discussions state reads
    // whether a contact is given and the subject's kind (absent: no subject).
    static Content content(
        EmptyScreenType type, Role role, bool hasContact = false, std::optional<ContextType> context = std::nullopt);

    // A filled panel, not yet in any view: `frame` gives the size, `center` the position. The button
    // takes the state's title 0.2 s later.
    static EmptyScreen* instanceFromNibWithType(EmptyScreenType type, EmptyScreenButtonDelegate* delegate,
        const QRectF& frame, const QPointF& center, const MessageContext* context = nullptr,
        const ShortContact* contact = nullptr);

    // The layout "EmptyScreen", filled with the panel as its owner.
    static void registerNib();

    void updatePlacement(const QRectF& frame, const std::optional<QPointF>& center = std::nullopt);
    void searchTapped();
    void timerHandler();

    // Not owned; must outlive the panel or be cleared.
    platform::DelegateRef<EmptyScreenButtonDelegate> delegate;
    std::optional<EmptyScreenType> type;
    // Whether someone was signed in when the panel was made (the texts were chosen for that).
    bool isLoggedIn() const { return m_isLoggedIn; }
    QString buttonTitle;

    // Outlets, filled by the layout.
    QPointer<platform::ImageView> zeroImageView;
    QPointer<platform::ImageView> emptyImageView;
    QPointer<platform::AnchorConstraint> emptyImageViewTopConstraint;
    QPointer<platform::AnchorConstraint> buttonBottomConstraint;
    QPointer<platform::AnchorConstraint> nonBreakableButtonBottomCosntraint;
    QPointer<platform::Label> titleLabel;
    QPointer<platform::Label> descriptionLabel;
    QPointer<platform::Button> button;

protected:
    // Gives the description the height its text needs at the width it got.
    void layoutSubviews() override;

private:
    void apply(const Content& content);
    void centerDescriptionVertically();
    void fitDescription();

    bool m_isLoggedIn;
    QPointer<platform::AnchorConstraint> m_descriptionCenter;
};

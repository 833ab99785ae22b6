#pragma once

#include "Veltmoor/Constants/ConstantsValues.h"
#include "Veltmoor/Extension/CollectionViewHelpers.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/People/VeltmoorContact.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "Veltmoor/Views/CircleButton.h"

#include <QPointer>

#include <memory>

class CircleButton;
class VeltmoorUserListViewController;
namespace platform {
class Button;
class GradientLayer;
class ImageView;
class Label;
class TextField;
class View;
} // namespace platform

// The card of one entry of the contact list: an agent's client ("CLIENT DETAIL") or a client's agent
// ("AGENT DETAIL"). It shows the person's picture or initials, name, e-mail, company and phone (a tap on the
// phone offers a call) and opens the discussions with the person. An agent also moves the client to another
// group here; the move is saved when the agent leaves the card.
class ClientDetailViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    static constexpr double pictureSide = 100;
    static constexpr double rowHeight = 56;

    explicit ClientDetailViewController(QObject* parent = nullptr);
    ~ClientDetailViewController() override;

    // ---- Set by the list before the card shows
    // The list's own entry, shared with it.
    std::shared_ptr<VeltmoorContact> client;
    QPointer<VeltmoorUserListViewController> delegate;

    // The client's group when the card loaded, and the one chosen in the picker since.
    qint64 groupId = Constants::ContactGroupIDs::Ungrouped;
    qint64 newClientGroupId = Constants::ContactGroupIDs::Ungrouped;

    void configureTextFields();
    void requestPhoneCall();
    // Leaves the card: at once when the group did not change, otherwise after the service saved it.
    void dismiss();
    void presentGroupSelectionView();
    void presentDiscussionsView();
    void dismissFromNavBar() { dismiss(); }
    // Shows the chosen group, unless the choice was cleared.
    void updateGroupField();
    void conversationsButtonTapped() { presentDiscussionsView(); }
    void updateAPIGroup(qint64 newGroupId);
    // Files the card's client under the group in the list's entries.
    void updateLocalGroup(qint64 newGroupId);
    void updateFailurePrompt();
    // Portrait on the phone, the two landscapes on the tablet.
    int supportedInterfaceOrientations() const;

    // ---- Views
    platform::ImageView* imageHeader() const { return m_imageHeader; }
    CircleButton* conversationsButton() const { return m_conversationsButton; }
    platform::Label* conversationsButtonLabel() const { return m_conversationsButtonLabel; }
    platform::View* headerArcOverlay() const { return m_headerArcOverlay; }
    platform::View* headerArcOverlayBorder() const { return m_headerArcOverlayBorder; }
    platform::View* clientImageGrayOutline() const { return m_clientImageGrayOutline; }
    platform::View* clientImageWhiteBorder() const { return m_clientImageWhiteBorder; }
    platform::ImageView* clientImageView() const { return m_clientImageView; }
    platform::Label* clientNameField() const { return m_clientNameField; }
    platform::Label* contactEmailValue() const { return m_contactEmailValue; }
    platform::View* transparentOverlay() const { return m_transparentOverlay; }
    double transparentOverlayHeightConstraint() const { return m_transparentOverlayHeight; }
    platform::View* contactCompanyContainer() const { return m_contactCompanyContainer; }
    platform::Label* companyLabel() const { return m_companyLabel; }
    platform::TextField* companyTextField() const { return m_companyTextField; }
    platform::View* contactGroupContainer() const { return m_contactGroupContainer; }
    platform::TextField* groupLabelField() const { return m_groupLabelField; }
    platform::Button* groupCoverButton() const { return m_groupCoverButton; }
    platform::View* contactPhoneContainer() const { return m_contactPhoneContainer; }
    platform::TextField* contactPhoneTextField() const { return m_contactPhoneTextField; }
    platform::Label* titleLabel() const { return m_titleLabel; }
    // The tilt effects the header and the arc's shadow would follow on a device with a tilt sensor.
    const QList<MotionEffectExtension::MotionEffect>& motionEffects() const { return m_motionEffects; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    void configureConversationsButton();
    void configureNavBar();
    void setUpAppearance();
    // The name of the list's group, or nothing.
    QString groupName(qint64 id) const;
    void showGroupName(const QString& name);

    QPointer<platform::ImageView> m_imageHeader;
    QPointer<CircleButton> m_conversationsButton;
    QPointer<platform::Label> m_conversationsButtonLabel;
    QPointer<platform::View> m_conversationsContainer;
    QPointer<platform::View> m_headerArcOverlay;
    QPointer<platform::View> m_headerArcOverlayBorder;
    QPointer<platform::View> m_clientImageGrayOutline;
    QPointer<platform::View> m_clientImageWhiteBorder;
    QPointer<platform::ImageView> m_clientImageView;
    QPointer<platform::Label> m_clientNameField;
    QPointer<platform::Label> m_contactEmailValue;
    QPointer<platform::View> m_transparentOverlay;
    std::shared_ptr<platform::GradientLayer> m_transparentOverlayShade;
    double m_transparentOverlayHeight = 0;
    QPointer<platform::View> m_contactCompanyContainer;
    QPointer<platform::Label> m_companyLabel;
    QPointer<platform::TextField> m_companyTextField;
    QPointer<platform::View> m_contactGroupContainer;
    QPointer<platform::Label> m_groupCaption;
    QPointer<platform::TextField> m_groupLabelField;
    QPointer<platform::Button> m_groupCoverButton;
    QPointer<platform::View> m_contactPhoneContainer;
    QPointer<platform::Label> m_phoneCaption;
    QPointer<platform::TextField> m_contactPhoneTextField;
    QPointer<platform::Label> m_titleLabel;
    QList<MotionEffectExtension::MotionEffect> m_motionEffects;
    bool m_phoneTapAdded = false;
};

#pragma once

#include "Veltmoor/People/Agent.h"
#include "Veltmoor/People/AgentContactCellDelegate.h"
#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <optional>

namespace platform {
class Button;
class ImageView;
class Label;
class View;
} // namespace platform

// One listing agent in the contact form's checklist: avatar (photo, initials or the default icon), name,
// company and phone, a call button, and a mail button whose tint says whether the agent is a recipient.
// The recipients belong to the form; the row only shows and reports.
class AgentContactCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static constexpr double agentImageHeight = 65;
    static constexpr double rowHeight = 90;

    explicit AgentContactCell(QWidget* parent = nullptr);

    QPointer<platform::ImageView> agentImage;
    QPointer<platform::Label> agentName;
    QPointer<platform::Label> companyLabel;
    QPointer<platform::Label> phoneNumber;
    QPointer<platform::View> phoneButtonAnchor;
    QPointer<platform::Button> phoneButton;
    QPointer<platform::Button> emailButton;
    QPointer<platform::View> emailButtonAnchor;

    std::optional<Agent> agent;
    QString agentPhoneNumber;
    bool emailButtonSelected = true;
    std::optional<QString> contactName;
    // Not owned.
    WeakDelegate<AgentContactCellDelegate> delegate;

    void setupAppearance(const Agent& agent);
    // Whether the row offers its mail button: the agent needs an address, and a name or a company to be
    // written to (an agent known only by an address gets no mail, so the row offers none).
    static bool canBeMailed(const Agent& agent);
    void makeCall();
    void addToEmailList();
    // Flips the look and the flag; with `silently` false the delegate hears of it too. The form passes true
    // when it already made the change (a bubble of the agent was removed).
    void toggleEmailAgent(bool silently = false);
    void setEmailHighlighted(bool highlighted);
    static QImage agentImageFor(const QString& initials);

    // The mail button's tint: the accent while the agent is a recipient.
    QColor emailTint() const;

protected:
    void layoutSubviews() override;
};

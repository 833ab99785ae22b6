#pragma once

#include "Veltmoor/Views/WeakDelegate.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

#include <memory>
#include <optional>

class Property;
namespace platform {
class ImageView;
class Label;
} // namespace platform

class AgentInformationCellDelegate
{
public:
    virtual ~AgentInformationCellDelegate() = default;
    virtual void showAgentInformation() = 0;
};

// The listing detail's agent row: the agent's avatar, name and brokerage, the caption "SELLER'S AGENT" or
// "LANDLORD'S AGENT", and how many further agents the listing has. A tap anywhere asks the delegate to open
// the contact form.
class AgentInformationCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static inline const QString unavailableText = QStringLiteral("AGENT INFORMATION UNAVAILABLE");

    explicit AgentInformationCell(QWidget* parent = nullptr);

    QPointer<platform::ImageView> agentInitialsImage;
    QPointer<platform::Label> agentNameLabel;
    QPointer<platform::Label> brokerageNameLabel;
    QPointer<platform::Label> contactListingAgentLabel;
    QPointer<platform::Label> moreAgentsLabel;
    std::optional<double> agentInitialsImageCornerRadius;
    // Not owned.
    WeakDelegate<AgentInformationCellDelegate> delegate;

    void showAgentInformation();
    void setupAppearance(const std::shared_ptr<Property>& property);

protected:
    void layoutSubviews() override;
};

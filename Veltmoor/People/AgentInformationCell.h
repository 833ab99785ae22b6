#pragma once

#include "Veltmoor/Detail/DetailTextCell.h"
#include "Veltmoor/Views/WeakDelegate.h"

#include <QImage>
#include <QPointer>

#include <memory>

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

// The listing agent.
class AgentInformationCell : public DetailTextCell
{
    Q_OBJECT

public:
    explicit AgentInformationCell(QWidget* parent = nullptr);

    // Not owned.
    WeakDelegate<AgentInformationCellDelegate> delegate;

    QPointer<platform::ImageView> agentInitialsImage;

    // The listing's first agent.
    void setupAppearance(const std::shared_ptr<Property>& property);

protected:
    void layoutSubviews() override;
};

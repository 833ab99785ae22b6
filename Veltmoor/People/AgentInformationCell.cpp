#include "Veltmoor/People/AgentInformationCell.h"

#include "Veltmoor/Models/Property.h"
#include "Veltmoor/People/Agent.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

AgentInformationCell::AgentInformationCell(QWidget* parent)
    : DetailTextCell(platform::typeName<AgentInformationCell>(), parent)
{
    agentInitialsImage = new platform::ImageView(contentView());
}

void AgentInformationCell::setupAppearance(const std::shared_ptr<Property>& property)
{
    clearContent();
    if (!property || property->agents.isEmpty())
        return;
    cellTitleLabel->setText(property->agents.first().name().value_or(QString()));
    cellDescriptionLabel->setText(QStringLiteral("LISTING AGENT"));
}

void AgentInformationCell::layoutSubviews()
{
    DetailTextCell::layoutSubviews();
    agentInitialsImage->setFrame(QRectF(20, 20, 60, 60));
}

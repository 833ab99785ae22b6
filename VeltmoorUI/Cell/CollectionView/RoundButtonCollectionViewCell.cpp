#include "VeltmoorUI/Cell/CollectionView/RoundButtonCollectionViewCell.h"

#include "VeltmoorUI/Button/RoundButton.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/NibRegistry.h"

namespace anchors = platform::AnchorLayout;

void RoundButtonCollectionViewCell::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("RoundButtonCollectionViewCell"), [](QObject* owner) -> QWidget* {
            auto* content = new platform::View;
            auto* button = new RoundButton;
            content->addSubview(button);
            anchors::pinEdges(button, content, { 4, 0, 4, 0 });
            if (auto* cell = qobject_cast<RoundButtonCollectionViewCell*>(owner))
                cell->roundButton = button;
            return content;
        });
}

RoundButtonCollectionViewCell::RoundButtonCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
}

void RoundButtonCollectionViewCell::awakeFromNib()
{
    VeltmoorUI::registerViews();
    UIViewExtension::loadNib(this, contentView(), QStringLiteral("RoundButtonCollectionViewCell"));
    roundButton->setBackgroundColor(Qt::white);
    roundButton->setEnabled(false);
    // A disabled button would still swallow the press; the item's selection takes it instead.
    roundButton->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void RoundButtonCollectionViewCell::setTitle(const QString& title, bool isSelected)
{
    roundButton->setTitle(title);
    roundButton->setButtonSelected(isSelected);
}

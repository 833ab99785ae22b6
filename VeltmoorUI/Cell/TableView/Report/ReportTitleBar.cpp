#include "VeltmoorUI/Cell/TableView/Report/ReportTitleBar.h"

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

namespace {

void pinTitle(platform::View* titleView, platform::ImageView* icon, platform::Label* title, bool iconHidden)
{
    anchors::removeConstraints(title);
    anchors::pinEdge(title, Attribute::left, titleView, 20, iconHidden ? 1000 : 750);
    anchors::pin(title, Attribute::left, icon, Attribute::right, 10, iconHidden ? 750 : 1000);
    anchors::pinEdge(title, Attribute::top, titleView);
    anchors::setSize(title, Attribute::height, ReportTitleBar::cellHeight);
}

} // namespace

void ReportTitleBar::build(platform::View* contentView, platform::View* titleView, platform::View* required,
    platform::ImageView* icon, platform::Label* title)
{
    contentView->addSubview(titleView);
    if (required)
        titleView->addSubview(required);
    titleView->addSubview(icon);
    titleView->addSubview(title);

    anchors::pinEdge(titleView, Attribute::left, contentView);
    anchors::pinEdge(titleView, Attribute::top, contentView);
    anchors::pinEdge(titleView, Attribute::right, contentView);
    anchors::setSize(titleView, Attribute::height, cellHeight);
    if (required) {
        anchors::pinEdge(required, Attribute::left, titleView);
        anchors::pinEdge(required, Attribute::top, titleView);
        anchors::pinEdge(required, Attribute::bottom, titleView);
        anchors::setSize(required, Attribute::width, 3);
    }
    anchors::pinEdge(icon, Attribute::centerY, titleView);
    anchors::setSize(icon, QSizeF(32, 32));
    anchors::pinEdge(icon, Attribute::left, titleView, 20);
    pinTitle(titleView, icon, title, icon->isHiddenView());
}

void ReportTitleBar::hideImageView(platform::View* titleView, platform::ImageView* icon, platform::Label* title, bool hide)
{
    icon->setHidden(hide);
    pinTitle(titleView, icon, title, hide);
}

void ReportTitleBar::deleteDetached(std::initializer_list<QWidget*> parts)
{
    for (QWidget* part : parts) {
        if (part && !part->parentWidget())
            delete part;
    }
}

#include "VeltmoorUI/TableViewSectionHeaderView.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

namespace anchors = platform::AnchorLayout;

void TableViewSectionHeaderView::registerNib()
{
    platform::NibRegistry::shared().registerNib(
        QStringLiteral("TableViewSectionHeaderView"), [](QObject* owner) -> QWidget* {
            auto* content = new platform::View;
            content->setBackgroundColor(UIColor::gray249());
            auto* title = new platform::Label;
            title->setFont(UIFont::boldFont(12));
            title->setTextColor(UIColor::gray96());
            content->addSubview(title);
            anchors::pinEdges(title, content, { 0, 20, 0, 20 });
            if (auto* view = qobject_cast<TableViewSectionHeaderView*>(owner))
                view->label = title;
            return content;
        });
}

TableViewSectionHeaderView::TableViewSectionHeaderView(QWidget* parent)
    : platform::View(parent)
{
    setUp();
}

TableViewSectionHeaderView::TableViewSectionHeaderView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
{
    setUp();
}

void TableViewSectionHeaderView::setUp()
{
    VeltmoorUI::registerViews();
    UIViewExtension::loadNib(this);
    label->setText(QString());
}

void TableViewSectionHeaderView::setLabelText(const std::optional<QString>& text)
{
    label->setText(text.value_or(QString()));
}

/*
 * Builds the title bar of a report cell and lays out its icon, title and required strip. The
 * getters make each part on first demand, so text and colours can be set before the cell awakes.
 * awake then loads the cell's nib if one is registered, adds the bar and its parts to the content
 * view and pins them. hideImageView alone places the title, and both awake and style end by
 * calling it.
 */
#include "VeltmoorUI/Cell/TableView/Report/ReportTitleBar.h"

#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

ReportTitleBar::ReportTitleBar(bool withRequiredMarker)
    : m_withRequired(withRequiredMarker)
{
}

ReportTitleBar::~ReportTitleBar()
{
    // Parts of a bar never built (a cell made in code) have no parent to delete them.
    if (m_titleView && !m_titleView->parentWidget())
        delete m_titleView;
    else if (m_titleView)
        return;
    for (QWidget* part : { static_cast<QWidget*>(m_requiredView), static_cast<QWidget*>(m_icon),
             static_cast<QWidget*>(m_titleLabel) }) {
        if (part && !part->parentWidget())
            delete part;
    }
}

platform::View* ReportTitleBar::titleView()
{
    if (!m_titleView)
        m_titleView = new platform::View;
    return m_titleView;
}

platform::View* ReportTitleBar::requiredView()
{
    if (!m_withRequired)
        return nullptr;
    if (!m_requiredView) {
        m_requiredView = new platform::View;
        m_requiredView->setBackgroundColor(UIColor::red218());
        m_requiredView->setHidden(true);
    }
    return m_requiredView;
}

platform::ImageView* ReportTitleBar::icon()
{
    if (!m_icon)
        m_icon = new platform::ImageView;
    return m_icon;
}

platform::Label* ReportTitleBar::titleLabel()
{
    if (!m_titleLabel)
        m_titleLabel = new platform::Label;
    return m_titleLabel;
}

// To land in the bar, the label must be set before awake adds the title; titleLabel() then makes
// none of its own.
void ReportTitleBar::setTitleLabel(platform::Label* label)
{
    m_titleLabel = label;
}

void ReportTitleBar::awake(QObject* cell, platform::View* contentView)
{
    VeltmoorUI::registerViews();
    const QString nib = UIViewExtension::nibName(qobject_cast<QWidget*>(cell));
    if (platform::NibRegistry::shared().contains(nib))
        UIViewExtension::loadNib(cell, contentView, nib);

    platform::View* bar = titleView();
    contentView->addSubview(bar);
    if (platform::View* required = requiredView())
        bar->addSubview(required);
    bar->addSubview(icon());
    bar->addSubview(titleLabel());

    anchors::pinEdge(bar, Attribute::left, contentView);
    anchors::pinEdge(bar, Attribute::top, contentView);
    anchors::pinEdge(bar, Attribute::right, contentView);
    anchors::setSize(bar, Attribute::height, cellHeight);
    if (platform::View* required = requiredView()) {
        anchors::pinEdge(required, Attribute::left, bar);
        anchors::pinEdge(required, Attribute::top, bar);
        anchors::pinEdge(required, Attribute::bottom, bar);
        anchors::setSize(required, Attribute::width, 3);
    }
    anchors::pinEdge(m_icon, Attribute::centerY, bar);
    anchors::setSize(m_icon, QSizeF(32, 32));
    anchors::pinEdge(m_icon, Attribute::left, bar, 20);
    // Passes the icon's present state back in, so a visibility chosen earlier stays and only the
    // title gets placed.
    hideImageView(m_icon->isHiddenView());
}

void ReportTitleBar::style()
{
    titleLabel()->setTextColor(UIColor::gray96());
    titleLabel()->setFont(UIFont::semiBoldFont(13));
    hideImageView(true);
}

// Both left pins are set each time and the higher priority wins. With the icon hidden the title
// starts at 20; with it shown it starts at 20 + 32 + 10 = 62, because the icon begins at 20 and is
// 32 wide.
void ReportTitleBar::hideImageView(bool hide)
{
    platform::Label* title = titleLabel();
    icon()->setHidden(hide);
    // The old pins must go first, or a change of the icon's state would leave two left pins at
    // priority 1000 that contradict each other.
    anchors::removeConstraints(title);
    anchors::pinEdge(title, Attribute::left, titleView(), 20, hide ? 1000 : 750);
    anchors::pin(title, Attribute::left, m_icon, Attribute::right, 10, hide ? 750 : 1000);
    anchors::pinEdge(title, Attribute::top, titleView());
    anchors::setSize(title, Attribute::height, cellHeight);
}

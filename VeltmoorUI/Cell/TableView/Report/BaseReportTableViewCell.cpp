#include "VeltmoorUI/Cell/TableView/Report/BaseReportTableViewCell.h"

#include "VeltmoorUI/Cell/TableView/Report/ReportTitleBar.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

BaseReportTableViewCell::BaseReportTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
}

BaseReportTableViewCell::~BaseReportTableViewCell()
{
    // Parts made before the bar was built (or for a cell that never awoke) have no parent yet.
    ReportTitleBar::deleteDetached({ m_titleView, m_requiredView, m_imgView, m_titleLabel });
}

platform::View* BaseReportTableViewCell::titleView()
{
    if (!m_titleView)
        m_titleView = new platform::View;
    return m_titleView;
}

platform::View* BaseReportTableViewCell::requiredView()
{
    if (!m_requiredView) {
        m_requiredView = new platform::View;
        m_requiredView->setBackgroundColor(UIColor::red218());
        m_requiredView->setHidden(true);
    }
    return m_requiredView;
}

platform::ImageView* BaseReportTableViewCell::imgView()
{
    if (!m_imgView)
        m_imgView = new platform::ImageView;
    return m_imgView;
}

platform::Label* BaseReportTableViewCell::titleLabel()
{
    if (!m_titleLabel)
        m_titleLabel = new platform::Label;
    return m_titleLabel;
}

void BaseReportTableViewCell::setTitleLabel(platform::Label* label)
{
    m_titleLabel = label;
}

void BaseReportTableViewCell::awakeFromNib()
{
    VeltmoorUI::registerViews();
    const QString nib = UIViewExtension::nibName(this);
    if (platform::NibRegistry::shared().contains(nib))
        UIViewExtension::loadNib(this, contentView(), nib);
    ReportTitleBar::build(contentView(), titleView(), requiredView(), imgView(), titleLabel());
    setupSubview();
}

void BaseReportTableViewCell::setupSubview()
{
    titleLabel()->setTextColor(UIColor::gray96());
    titleLabel()->setFont(UIFont::semiBoldFont(13));
    hideImageView(true);
}

void BaseReportTableViewCell::setTitle(const QString& title)
{
    titleLabel()->setText(title);
}

void BaseReportTableViewCell::showRequiredView(bool show)
{
    requiredView()->setHidden(!show);
}

void BaseReportTableViewCell::hideImageView(bool hide)
{
    ReportTitleBar::hideImageView(titleView(), imgView(), titleLabel(), hide);
}

#include "VeltmoorUI/Cell/CollectionView/BaseReportCollectionViewCell.h"

#include "VeltmoorUI/Cell/TableView/Report/ReportTitleBar.h"
#include "VeltmoorUI/Extension/UIViewExtension.h"
#include "VeltmoorUI/VeltmoorUI.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"

BaseReportCollectionViewCell::BaseReportCollectionViewCell(QWidget* parent)
    : platform::CollectionViewCell(parent)
{
}

BaseReportCollectionViewCell::~BaseReportCollectionViewCell()
{
    ReportTitleBar::deleteDetached({ m_titleView, m_imageView, m_titleLabel });
}

platform::View* BaseReportCollectionViewCell::titleView()
{
    if (!m_titleView)
        m_titleView = new platform::View;
    return m_titleView;
}

platform::ImageView* BaseReportCollectionViewCell::imageView()
{
    if (!m_imageView)
        m_imageView = new platform::ImageView;
    return m_imageView;
}

platform::Label* BaseReportCollectionViewCell::titleLabel()
{
    if (!m_titleLabel)
        m_titleLabel = new platform::Label;
    return m_titleLabel;
}

void BaseReportCollectionViewCell::setTitleLabel(platform::Label* label)
{
    m_titleLabel = label;
}

void BaseReportCollectionViewCell::awakeFromNib()
{
    VeltmoorUI::registerViews();
    const QString nib = UIViewExtension::nibName(this);
    if (platform::NibRegistry::shared().contains(nib))
        UIViewExtension::loadNib(this, contentView(), nib);
    ReportTitleBar::build(contentView(), titleView(), nullptr, imageView(), titleLabel());
    setupSubview();
}

void BaseReportCollectionViewCell::setupSubview()
{
    titleLabel()->setTextColor(UIColor::gray96());
    titleLabel()->setFont(UIFont::semiBoldFont(13));
    hideImageView(true);
}

void BaseReportCollectionViewCell::setTitle(const QString& title)
{
    titleLabel()->setText(title);
}

void BaseReportCollectionViewCell::hideImageView(bool hide)
{
    ReportTitleBar::hideImageView(titleView(), imageView(), titleLabel(), hide);
}

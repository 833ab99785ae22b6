#include "VeltmoorUI/Cell/TableView/Report/BaseReportTableViewCell.h"

#include "platform/ui/Label.h"

BaseReportTableViewCell::BaseReportTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : platform::TableViewCell(reuseIdentifier, parent)
{
}

void BaseReportTableViewCell::awakeFromNib()
{
    m_bar.awake(this, contentView());
    setupSubview();
}

void BaseReportTableViewCell::setupSubview()
{
    m_bar.style();
}

void BaseReportTableViewCell::setTitle(const QString& title)
{
    titleLabel()->setText(title);
}

void BaseReportTableViewCell::showRequiredView(bool show)
{
    requiredView()->setHidden(!show);
}

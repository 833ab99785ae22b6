#include "Veltmoor/Search/MinMaxTableViewCell.h"

#include "VeltmoorUtils/Validator.h"
#include "platform/ui/AnchorLayout.h"
#include "platform/ui/TextField.h"

namespace anchors = platform::AnchorLayout;
using Attribute = platform::AnchorConstraint::Attribute;

MinMaxTableViewCell::MinMaxTableViewCell(const QString& reuseIdentifier, QWidget* parent)
    : BaseMinMaxTableViewCell(reuseIdentifier, parent)
{
    awakeFromNib();
}

void MinMaxTableViewCell::awakeFromNib()
{
    BaseMinMaxTableViewCell::awakeFromNib();
    if (!m_minMaxView)
        m_minMaxView = new MinMaxView(QRectF(0, 0, 230, 50), contentView());
    m_minMaxView->delegate = this;
    viewSource = this;
}

void MinMaxTableViewCell::set(const QString& title)
{
    BaseMinMaxTableViewCell::set(title);
    if (m_minMaxView->titleLabel)
        m_minMaxView->titleLabel->setText(title);
    m_minMaxView->hideTitle();
}

void MinMaxTableViewCell::updateTextField(
    platform::TextField* textField, const std::optional<QString>& text, const std::optional<QList<double>>& range)
{
    if (!textField)
        return;
    if (!text) {
        textField->setText(QString());
        return;
    }
    if (range && Validator::isValidNumberString(*text, range))
        textField->setText(*text);
    m_minMaxView->validateTextFields();
}

double MinMaxTableViewCell::keyboardHeightOffset()
{
    return BaseMinMaxTableViewCell::keyboardHeightOffset() + m_minMaxView->messageViewHeight();
}

void MinMaxTableViewCell::slideSelectionView(SlideSelectionView* view, int didSelect)
{
    BaseMinMaxTableViewCell::slideSelectionView(view, didSelect);
    if (delegate)
        delegate->minMaxTableViewCellDidSlideTo(this, slideSelectionIndex, tag());
}

void MinMaxTableViewCell::minMaxView(const std::optional<QString>& didUpdateMin, const std::optional<QString>& max)
{
    if (!delegate)
        return;
    if (didUpdateMin)
        delegate->minMaxTableViewCellDidUpdate(this, didUpdateMin, std::nullopt, tag());
    else if (max)
        delegate->minMaxTableViewCellDidUpdate(this, std::nullopt, max, tag());
}

void MinMaxTableViewCell::minMaxView(bool didSelectMinimum)
{
    if (delegate)
        delegate->minMaxTableViewCellDidSelectMinimum(this, didSelectMinimum, tag());
}

void MinMaxTableViewCell::didBeginEditing(MinMaxView*)
{
    if (delegate)
        delegate->didBeginEditing(this, tag());
}

void MinMaxTableViewCell::didEndEditing(MinMaxView*)
{
    if (delegate)
        delegate->didEndEditing(this, tag());
}

platform::View* MinMaxTableViewCell::getContainerView()
{
    // The separator line is never shown in the form; the fields sit on one 32-point line in the middle,
    // level with the row's title.
    if (m_minMaxView->bottomSeparatorView)
        m_minMaxView->bottomSeparatorView->setAlpha(0);
    m_minMaxView->minMaxHeightConstraint = 32;
    m_minMaxView->centersFieldsVertically = true;
    m_minMaxView->setNeedsLayout();
    return m_minMaxView;
}

std::optional<double> MinMaxTableViewCell::getContainerWidth()
{
    return frame().width() <= 320 ? 190 : 230;
}

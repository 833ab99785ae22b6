#include "VeltmoorUI/Cell/CollectionView/SelectImageCollectionViewCell.h"

#include "VeltmoorUI/Extension/UIImageExtension.h"
#include "VeltmoorUtils/Extension/UIColor.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "VeltmoorUtils/Extension/ViewHelpers.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The frame over the photo. It also rounds the photo's corners by painting the grid's white
// outside them: a masked photo would be drawn apart and composited, at every frame of a scroll.
class PhotoFrame : public platform::View
{
public:
    void draw(QPainter& painter, const QRectF&) override
    {
        QPainterPath corners;
        corners.addRect(bounds());
        corners = corners.subtracted(roundedRectPath(bounds(), cornerRadius()));
        painter.fillPath(corners, Qt::white);
    }
};

} // namespace

SelectImageCollectionViewCell::SelectImageCollectionViewCell(QWidget* parent)
    : ImageCollectionViewCell(parent)
{
    setupSubview();
}

SelectImageCollectionViewCell::~SelectImageCollectionViewCell()
{
    for (QWidget* part : { static_cast<QWidget*>(m_highlightView), static_cast<QWidget*>(m_maskImageView),
             static_cast<QWidget*>(m_containerView), static_cast<QWidget*>(m_checkBoxImageView),
             static_cast<QWidget*>(m_label) }) {
        if (part && !part->parentWidget())
            delete part;
    }
}

platform::View* SelectImageCollectionViewCell::highlightView()
{
    if (!m_highlightView) {
        m_highlightView = new PhotoFrame;
        m_highlightView->setBackgroundColor(Qt::transparent);
        m_highlightView->setUserInteractionEnabled(false);
    }
    return m_highlightView;
}

platform::View* SelectImageCollectionViewCell::maskImageView()
{
    if (!m_maskImageView) {
        m_maskImageView = new platform::View;
        m_maskImageView->setBackgroundColor(Qt::white);
        m_maskImageView->setCornerRadius(2);
        m_maskImageView->setClipsToBounds(true);
    }
    return m_maskImageView;
}

platform::View* SelectImageCollectionViewCell::containerView()
{
    if (!m_containerView) {
        m_containerView = new platform::View(containerFrame);
        m_containerView->setBackgroundColor(Qt::transparent);
    }
    return m_containerView;
}

platform::ImageView* SelectImageCollectionViewCell::checkBoxImageView()
{
    if (!m_checkBoxImageView) {
        m_checkBoxImageView = new platform::ImageView;
        m_checkBoxImageView->setImage(
            UIImageExtension::frameworkImageNamed(QStringLiteral("unselectedCheckboxCircle")).value_or(QImage()));
        m_checkBoxImageView->setFrame(checkBoxFrame);
        m_checkBoxImageView->setBackgroundColor(QColor::fromRgbF(0, 0, 0, 0.2));
        // The round background and the round image need no clipping: a clipped view is drawn
        // apart and composited, which a grid of many photos cannot afford at every frame.
        m_checkBoxImageView->setCornerRadius(checkBoxFrame.height() / 2);
    }
    return m_checkBoxImageView;
}

platform::Label* SelectImageCollectionViewCell::label()
{
    if (!m_label) {
        m_label = new platform::Label;
        m_label->setFrame(checkBoxFrame);
        m_label->setTextAlignment(platform::TextAlignment::Center);
        m_label->setBackgroundColor(UIColor::tradewindLight());
        m_label->setText(QStringLiteral("0"));
        m_label->setFont(UIFont::boldFont(13));
        m_label->setTextColor(Qt::white);
        m_label->setCornerRadius(checkBoxFrame.height() / 2);
    }
    return m_label;
}

void SelectImageCollectionViewCell::setupSubview()
{
    ImageCollectionViewCell::setupSubview();
    setCellSelected(isSelected());
    addSubview(highlightView());
    // The mask's rounded rectangle is the photo's outline; the frame paints outside it.
    maskImageView();
    addSubview(containerView());
    containerView()->addSubview(checkBoxImageView());
    containerView()->addSubview(label());
}

void SelectImageCollectionViewCell::setCellSelected(bool selected)
{
    platform::View* frame = highlightView();
    frame->setBorderWidth(selected ? 3 : 1);
    frame->setCornerRadius(2);
    frame->setBorderColor(selected ? UIColor::tradewindLight() : UIColor::rgb(223, 227, 233, 1));
    checkBoxImageView()->setHidden(selected);
    label()->setHidden(!selected);
}

void SelectImageCollectionViewCell::setImage(const std::optional<QImage>& image)
{
    ImageCollectionViewCell::setImage(image);
    fitToPhoto();
}

void SelectImageCollectionViewCell::fitToPhoto()
{
    const QRectF photo = UIImageView::imageRect(imageView()->image(), imageView()->frame());
    containerView()->setFrame(QRectF(photo.topLeft(), containerFrame.size()));
    highlightView()->setFrame(photo);
    maskImageView()->setFrame(photo);
}

void SelectImageCollectionViewCell::layoutSubviews()
{
    ImageCollectionViewCell::layoutSubviews();
    fitToPhoto();
}

void SelectImageCollectionViewCell::addGestureRecognizer(platform::GestureRecognizer* recognizer)
{
    containerView()->addGestureRecognizer(recognizer);
}

void SelectImageCollectionViewCell::setLabelText(const std::optional<QString>& text)
{
    label()->setText(text.value_or(QString()));
}

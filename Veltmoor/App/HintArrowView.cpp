#include "Veltmoor/App/HintArrowView.h"

#include "Veltmoor/Constants/UIConstants.h"

#include "VeltmoorUtils/Extension/UIImage.h"

#include "platform/ui/ImageView.h"

HintArrowView::HintArrowView(const QRectF& frame, QWidget* parent)
    : platform::View(frame, parent)
    , m_imageView(new platform::ImageView)
{
    // Not a subview until setupAppearance(); owned by the arrow all the same.
    setObjectName(QStringLiteral("HintArrowView"));
}

HintArrowView::~HintArrowView()
{
    if (!m_setUp)
        delete m_imageView;
}

void HintArrowView::setupAppearance()
{
    if (m_setUp)
        return;
    addSubview(m_imageView);
    const bool up = arrowOrientation == platform::CoachMarkArrowOrientation::up;
    m_imageName = up ? QStringLiteral("triangle_up") : QStringLiteral("triangle_down");
    // A missing asset leaves the image view empty; the arrow keeps its size.
    m_imageView->setImage(UIImage::named(m_imageName).value_or(QImage()));
    setAlpha(UIConstants::CoachMarkAlpha);
    m_setUp = true;
    const QRectF current = frame();
    setFrame(QRectF(current.topLeft(), QSizeF(width, height)));
    setNeedsLayout();
}

QSizeF HintArrowView::sizeThatFits(const QSizeF&) const
{
    return QSizeF(width, height);
}

QSizeF HintArrowView::intrinsicContentSize() const
{
    return QSizeF(width, height);
}

void HintArrowView::layoutSubviews()
{
    platform::View::layoutSubviews();
    // Whatever space it is offered, the arrow keeps 24 × 20 and the image fills it.
    if (m_setUp && (frame().width() != width || frame().height() != height))
        setFrame(QRectF(frame().topLeft(), QSizeF(width, height)));
    m_imageView->setFrame(bounds());
}

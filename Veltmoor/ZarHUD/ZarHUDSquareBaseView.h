#pragma once

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

// The 156 by 156 square that HUD content views build on: a title line across the top quarter, an image in the
// middle half and a subtitle (up to two lines, shrunk to fit) across the bottom quarter.
class ZarHUDSquareBaseView : public platform::View
{
    Q_OBJECT

public:
    static QRectF defaultSquareBaseViewFrame() { return QRectF(0, 0, 156, 156); }

    // A null title or subtitle leaves its label empty.
    explicit ZarHUDSquareBaseView(
        const QImage& image = {}, const QString& title = {}, const QString& subtitle = {}, QWidget* parent = nullptr);
    ~ZarHUDSquareBaseView() override;

    // The image view fills a holder across the middle half of the square.
    platform::ImageView* imageView() const { return m_imageView; }
    platform::Label* titleLabel() const { return m_titleLabel; }
    platform::Label* subtitleLabel() const { return m_subtitleLabel; }

protected:
    // Builds the image view and the labels without adding them: views built this way place their own content.
    ZarHUDSquareBaseView(const QRectF& frame, QWidget* parent);

    void layoutSubviews() override;

private:
    void build();

    platform::View* m_imageHolder = nullptr;
    platform::ImageView* m_imageView = nullptr;
    platform::Label* m_titleLabel = nullptr;
    platform::Label* m_subtitleLabel = nullptr;
};

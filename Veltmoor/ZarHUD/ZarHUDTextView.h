#pragma once

#include "Veltmoor/ZarHUD/ZarHUDWideBaseView.h"

#include "platform/ui/Label.h"

// Wide HUD content showing one centred text of up to three lines, shrunk to fit.
class ZarHUDTextView : public ZarHUDWideBaseView
{
    Q_OBJECT

public:
    explicit ZarHUDTextView(const QString& text, QWidget* parent = nullptr);

    platform::Label* titleLabel() const { return m_titleLabel; }

protected:
    void layoutSubviews() override;

private:
    platform::Label* m_titleLabel = nullptr;
};

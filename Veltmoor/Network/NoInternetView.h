#pragma once

#include "platform/ui/View.h"

namespace platform {
class Label;
}

// The thin "no connection" banner across the top of a screen.
class NoInternetView : public platform::View
{
    Q_OBJECT

public:
    static inline const QString nibName = QStringLiteral("NoInternetView");

    explicit NoInternetView(QWidget* parent = nullptr);
    explicit NoInternetView(const QRectF& frame, QWidget* parent = nullptr);

    // A new banner from the view registry under nibName (registering the standard one on first use);
    // nullptr when what the registry makes is no NoInternetView. The caller owns it.
    static NoInternetView* instanceFromNibWithType();

    QString message() const;

protected:
    void layoutSubviews() override;

private:
    void build();
    platform::Label* m_label = nullptr;
};

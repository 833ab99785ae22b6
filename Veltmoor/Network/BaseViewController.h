#pragma once

#include "platform/ui/ViewController.h"

// The root of the app's screens: portrait only on the phone, landscape only on the tablet.
class BaseViewController : public platform::ViewController
{
    Q_OBJECT

public:
    explicit BaseViewController(QObject* parent = nullptr);

    int supportedOrientations() const override;
};

#include "Veltmoor/Report/CreateCMAViewController.h"

void CreateCMAViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("CreateCMAViewController"));
    setView(root);
}

void CreateCMAViewController::backButtonTapped() { }

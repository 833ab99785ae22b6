/*
 * Builds the screen's view in code: a bare white root with a test identifier and an accessible
 * name, holding no subviews.
 */
#include "Veltmoor/Report/CreateCMAViewController.h"

#include "platform/ui/Accessibility.h"

void CreateCMAViewController::loadView()
{
    auto* root = new platform::View;
    root->setBackgroundColor(Qt::white);
    root->setAccessibilityIdentifier(QStringLiteral("CreateCMAViewController"));
    platform::Accessibility::setName(root, QStringLiteral("Report"));
    setView(root);
}

void CreateCMAViewController::backButtonTapped() { }

#pragma once

#include "Veltmoor/Report/BaseReportViewController.h"
#include "VeltmoorDataModel/Form.h"

#include <QPointer>

#include <functional>
#include <optional>

namespace platform {
class BarButtonItem;
}

// The subject property of the report being configured: its form's rows under Close and Save.
// Save is on only while every element is valid and hands the edited form to the opener; Close
// hands nothing back (the screen edits its own copy of the elements).
class SubjectPropertyViewController : public BaseReportViewController
{
    Q_OBJECT

public:
    // The scene of the "Report" storyboard that holds this screen in a navigation stack.
    static inline const QString navigationSceneIdentifier = QStringLiteral("SubjectPropertyNavigationController");

    explicit SubjectPropertyViewController(QObject* parent = nullptr);
    ~SubjectPropertyViewController() override;

    QPointer<platform::BarButtonItem> saveBarButton;
    QPointer<platform::BarButtonItem> closeBarButton;
    // Set by the opener before the screen loads.
    std::optional<Form> subjectProperty;
    std::function<void(const Form&)> subjectPropertyClosure;

    void setupSubview() override;
    void reload() override;
    void closeBarItemTouched();
    void saveBarItemTouched();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void dismissVC();
};

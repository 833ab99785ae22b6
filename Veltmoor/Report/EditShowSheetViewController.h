#pragma once

#include "Veltmoor/Models/Entity.h"
#include "Veltmoor/Report/BaseReportViewController.h"
#include "VeltmoorDataModel/Form.h"

#include <QJsonObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace platform {
class BarButtonItem;
class NavigationBar;
class NavigationItem;
} // namespace platform

// The show sheet of one listing of a report: the report's listing form filled with the listing's
// values and photos, under a header with the listing's address. Done hands the changed listing
// fields and the edited form back and closes; Close closes and hands nothing back, the listing's
// photos and their choices included (the form works on copies of them).
class EditShowSheetViewController : public BaseReportViewController
{
    Q_OBJECT

public:
    explicit EditShowSheetViewController(QObject* parent = nullptr);
    ~EditShowSheetViewController() override;

    // Outlets of the scene.
    QPointer<platform::BarButtonItem> doneBarButton;
    QPointer<platform::NavigationBar> nvgBar;
    QPointer<platform::NavigationItem> nvgItem;
    QPointer<platform::BarButtonItem> closeBarButton;

    // The form being edited; this screen's own copy.
    std::optional<Form> listingEdit;
    // The report item whose show sheet this is.
    std::optional<Entity> entity;
    // Given the edited form on Done.
    std::function<void(const std::optional<Form>&)> updateFormClosure;
    // Given the listing fields Done changes, each under its listing key in the kind the listing
    // reads (a price as a number); nothing when no field changed.
    std::function<void(const QJsonObject&)> updateProperty;

    void setupData();
    void closeBarItemTouched();
    void doneBarItemTouched();

    void setupSubview() override;
    platform::View* viewForHeader(platform::TableView* table, int section) override;
    qreal heightForHeader(platform::TableView* table, int section) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void dismissVC();
};

#pragma once

#include "Veltmoor/Views/VeltmoorLabel.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>

// A contact's row in the discussions list's search: the name above, the e-mail address below.
class ContactSearchTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static constexpr double rowHeight = 50;

    explicit ContactSearchTableViewCell(QWidget* parent = nullptr);

    QPointer<VeltmoorLabel> displayNameLabel;
    QPointer<VeltmoorLabel> emailLabel;

    // Both upper-cased.
    virtual void configure(const QString& name, const QString& email);

protected:
    void layoutSubviews() override;
};

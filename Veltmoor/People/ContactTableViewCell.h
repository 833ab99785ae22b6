#pragma once

#include "Veltmoor/People/ContactSearchTableViewCell.h"

// A contact's row in the suggestions under a recipient field. Like the search row, and its
// background carries the contact's name as stored, for assistive tools and tests.
class ContactTableViewCell : public ContactSearchTableViewCell
{
    Q_OBJECT

public:
    explicit ContactTableViewCell(QWidget* parent = nullptr);

    void configure(const QString& name, const QString& email) override;

    platform::View* backgroundView() const { return m_backgroundView; }

protected:
    void layoutSubviews() override;

private:
    QPointer<platform::View> m_backgroundView;
};

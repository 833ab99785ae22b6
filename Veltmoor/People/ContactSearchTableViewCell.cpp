#include "Veltmoor/People/ContactSearchTableViewCell.h"

ContactSearchTableViewCell::ContactSearchTableViewCell(QWidget* parent)
    : platform::TableViewCell(QString(), parent)
{
    // A suggestion lies over the list or the form it is picked for, faded behind it: the row has a ground of
    // its own, so its text never runs into what lies below.
    setBackgroundColor(Qt::white);
    contentView()->setBackgroundColor(Qt::white);
    displayNameLabel = new VeltmoorLabel(contentView());
    displayNameLabel->setAccessibilityIdentifier(QStringLiteral("contactDisplayName"));
    displayNameLabel->setFontSize(14);
    displayNameLabel->setTextWeight(TextStyle::light);
    emailLabel = new VeltmoorLabel(contentView());
    emailLabel->setAccessibilityIdentifier(QStringLiteral("contactEmail"));
    emailLabel->setFontSize(11);
    emailLabel->setTextWeight(TextStyle::lightest);
}

void ContactSearchTableViewCell::configure(const QString& name, const QString& email)
{
    displayNameLabel->setText(name.toUpper());
    emailLabel->setText(email.toUpper());
}

void ContactSearchTableViewCell::layoutSubviews()
{
    platform::TableViewCell::layoutSubviews();
    const QRectF bounds = contentView()->bounds();
    displayNameLabel->setFrame(QRectF(16, 7, std::max(0.0, bounds.width() - 32), 20));
    emailLabel->setFrame(QRectF(16, 27, std::max(0.0, bounds.width() - 32), 16));
}

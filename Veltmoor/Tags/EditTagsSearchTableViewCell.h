#pragma once

#include "Veltmoor/Tags/Tag.h"
#include "platform/ui/TableViewCell.h"

#include <QPointer>
#include <QString>

namespace platform {
class Button;
class ImageView;
class Label;
class View;
} // namespace platform

// A tag search list's row: one tag with its check box and item count, or the offer to create a tag
// from the typed text.
class EditTagsSearchTableViewCell : public platform::TableViewCell
{
    Q_OBJECT

public:
    static inline const QString identifier = QStringLiteral("EditTagsSearchTableViewCell");
    static constexpr double flashInDuration = 0.2;
    static constexpr double flashOutDuration = 0.5;

    explicit EditTagsSearchTableViewCell(const QString& reuseIdentifier = identifier, QWidget* parent = nullptr);

    QPointer<platform::ImageView> plus;
    QPointer<platform::Label> tagNameLabel;
    QPointer<platform::Label> numberOfEntitiesTaggedLabel;
    QPointer<platform::Button> checkmark;
    QPointer<platform::Label> addTagLabel;
    QPointer<platform::View> checkboxBorder;
    QPointer<platform::View> checkboxFill;
    QString newTagName;

    // The create offer for the typed text ("CREATE NEW TAG" while nothing is typed).
    void setUpAppearance(const QString& text, bool isAddTagCell);
    void setUpAppearance(const Tag& tag, bool isSelected);
    // Grey a moment, then white again.
    void flashColor();

protected:
    void layoutSubviews() override;
};

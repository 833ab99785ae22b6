#pragma once

#include "platform/ui/CollectionViewLayoutAttributes.h"
#include "platform/ui/View.h"

namespace platform {

// A view a collection view places and reuses: supplementary and decoration views, and the base of cells.
class CollectionReusableView : public View
{
    Q_OBJECT

public:
    explicit CollectionReusableView(QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }

    // Called before a pooled view is handed out again.
    virtual void prepareForReuse() { }
    // Called each time the collection places the view; the default applies frame, alpha and visibility.
    virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);
    CollectionViewLayoutAttributes layoutAttributes() const { return m_attributes; }

private:
    QString m_reuseIdentifier;
    CollectionViewLayoutAttributes m_attributes;
};

} // namespace platform

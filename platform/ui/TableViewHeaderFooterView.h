/*
 * Declares a section header or footer whose title label is made on request and whose layout pass
 * refits the title's font to the height.
 */
#pragma once

#include "platform/ui/View.h"

#include <QFont>

#include <optional>

class QLabel;

namespace platform {

// A reusable section header or footer of a table.
class TableViewHeaderFooterView : public View
{
    Q_OBJECT

public:
    explicit TableViewHeaderFooterView(const QString& reuseIdentifier = {}, QWidget* parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    void setReuseIdentifier(const QString& identifier) { m_reuseIdentifier = identifier; }
    View* contentView() const { return m_contentView; }
    QLabel* textLabel();
    virtual void prepareForReuse() { }

protected:
    void layoutSubviews() override;

private:
    void fitTitleToHeight(int height);

    QString m_reuseIdentifier;
    View* m_contentView = nullptr;
    QLabel* m_textLabel = nullptr;
    // The unshrunk font, from which each fit starts, so a taller header regains full size.
    QFont m_titleFont;
    // Empty until the first fit; afterwards, a label font differing from it means a caller changed
    // the font.
    std::optional<QFont> m_fittedFont;
};

} // namespace platform

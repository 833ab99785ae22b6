#include "Veltmoor/Search/SearchBar.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/core/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"

const QString SearchBar::placeholderMark = QStringLiteral(" \u2020  ");

namespace {

platform::TextAttributes typedTextAttributes()
{
    platform::TextAttributes attributes;
    attributes.font = UIFont::named(UIFont::GloberAdjustedRegular, 12).value_or(UIFont::systemFont(12, QFont::Normal));
    attributes.foregroundColor = QColor(Qt::black);
    attributes.backgroundColor = Constants::Colors::searchBarBackgroundColor();
    return attributes;
}

} // namespace

SearchBar::SearchBar(QWidget* parent)
    : platform::SearchBar(parent)
{
    // The platform bar shows a stand-in placeholder; ours has none until a screen sets one.
    platform::SearchBar::setPlaceholder(QString());
    setupViews();
}

void SearchBar::setPlaceholder(const std::optional<QString>& placeholder)
{
    m_placeholder = placeholder;
    if (m_placeholder && !m_placeholder->contains(placeholderMark))
        m_placeholder = placeholderMark + *m_placeholder;
    platform::SearchBar::setPlaceholder(m_placeholder.value_or(QString()));
}

void SearchBar::applyAppearanceOnce()
{
    static const bool applied = [] {
        platform::SearchBar::defaultTextAttributes().merge(typedTextAttributes());
        return true;
    }();
    Q_UNUSED(applied);
}

void SearchBar::setupViews()
{
    setShowsSearchResultsButton(false);
    const QColor& grey = Constants::Colors::searchBarBackgroundColor();
    setBackgroundColor(grey);
    setBarTintColor(grey);
    setPlaceholder(m_placeholder);

    platform::TextField* field = searchTextField();
    field->setLeftViewMode(platform::TextFieldViewMode::never);
    field->setBackgroundColor(grey);

    applyAppearanceOnce();
    // This bar's field was made before the shared look existed; give it the same look.
    const platform::TextAttributes& look = platform::SearchBar::defaultTextAttributes();
    if (look.font)
        field->setFont(*look.font);
    if (look.foregroundColor)
        field->setTextColor(*look.foregroundColor);

    if (showsCancelButton()) {
        if (platform::Button* cancel = cancelButton()) {
            platform::TextAttributes title;
            title.foregroundColor = QColor(85, 85, 85); // the platform's dark grey, a third of white
            cancel->setAttributedTitle(platform::AttributedString(QStringLiteral("Apply"), title));
            layoutSubviews();
        }
    }
}

void SearchBar::setClearButton(bool isAccessibilityElement)
{
    platform::TextField* field = searchTextField();
    platform::Button* clear = field ? field->clearButton() : nullptr;
    if (!clear)
        return;
    clear->setFocusPolicy(isAccessibilityElement ? Qt::TabFocus : Qt::NoFocus);
    clear->setProperty("isAccessibilityElement", isAccessibilityElement);
}

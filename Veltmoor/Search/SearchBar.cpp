#include "Veltmoor/Search/SearchBar.h"

#include "Veltmoor/Constants/ConstantsStyle.h"
#include "VeltmoorUtils/Extension/UIFont.h"
#include "platform/core/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "VeltmoorUtils/Extension/UIImage.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

const QString SearchBar::placeholderMark = QStringLiteral(" \u2020  ");

namespace {

constexpr QChar placeholderDagger(0x2020);

platform::TextAttributes typedTextAttributes()
{
    platform::TextAttributes attributes;
    attributes.font = UIFont::named(UIFont::GloberAdjustedRegular, 12).value_or(UIFont::systemFont(12, QFont::Normal));
    attributes.foregroundColor = QColor(Qt::black);
    attributes.backgroundColor = Constants::Colors::searchBarBackgroundColor();
    return attributes;
}

// What the field shows for the mark's dagger: the catalogue's magnifier in the placeholder grey, as tall as the
// dagger would stand in `font` and resting where it would rest. No font on this system draws the dagger as a
// magnifier, so the glyph itself is never shown. A catalogue without the icon leaves a blank of the same size.
platform::TextAttachment magnifier(const QFont& font)
{
    const QFontMetricsF metrics(font);
    const QRectF dagger = metrics.tightBoundingRect(QString(placeholderDagger));
    const double side = dagger.height() > 0 ? dagger.height() : metrics.capHeight();
    constexpr int scale = 2; // drawn at twice its size so that it stays sharp on dense screens
    const int pixels = std::max(1, int(std::ceil(side * scale)));

    platform::TextAttachment attachment;
    if (const std::optional<QImage> icon = UIImage::named(QStringLiteral("search"), QSize(pixels, pixels))) {
        attachment.image = platform::View::templateImage(*icon, platform::TextField::placeholderColor());
        attachment.image.setDevicePixelRatio(scale);
    }
    attachment.bounds = QRectF(0, -dagger.bottom(), side, side);
    return attachment;
}

// `placeholder` as the field shows it: the dagger of every mark in it drawn as the magnifier.
platform::AttributedString shownPlaceholder(const QString& placeholder, const QFont& font)
{
    platform::AttributedString shown;
    const platform::AttributedString icon = platform::AttributedString::fromAttachment(magnifier(font));
    qsizetype from = 0;
    for (qsizetype at = placeholder.indexOf(SearchBar::placeholderMark); at >= 0;
         at = placeholder.indexOf(SearchBar::placeholderMark, from)) {
        const qsizetype dagger = at + SearchBar::placeholderMark.indexOf(placeholderDagger);
        shown.append(placeholder.mid(from, dagger - from));
        shown.append(icon);
        from = dagger + 1;
    }
    shown.append(placeholder.mid(from));
    return shown;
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
    platform::TextField* field = searchTextField();
    if (m_placeholder && field)
        field->setAttributedPlaceholder(shownPlaceholder(*m_placeholder, field->font()));
    else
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
    // After the font: the mark is drawn to the size of the field's text.
    setPlaceholder(m_placeholder);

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

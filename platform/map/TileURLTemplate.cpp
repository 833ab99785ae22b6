/*
 * Checks a tile address template once, then fills in the numbers for each tile; the check and url
 * share filled, so both build addresses alike.
 */
#include "platform/map/TileURLTemplate.h"

namespace platform::map {

namespace {

QString filled(QString text, int zoom, int x, int y)
{
    // The text is taken by value, so the stored template keeps its placeholders; a repeated
    // placeholder is replaced everywhere.
    return text.replace(QLatin1String("{z}"), QString::number(zoom))
        .replace(QLatin1String("{x}"), QString::number(x))
        .replace(QLatin1String("{y}"), QString::number(y));
}

} // namespace

std::optional<TileURLTemplate> TileURLTemplate::fromText(const QString& text)
{
    const QString trimmed = text.trimmed();
    for (const char* placeholder : { "{z}", "{x}", "{y}" }) {
        if (!trimmed.contains(QLatin1String(placeholder)))
            return std::nullopt;
    }
    // Tile 0/0/0 stands in for the numbers, so the address is judged in the form url will give it.
    const QUrl sample(filled(trimmed, 0, 0, 0), QUrl::StrictMode);
    const QString scheme = sample.scheme().toLower();
    if (!sample.isValid() || sample.host().isEmpty()
        || (scheme != QLatin1String("https") && scheme != QLatin1String("http")))
        return std::nullopt;
    return TileURLTemplate(trimmed);
}

QUrl TileURLTemplate::url(int zoom, int x, int y) const
{
    return QUrl(filled(m_text, zoom, x, y), QUrl::StrictMode);
}

} // namespace platform::map

#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace platform::map {

// Where raster map tiles come from: an http(s) address with "{z}", "{x}" and "{y}" in it, the form
// tile servers publish ("https://tiles.example/{z}/{x}/{y}.png"). A map view asks it for the
// address of each 256-point tile it shows.
class TileURLTemplate
{
public:
    // Nothing unless `text` is an http(s) address with a host that holds all three placeholders.
    static std::optional<TileURLTemplate> fromText(const QString& text);

    const QString& text() const { return m_text; }
    // The address of the tile at `zoom`, column `x` and row `y`.
    QUrl url(int zoom, int x, int y) const;

private:
    explicit TileURLTemplate(QString text)
        : m_text(std::move(text))
    {
    }
    QString m_text;
};

} // namespace platform::map

/*
 * Draws small pictures and hands them out as PNG bytes. png() looks a picture up by its key and on
 * a miss calls draw(), which checks the arguments, seeds one random source from them, lets a
 * sketch function paint a Canvas and encodes the raster. The sketches paint back to front, so
 * later shapes cover earlier ones. They share that one random source, so adding, removing or
 * moving a draw from it changes what follows in the picture. The cache and its eviction order are
 * guarded by one mutex.
 */
#include "seed/SampleMarketPhotos.h"

#include "seed/PngEncoder.h"

#include "seed/SampleMarketGenerator.h"

#include <QByteArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace standin {

namespace {

struct Colour
{
    int r = 0;
    int g = 0;
    int b = 0;
};

Colour mix(Colour a, Colour b, double t)
{
    return { static_cast<int>(a.r + (b.r - a.r) * t), static_cast<int>(a.g + (b.g - a.g) * t),
        static_cast<int>(a.b + (b.b - a.b) * t) };
}

Colour randomColour(SampleRandom& random, int low, int high)
{
    // A braced list is evaluated left to right, so red, green and blue take their numbers from the
    // generator in that order.
    return { random.uniform(low, high), random.uniform(low, high), random.uniform(low, high) };
}

// An RGB raster with the few shapes the sketches need.
class Canvas
{
public:
    Canvas(int width, int height)
        : m_width(width)
        , m_height(height)
        , m_pixels(static_cast<size_t>(width * height * 3), 0)
    {
    }

    // Covers (x0, y0) up to but not including (x1, y1), so rectangles sharing an edge do not
    // overlap. Clamping the corners first keeps put() in bounds; an empty or reversed rectangle
    // paints nothing.
    void fill(int x0, int y0, int x1, int y1, Colour c)
    {
        x0 = std::clamp(x0, 0, m_width);
        x1 = std::clamp(x1, 0, m_width);
        y0 = std::clamp(y0, 0, m_height);
        y1 = std::clamp(y1, 0, m_height);
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x)
                put(x, y, c);
        }
    }

    // The blend counts from the y0 passed in, not from the clipped row, so a gradient starting
    // above the canvas keeps its slope. Over 320 rows the last gets t = 319/320.
    void verticalGradient(int y0, int y1, Colour top, Colour bottom)
    {
        for (int y = std::max(0, y0); y < std::min(m_height, y1); ++y)
            fill(0, y, m_width, y + 1, mix(top, bottom, static_cast<double>(y - y0) / std::max(1, y1 - y0)));
    }

    void disc(int cx, int cy, int radius, Colour c)
    {
        // The bounds test belongs here because put() has none: the shoulders in drawAgent reach
        // down to row 510 of a canvas 320 high.
        for (int y = cy - radius; y <= cy + radius; ++y) {
            for (int x = cx - radius; x <= cx + radius; ++x) {
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius && x >= 0 && y >= 0 && x < m_width
                    && y < m_height)
                    put(x, y, c);
            }
        }
    }

    void frame(int x0, int y0, int x1, int y1, int thickness, Colour c)
    {
        fill(x0, y0, x1, y0 + thickness, c);
        fill(x0, y1 - thickness, x1, y1, c);
        fill(x0, y0, x0 + thickness, y1, c);
        fill(x1 - thickness, y0, x1, y1, c);
    }

    std::string png() const;

private:
    // Precondition: x and y lie on the canvas. The colour is clamped so that a channel outside 0
    // to 255 does not wrap in the cast to a byte.
    void put(int x, int y, Colour c)
    {
        const size_t at = static_cast<size_t>((y * m_width + x) * 3);
        m_pixels[at] = static_cast<unsigned char>(std::clamp(c.r, 0, 255));
        m_pixels[at + 1] = static_cast<unsigned char>(std::clamp(c.g, 0, 255));
        m_pixels[at + 2] = static_cast<unsigned char>(std::clamp(c.b, 0, 255));
    }

    int m_width;
    int m_height;
    std::vector<unsigned char> m_pixels;
};

std::string Canvas::png() const
{
    return encodeRgbPng(m_width, m_height, m_pixels.data());
}

// A street front: sky, pavement, the building with its window grid and a door.
void drawFacade(Canvas& canvas, SampleRandom& random)
{
    const int w = SampleMarketPhotos::kWidth;
    const int h = SampleMarketPhotos::kHeight;
    canvas.verticalGradient(0, h, { 120, 170, 225 }, { 215, 230, 245 });
    const Colour wall = randomColour(random, 110, 200);
    const int left = random.uniform(40, 120);
    const int right = w - random.uniform(40, 120);
    const int top = random.uniform(20, 90);
    canvas.fill(left, top, right, h - 30, wall);
    canvas.fill(left - 6, top - 8, right + 6, top, mix(wall, { 40, 40, 40 }, 0.5));
    const int columns = random.uniform(3, 7);
    const int rows = random.uniform(3, 8);
    // The wall, less 50 pixels kept free, is shared out in whole pixels. With top = 40 and 4 rows,
    // cellH is (320 - 30 - 40 - 50) / 4 = 50, and each pane is 30 high, starting 10 below the top
    // of its cell.
    const int cellW = (right - left) / columns;
    const int cellH = (h - 30 - top - 50) / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            const bool lit = random.chance(0.3);
            const Colour glass = lit ? Colour { 250, 225, 140 } : Colour { 60, 80, 105 };
            const int x = left + c * cellW + cellW / 4;
            const int y = top + 12 + r * cellH + cellH / 5;
            canvas.fill(x, y, x + cellW / 2, y + cellH * 3 / 5, glass);
        }
    }
    // Painted after the windows, since the lowest row can reach below the door's upper edge and
    // has to be covered there.
    const int door = (left + right) / 2;
    canvas.fill(door - 16, h - 78, door + 16, h - 30, { 70, 45, 30 });
    canvas.fill(0, h - 30, w, h, { 150, 150, 145 });
}

// A room: wall and floor, a window, a piece of furniture and a rug.
void drawRoom(Canvas& canvas, SampleRandom& random)
{
    const int w = SampleMarketPhotos::kWidth;
    const int h = SampleMarketPhotos::kHeight;
    const int horizon = h * 2 / 3;
    canvas.fill(0, 0, w, horizon, randomColour(random, 190, 245));
    canvas.verticalGradient(horizon, h, randomColour(random, 120, 180), randomColour(random, 80, 130));
    const int wx = random.uniform(40, w - 200);
    canvas.fill(wx, 40, wx + 150, 170, { 150, 195, 235 });
    canvas.frame(wx, 40, wx + 150, 170, 6, { 250, 250, 250 });
    canvas.fill(wx + 72, 40, wx + 78, 170, { 250, 250, 250 });
    const Colour furniture = randomColour(random, 40, 160);
    const int fx = random.uniform(20, w - 220);
    canvas.fill(fx, horizon - 50, fx + 200, horizon + 30, furniture);
    canvas.fill(fx, horizon - 80, fx + 200, horizon - 50, mix(furniture, { 255, 255, 255 }, 0.2));
    canvas.fill(w / 2 - 110, horizon + 50, w / 2 + 110, h - 15, randomColour(random, 100, 220));
}

// A floor plan: outer walls and a few rooms split off them.
void drawFloorplan(Canvas& canvas, SampleRandom& random)
{
    const int w = SampleMarketPhotos::kWidth;
    const int h = SampleMarketPhotos::kHeight;
    const Colour ink { 50, 50, 60 };
    canvas.fill(0, 0, w, h, { 250, 250, 246 });
    canvas.frame(30, 30, w - 30, h - 30, 6, ink);
    const int splitX = random.uniform(w / 3, 2 * w / 3);
    canvas.fill(splitX - 2, 30, splitX + 2, h - 30, ink);
    const int splitY = random.uniform(h / 3, 2 * h / 3);
    canvas.fill(30, splitY - 2, splitX, splitY + 2, ink);
    const int splitY2 = random.uniform(h / 3, 2 * h / 3);
    canvas.fill(splitX, splitY2 - 2, w - 30, splitY2 + 2, ink);
    // Doorways.
    canvas.fill(splitX - 3, splitY + 20, splitX + 3, splitY + 60, { 250, 250, 246 });
    // Both doorways repaint the paper colour one pixel beyond the wall on either side, so they
    // must follow the walls and leave no line of ink.
    canvas.fill(splitX + 30, splitY2 - 3, splitX + 70, splitY2 + 3, { 250, 250, 246 });
}

// A portrait: a plain background, head and shoulders.
void drawAgent(Canvas& canvas, SampleRandom& random)
{
    const int w = SampleMarketPhotos::kWidth;
    const int h = SampleMarketPhotos::kHeight;
    canvas.fill(0, 0, w, h, randomColour(random, 150, 230));
    const Colour clothes = randomColour(random, 30, 120);
    // The centre lies 40 pixels below the picture, so the disc shows from row 210 down. The head,
    // centred at row 140 with radius 70, ends exactly there.
    canvas.disc(w / 2, h + 40, 150, clothes);
    const Colour skin = mix({ 95, 60, 40 }, { 245, 210, 180 }, random.real());
    canvas.disc(w / 2, h / 2 - 20, 70, skin);
    canvas.fill(w / 2 - 70, h / 2 - 100, w / 2 + 70, h / 2 - 60, randomColour(random, 20, 110));
}

} // namespace

std::optional<std::string> SampleMarketPhotos::draw(const std::string& kind, std::int64_t id, int number)
{
    if (id <= 0 || number < 1 || number > kMaxNumber)
        return std::nullopt;
    std::uint64_t kindSeed = 0;
    // The cast gives the same seed whether plain char is signed or not. "ab" gives 97 * 131 + 98 =
    // 12805.
    for (const char c : kind)
        kindSeed = kindSeed * 131 + static_cast<unsigned char>(c);
    // `number` is at most 12 and fits in the low 8 bits that the shift leaves free, so id and
    // number cannot cancel out: id 3 and number 2 contribute 3 * 256 + 2 = 770.
    SampleRandom random(
        kindSeed * 0x100000001B3ull ^ (static_cast<std::uint64_t>(id) << 8) ^ static_cast<std::uint64_t>(number));
    Canvas canvas(kWidth, kHeight);
    if (kind == "listing")
        number == 1 ? drawFacade(canvas, random) : drawRoom(canvas, random);
    else if (kind == "building")
        drawFacade(canvas, random);
    else if (kind == "floorplan")
        drawFloorplan(canvas, random);
    else if (kind == "agent")
        drawAgent(canvas, random);
    else
        return std::nullopt;
    return canvas.png();
}

std::optional<std::string> SampleMarketPhotos::png(const std::string& kind, std::int64_t id, int number)
{
    const std::string key = kind + "/" + std::to_string(id) + "/" + std::to_string(number);
    {
        std::lock_guard lock(m_mutex);
        if (auto found = m_cache.find(key); found != m_cache.end())
            return found->second;
    }
    // Drawn outside the lock: two first requests for one picture may both draw it, with the same bytes.
    std::optional<std::string> picture = draw(kind, id, number);
    if (!picture)
        return std::nullopt;
    std::lock_guard lock(m_mutex);
    // emplace refuses the key when another thread stored the picture meanwhile. The key is then in
    // m_order already, and a second entry would put the two containers out of step.
    if (m_cache.emplace(key, *picture).second) {
        m_order.push_back(key);
        // The 513th picture pushes out the one stored first. A hit does not move its key, so age
        // decides and not use.
        while (m_order.size() > kCacheLimit) {
            m_cache.erase(m_order.front());
            m_order.pop_front();
        }
    }
    return picture;
}

} // namespace standin

// The "/search/fetchall" answer read straight from its bytes. A located search has thousands of
// entries, each a small object holding two small lists: decoded, that is tens of thousands of
// containers made and freed again, most of the time the map waits for. The server writes this answer
// in one plain form, and that form is read here without any tree; everything else is left to the
// decoder and `locatedItemsFromAnswer`, so the two always agree.
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Results/MapPropertyItem.h"
#include "Veltmoor/Results/MapPropertyList.h"
#include "platform/core/JsonDocumentReader.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// One pass over the answer's bytes. Each reading step gives false when the text is not the plain
// form, and the caller then gives up on the whole text.
class PlainLocatedAnswer
{
public:
    explicit PlainLocatedAnswer(QByteArrayView text)
        : m_at(text.data())
        , m_end(text.data() + text.size())
    {
    }

    // [{"total_entries":<count>},[<entry>,…]]: nothing more and nothing less.
    std::shared_ptr<MapPropertyList> read()
    {
        qint64 total = 0;
        if (!take('[') || !take('{') || !key("total_entries") || !take(':') || !integer(total) || total < 0
            || !take('}') || !take(',') || !take('['))
            return nullptr;
        MapPropertyList::Items items;
        // Every entry of the server's answer takes about 50 bytes.
        items.reserve((m_end - m_at) / 48);
        if (!take(']')) {
            do {
                std::shared_ptr<MapPropertyItem> item = entry();
                if (!item)
                    return nullptr;
                items.append(std::move(item));
            } while (take(','));
            if (!take(']'))
                return nullptr;
        }
        if (!take(']'))
            return nullptr;
        skipSpace();
        if (m_at != m_end)
            return nullptr;
        auto list = std::make_shared<MapPropertyList>(total);
        list->locationItems = std::move(items);
        return list;
    }

private:
    // {"id":<whole number>,"location":[[<number>,…],[<number>,…]]}, the two keys in either order.
    std::shared_ptr<MapPropertyItem> entry()
    {
        if (!take('{'))
            return nullptr;
        std::optional<qint64> id;
        std::optional<std::pair<double, double>> position;
        for (int field = 0; field < 2; ++field) {
            if (field == 1 && !take(','))
                return nullptr;
            std::string_view name;
            if (!anyKey(name) || !take(':'))
                return nullptr;
            if (name == "id" && !id) {
                qint64 value = 0;
                if (!integer(value))
                    return nullptr;
                id = value;
            } else if (name == "location" && !position) {
                double latitude = 0;
                double longitude = 0;
                if (!take('[') || !firstOfNumbers(latitude) || !take(',') || !firstOfNumbers(longitude) || !take(']'))
                    return nullptr;
                position = std::pair(latitude, longitude);
            } else {
                return nullptr;
            }
        }
        if (!take('}'))
            return nullptr;
        const platform::map::Coordinate coordinate { position->first, position->second };
        // A position off the globe places no marker: the item is kept without one.
        return std::make_shared<MapPropertyItem>(
            id, coordinate.isValid() ? std::optional(coordinate) : std::optional<platform::map::Coordinate>());
    }

    // [<number>,…], at least one: the first.
    bool firstOfNumbers(double& first)
    {
        if (!take('[') || !number(first))
            return false;
        double other = 0;
        while (take(',')) {
            if (!number(other))
                return false;
        }
        return take(']');
    }

    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void skipSpace()
    {
        while (m_at != m_end && isSpace(*m_at))
            ++m_at;
    }

    bool take(char c)
    {
        skipSpace();
        if (m_at == m_end || *m_at != c)
            return false;
        ++m_at;
        return true;
    }

    // A key of plain ASCII letters, digits and underscores, as both of these answers' keys are; a
    // key with anything else (an escape, a character beyond ASCII) is not the plain form.
    bool anyKey(std::string_view& name)
    {
        if (!take('"'))
            return false;
        const char* start = m_at;
        while (m_at != m_end && (isDigit(*m_at) || *m_at == '_' || (*m_at >= 'a' && *m_at <= 'z') || (*m_at >= 'A' && *m_at <= 'Z')))
            ++m_at;
        if (m_at == m_end || *m_at != '"')
            return false;
        name = std::string_view(start, size_t(m_at - start));
        ++m_at;
        return true;
    }

    bool key(std::string_view expected)
    {
        std::string_view name;
        return anyKey(name) && name == expected;
    }

    // Whether what follows a number ends it, as JSON asks.
    bool endsValue() const { return m_at != m_end && (isSpace(*m_at) || *m_at == ',' || *m_at == ']' || *m_at == '}'); }

    // -?(0|[1-9][0-9]*) within 64 bits: a whole number read exactly, as the decoder keeps it.
    bool integer(qint64& value)
    {
        skipSpace();
        const char* start = m_at;
        const char* at = m_at;
        if (at != m_end && *at == '-')
            ++at;
        if (at == m_end || !isDigit(*at) || (*at == '0' && at + 1 != m_end && isDigit(at[1])))
            return false;
        const auto [end, error] = std::from_chars(start, m_end, value);
        if (error != std::errc() || end == start)
            return false;
        m_at = end;
        return endsValue();
    }

    // A number as JSON writes it, with the value the decoder gives it: the nearest double, and a zero
    // without its sign (the decoder keeps whole values as integers). A number beyond a double's range
    // or below its normal values is left to the decoder, which decides.
    bool number(double& value)
    {
        skipSpace();
        const char* start = m_at;
        const char* at = platform::json::scanNumber(m_at, m_end);
        if (!at)
            return false;
        const auto [end, error] = std::from_chars(start, at, value);
        if (error != std::errc() || end != at || (value != 0 && std::abs(value) < std::numeric_limits<double>::min()))
            return false;
        if (value == 0)
            value = 0;
        m_at = at;
        return endsValue();
    }

    const char* m_at;
    const char* const m_end;
};

} // namespace

std::shared_ptr<MapPropertyList> APIClient::locatedItemsFromAnswerText(QByteArrayView body)
{
    return PlainLocatedAnswer(body).read();
}

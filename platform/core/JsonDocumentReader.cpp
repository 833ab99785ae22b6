#include "platform/core/JsonDocumentReader.h"

// The reader stores its values the way Qt's own JSON values hold them, so that what it gives is a
// plain QJsonValue to everyone else. That layout is Qt's private one, checked for the Qt 6.4 series:
// with any other Qt the reader gives nothing and every text goes to Qt's parser. The tests compare
// its answers with `QJsonDocument::fromJson`'s.
#include <QtGlobal>

#if QT_VERSION >= QT_VERSION_CHECK(6, 4, 0) && QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#define VELTMOOR_JSON_READER 1
#endif

#ifdef VELTMOOR_JSON_READER
#include <QtCore/private/qcborvalue_p.h>
#include <QtCore/private/qjson_p.h>
#include <QtCore/private/qnumeric_p.h>
#include <QtCore/private/qstringconverter_p.h>
#endif

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

namespace platform::json {

#ifdef VELTMOOR_JSON_READER

namespace {

using Element = QtCbor::Element;

// Deeper texts are left to Qt's parser, which has its own limit.
constexpr int kDeepest = 500;

// What one byte can be inside a string.
enum ByteKind : unsigned char { Plain, Quote, Backslash, High };

constexpr auto kByteKinds = [] {
    std::array<unsigned char, 256> kinds {};
    for (int b = 0; b < 256; ++b)
        kinds[b] = b == '"' ? Quote : b == '\\' ? Backslash : b >= 0x80 ? High : Plain;
    return kinds;
}();

// Gives up a list or object made here. Qt frees its containers itself (their destructor is its
// own), so the container goes into a value that takes its reference and lets it go.
void release(const QtCbor::Element& element)
{
    if (element.flags & QtCbor::Element::IsContainer)
        QCborContainerPrivate::makeValue(element.type, -1, element.container, QCborContainerPrivate::MoveContainer);
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Bytes that grow without being cleared first: every byte added is written at once.
class ByteBuffer {
public:
    const char* data() const { return m_data.get(); }
    qsizetype size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }

    // Makes room for `more` bytes at the end and gives where they go.
    char* grow(qsizetype more)
    {
        if (m_size + more > m_capacity) {
            const qsizetype capacity = std::max<qsizetype>({ 256, m_capacity * 2, m_size + more });
            std::unique_ptr<char[]> larger(new char[size_t(capacity)]);
            if (m_size > 0)
                std::memcpy(larger.get(), m_data.get(), size_t(m_size));
            m_data = std::move(larger);
            m_capacity = capacity;
        }
        char* at = m_data.get() + m_size;
        m_size += more;
        return at;
    }

private:
    std::unique_ptr<char[]> m_data;
    qsizetype m_size = 0;
    qsizetype m_capacity = 0;
};

// Plain byte order, as Qt orders keys in plain ASCII.
bool lessThan(std::string_view a, std::string_view b)
{
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        if (a[i] != b[i])
            return uchar(a[i]) < uchar(b[i]);
    }
    return a.size() < b.size();
}

// One object or list being read: its elements and the bytes of its strings, laid out as the
// container that is made of them at the end keeps them.
struct Gathering {
    std::vector<Element> elements;
    ByteBuffer bytes;
    qsizetype usedData = 0;
    bool keysInOrder = true;
    qsizetype lastKeyOffset = -1;

    void clear()
    {
        elements.clear();
        bytes.clear();
        usedData = 0;
        keysInOrder = true;
        lastKeyOffset = -1;
    }

    qsizetype addBytes(const char* data, qsizetype size)
    {
        constexpr qsizetype align = alignof(QtCbor::ByteData);
        const qsizetype padding = ((bytes.size() + align - 1) & ~(align - 1)) - bytes.size();
        const qsizetype increment = qsizetype(sizeof(QtCbor::ByteData)) + size;
        usedData += increment;
        char* at = bytes.grow(padding + increment);
        std::memset(at, 0, size_t(padding));
        at += padding;
        QtCbor::ByteData header;
        header.len = size;
        std::memcpy(at, &header, sizeof header);
        if (size > 0)
            std::memcpy(at + sizeof header, data, size_t(size));
        return at - bytes.data();
    }

    std::string_view bytesAt(qsizetype offset) const
    {
        QtCbor::ByteData header;
        std::memcpy(&header, bytes.data() + offset, sizeof header);
        return std::string_view(bytes.data() + offset + sizeof header, size_t(header.len));
    }

    // Drops what was gathered, letting go of the lists and objects already made inside it.
    void release()
    {
        for (const Element& element : elements)
            platform::json::release(element);
        clear();
    }
};

class Reader {
public:
    Reader(const char* begin, const char* end)
        : m_at(begin)
        , m_end(end)
    {
    }

    ~Reader()
    {
        for (Gathering& gathering : m_levels)
            gathering.release();
    }

    std::optional<QJsonValue> read()
    {
        skipSpace();
        if (m_at == m_end || (*m_at != '{' && *m_at != '['))
            return std::nullopt;
        const QCborValue::Type type = *m_at == '{' ? QCborValue::Map : QCborValue::Array;
        ++m_at;
        if (!(type == QCborValue::Map ? gatherObject(0) : gatherList(0)))
            return std::nullopt;
        skipSpace();
        if (m_at != m_end)
            return std::nullopt;
        // The top always has a container, as Qt's own parser gives it, even when it is empty.
        QCborContainerPrivate* top = make(m_levels[0]);
        return QJsonPrivate::Value::fromTrustedCbor(
            QCborContainerPrivate::makeValue(type, -1, top, QCborContainerPrivate::MoveContainer));
    }

private:
    const char* m_at;
    const char* m_end;
    // One gathering per depth, reused by every object or list at that depth. A deque keeps each
    // in place while deeper ones are added.
    std::deque<Gathering> m_levels;

    Gathering& level(int depth)
    {
        while (int(m_levels.size()) <= depth)
            m_levels.emplace_back();
        Gathering& gathering = m_levels[size_t(depth)];
        gathering.clear();
        return gathering;
    }

    void skipSpace()
    {
        while (m_at != m_end && isSpace(*m_at))
            ++m_at;
    }

    // The next byte that is not space, consumed; 0 at the end.
    char next()
    {
        skipSpace();
        return m_at == m_end ? 0 : *m_at++;
    }

    static QCborContainerPrivate* make(Gathering& gathering)
    {
        auto* container = new QCborContainerPrivate;
        container->ref.ref();
        if (!gathering.bytes.empty()) {
            container->data = QByteArray(gathering.bytes.data(), gathering.bytes.size());
            container->usedData = gathering.usedData;
        }
        container->elements = QList<Element>(gathering.elements.cbegin(), gathering.elements.cend());
        // The elements' lists and objects now belong to the container.
        gathering.clear();
        return container;
    }

    // Adds the finished object or list gathered at `depth` to `into`. An empty one gets no
    // container, as in Qt's own parser.
    void addContainer(Gathering& into, int depth, QCborValue::Type type)
    {
        Gathering& inner = m_levels[size_t(depth)];
        if (inner.elements.empty())
            into.elements.push_back(Element(qint64(0), type));
        else
            into.elements.push_back(Element(make(inner), type));
    }

    // After the '{': members up to the '}', into the gathering of `depth`.
    bool gatherObject(int depth)
    {
        if (depth > kDeepest)
            return false;
        Gathering& gathering = level(depth);
        char token = next();
        if (token == '}')
            return true;
        for (;;) {
            if (token != '"' || !readKey(gathering))
                return false;
            if (next() != ':')
                return false;
            skipSpace();
            if (!readValue(gathering, depth))
                return false;
            token = next();
            if (token == '}')
                break;
            if (token != ',')
                return false;
            token = next();
        }
        if (!gathering.keysInOrder)
            sortKeys(gathering);
        return true;
    }

    // After the '[': values up to the ']', into the gathering of `depth`.
    bool gatherList(int depth)
    {
        if (depth > kDeepest)
            return false;
        Gathering& gathering = level(depth);
        skipSpace();
        if (m_at != m_end && *m_at == ']') {
            ++m_at;
            return true;
        }
        for (;;) {
            skipSpace();
            if (!readValue(gathering, depth))
                return false;
            const char token = next();
            if (token == ']')
                return true;
            if (token != ',')
                return false;
        }
    }

    bool readValue(Gathering& into, int depth)
    {
        if (m_at == m_end)
            return false;
        switch (*m_at) {
        case '{':
            ++m_at;
            if (!gatherObject(depth + 1))
                return false;
            addContainer(into, depth + 1, QCborValue::Map);
            return true;
        case '[':
            ++m_at;
            if (!gatherList(depth + 1))
                return false;
            addContainer(into, depth + 1, QCborValue::Array);
            return true;
        case '"':
            ++m_at;
            return readString(into);
        case 't':
            return readWord("true", into, QCborValue::True);
        case 'f':
            return readWord("false", into, QCborValue::False);
        case 'n':
            return readWord("null", into, QCborValue::Null);
        default:
            return readNumber(into);
        }
    }

    bool readWord(std::string_view word, Gathering& into, QCborValue::Type type)
    {
        if (m_end - m_at < qsizetype(word.size()) || std::memcmp(m_at, word.data(), word.size()) != 0)
            return false;
        m_at += word.size();
        into.elements.push_back(Element(qint64(0), type));
        return true;
    }

    // After the opening quote of a key: plain ASCII only, and in order unless noted otherwise.
    bool readKey(Gathering& into)
    {
        const char* start = m_at;
        while (m_at != m_end && kByteKinds[uchar(*m_at)] == Plain)
            ++m_at;
        if (m_at == m_end || *m_at != '"')
            return false;
        const qsizetype size = m_at - start;
        ++m_at;
        const qsizetype offset = into.addBytes(start, size);
        into.elements.push_back(Element(offset, QCborValue::String, Element::HasByteData | Element::StringIsAscii));
        if (into.keysInOrder && into.lastKeyOffset >= 0 && !lessThan(into.bytesAt(into.lastKeyOffset), std::string_view(start, size_t(size))))
            into.keysInOrder = false;
        into.lastKeyOffset = offset;
        return true;
    }

    // After the opening quote of a value.
    bool readString(Gathering& into)
    {
        const char* start = m_at;
        bool ascii = true;
        for (;;) {
            while (m_at != m_end && kByteKinds[uchar(*m_at)] == Plain)
                ++m_at;
            if (m_at == m_end)
                return false;
            const unsigned char kind = kByteKinds[uchar(*m_at)];
            if (kind == Quote)
                break;
            if (kind == Backslash) {
                m_at = start;
                return readEscapedString(into);
            }
            // A character beyond ASCII: it must be valid UTF-8, by the same rule as Qt's parser.
            ascii = false;
            if (!readUtf8Character(nullptr))
                return false;
        }
        const qsizetype size = m_at - start;
        ++m_at;
        const qsizetype offset = into.addBytes(start, size);
        into.elements.push_back(Element(offset, QCborValue::String,
            ascii ? Element::HasByteData | Element::StringIsAscii : Element::ValueFlags(Element::HasByteData)));
        return true;
    }

    // One UTF-8 character at `m_at`, moved past; its code point into `codePoint` when asked.
    bool readUtf8Character(char32_t* codePoint)
    {
        const auto* from = reinterpret_cast<const uchar*>(m_at);
        const auto* end = reinterpret_cast<const uchar*>(m_end);
        char32_t character = 0;
        char32_t* written = &character;
        const uchar first = *from++;
        if (QUtf8Functions::fromUtf8<QUtf8BaseTraits>(first, written, from, end) < 0)
            return false;
        m_at = reinterpret_cast<const char*>(from);
        if (codePoint)
            *codePoint = character;
        return true;
    }

    // A string with escapes is kept in UTF-16, as Qt's parser keeps it.
    bool readEscapedString(Gathering& into)
    {
        QString text;
        for (;;) {
            if (m_at == m_end)
                return false;
            char32_t character = 0;
            const char byte = *m_at;
            if (byte == '"') {
                ++m_at;
                break;
            }
            if (byte == '\\') {
                if (!readEscape(&character))
                    return false;
            } else if (uchar(byte) < 0x80) {
                character = uchar(byte);
                ++m_at;
            } else if (!readUtf8Character(&character)) {
                return false;
            }
            if (QChar::requiresSurrogates(character)) {
                text.append(QChar(QChar::highSurrogate(character)));
                text.append(QChar(QChar::lowSurrogate(character)));
            } else {
                text.append(QChar(char16_t(character)));
            }
        }
        const qsizetype offset = into.addBytes(reinterpret_cast<const char*>(text.constData()), text.size() * 2);
        into.elements.push_back(
            Element(offset, QCborValue::String, Element::HasByteData | Element::StringIsUtf16));
        return true;
    }

    // The JSON escapes only; Qt's parser reads any other escaped character as itself, and such
    // texts are left to it.
    bool readEscape(char32_t* character)
    {
        if (m_end - m_at < 2)
            return false;
        const char escaped = m_at[1];
        m_at += 2;
        switch (escaped) {
        case '"': *character = '"'; return true;
        case '\\': *character = '\\'; return true;
        case '/': *character = '/'; return true;
        case 'b': *character = 0x8; return true;
        case 'f': *character = 0xc; return true;
        case 'n': *character = 0xa; return true;
        case 'r': *character = 0xd; return true;
        case 't': *character = 0x9; return true;
        case 'u': {
            if (m_end - m_at < 4)
                return false;
            char32_t value = 0;
            for (int i = 0; i < 4; ++i) {
                const char digit = m_at[i];
                value <<= 4;
                if (digit >= '0' && digit <= '9')
                    value |= char32_t(digit - '0');
                else if (digit >= 'a' && digit <= 'f')
                    value |= char32_t(digit - 'a' + 10);
                else if (digit >= 'A' && digit <= 'F')
                    value |= char32_t(digit - 'A' + 10);
                else
                    return false;
            }
            m_at += 4;
            *character = value;
            return true;
        }
        default:
            return false;
        }
    }

    // A number as JSON writes it (see scanNumber). Its value is Qt's: an integer when it has no
    // exponent, its fraction is all zeros and it fits 64 bits; otherwise the double, which is an
    // integer again when it has a whole value that fits.
    bool readNumber(Gathering& into)
    {
        const char* start = m_at;
        bool whole = true;
        const char* at = scanNumber(m_at, m_end, &whole);
        if (!at)
            return false;
        // What follows a number must end it.
        if (at == m_end || !(isSpace(*at) || *at == ',' || *at == ']' || *at == '}'))
            return false;
        m_at = at;
        if (whole) {
            qint64 integer = 0;
            const auto [end, error] = std::from_chars(start, at, integer);
            if (error == std::errc() && end == at) {
                into.elements.push_back(Element(integer, QCborValue::Integer));
                return true;
            }
        }
        double value = 0;
        const auto [end, error] = std::from_chars(start, at, value);
        // Too large or too small for a double: left to Qt's parser, which decides.
        if (error != std::errc() || end != at || (value != 0 && std::abs(value) < std::numeric_limits<double>::min()))
            return false;
        qint64 integer = 0;
        if (convertDoubleTo(value, &integer)) {
            into.elements.push_back(Element(integer, QCborValue::Integer));
        } else {
            qint64 bits = 0;
            std::memcpy(&bits, &value, sizeof bits);
            into.elements.push_back(Element(bits, QCborValue::Double));
        }
        return true;
    }

    // An object whose keys came out of order, or twice: sorted as Qt keeps them, and of keys
    // given twice the last value kept.
    static void sortKeys(Gathering& gathering)
    {
        const qsizetype pairs = qsizetype(gathering.elements.size()) / 2;
        std::vector<qsizetype> order(static_cast<size_t>(pairs));
        for (qsizetype i = 0; i < pairs; ++i)
            order[size_t(i)] = i;
        const auto keyOf = [&](qsizetype pair) { return gathering.bytesAt(gathering.elements[size_t(2 * pair)].value); };
        std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return lessThan(keyOf(a), keyOf(b)); });
        std::vector<Element> sorted;
        sorted.reserve(gathering.elements.size());
        for (size_t i = 0; i < order.size(); ++i) {
            const Element& value = gathering.elements[size_t(2 * order[i] + 1)];
            if (i + 1 < order.size() && keyOf(order[i]) == keyOf(order[i + 1])) {
                platform::json::release(value);
                continue;
            }
            sorted.push_back(gathering.elements[size_t(2 * order[i])]);
            sorted.push_back(value);
        }
        gathering.elements = std::move(sorted);
    }
};

} // namespace

std::optional<QJsonValue> readDocument(QByteArrayView text)
{
    return Reader(text.data(), text.data() + text.size()).read();
}

#else

std::optional<QJsonValue> readDocument(QByteArrayView)
{
    return std::nullopt;
}

#endif

const char* scanNumber(const char* at, const char* end, bool* whole)
{
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    bool wholeValue = true;
    if (at != end && *at == '-')
        ++at;
    if (at == end || !isDigit(*at))
        return nullptr;
    if (*at == '0') {
        ++at;
    } else {
        while (at != end && isDigit(*at))
            ++at;
    }
    if (at != end && *at == '.') {
        ++at;
        if (at == end || !isDigit(*at))
            return nullptr;
        while (at != end && isDigit(*at)) {
            wholeValue = wholeValue && *at == '0';
            ++at;
        }
    }
    if (at != end && (*at == 'e' || *at == 'E')) {
        wholeValue = false;
        ++at;
        if (at != end && (*at == '+' || *at == '-'))
            ++at;
        if (at == end || !isDigit(*at))
            return nullptr;
        while (at != end && isDigit(*at))
            ++at;
    }
    if (whole)
        *whole = wholeValue;
    return at;
}

} // namespace platform::json

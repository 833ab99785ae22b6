/*
 * Compiles link patterns into routes and tries them against URLs in the order they were added.
 * addRoute() has parse() break a pattern into a host and components, literal or capturing, and
 * stores the route only when all of it could be read. match() and route() split the URL's path
 * once, then hand it to matches() for one route after another until one fits. Both sides drop the
 * empty piece before the leading slash and one trailing slash, so their components line up by
 * index.
 */
#include "platform/net/LinkRouter.h"

namespace platform {

namespace {

// Splits a path pattern on the slashes that are not inside a parenthesised expression.
std::optional<QStringList> splitPattern(const QString& path)
{
    QStringList parts;
    QString current;
    int depth = 0;
    bool escaped = false;
    for (const QChar c : path) {
        if (escaped) {
            current += c;
            escaped = false;
            continue;
        }
        // A backslash protects the next character only inside an expression, so "\)" there doesn't
        // close it. Outside parentheses it is ordinary text.
        if (c == u'\\' && depth > 0) {
            current += c;
            escaped = true;
            continue;
        }
        if (c == u'(') {
            ++depth;
        } else if (c == u')') {
            if (--depth < 0)
                return std::nullopt;
        } else if (c == u'/' && depth == 0) {
            parts.append(current);
            current.clear();
            continue;
        }
        current += c;
    }
    // An open parenthesis or a dangling backslash means the last component never ended, so the
    // pattern is refused.
    if (depth != 0 || escaped)
        return std::nullopt;
    parts.append(current);
    return parts;
}

// The URL's path as decoded components: empty for "/" or "".
QStringList pathComponents(const QUrl& url)
{
    // Splitting comes before decoding: "/a%2Fb/c" gives "a%2Fb" and "c", then "a/b" and "c".
    // Decoding first would yield three components.
    const QString encoded = url.path(QUrl::FullyEncoded);
    QStringList parts = encoded.split(u'/');
    if (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    for (QString& part : parts)
        part = QUrl::fromPercentEncoding(part.toUtf8());
    return parts;
}

} // namespace

std::optional<LinkRouter::Route> LinkRouter::parse(const QString& pattern)
{
    Route route;
    route.pattern = pattern;

    QString text = pattern.trimmed();
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    if (schemeEnd >= 0 && schemeEnd < text.indexOf(u'/'))
        text = text.mid(schemeEnd + 3);
    // Without a leading slash, everything up to the first slash is the host. "results/:id"
    // therefore means the host "results", not a path.
    if (!text.startsWith(u'/')) {
        const qsizetype slash = text.indexOf(u'/');
        route.host = (slash < 0 ? text : text.left(slash)).toLower();
        text = slash < 0 ? QString() : text.mid(slash);
    }

    std::optional<QStringList> parts = splitPattern(text);
    if (!parts)
        return std::nullopt;
    if (!parts->isEmpty() && parts->first().isEmpty())
        parts->removeFirst();
    if (!parts->isEmpty() && parts->last().isEmpty())
        parts->removeLast();

    for (const QString& part : *parts) {
        Component component;
        if (!part.startsWith(u':')) {
            component.literal = part;
            route.components.append(component);
            continue;
        }
        const qsizetype open = part.indexOf(u'(');
        // In ":entity([a-z]+)" the parenthesis is at 7, so the name is the 6 characters from 1.
        component.name = open < 0 ? part.mid(1) : part.mid(1, open - 1);
        if (component.name.isEmpty())
            return std::nullopt;
        // The default excludes slashes, so a bare ":name" at the end doesn't swallow a longer
        // path, which matches() joins with slashes.
        QString expression = QStringLiteral("[^/]+");
        if (open >= 0) {
            if (!part.endsWith(u')'))
                return std::nullopt;
            expression = part.mid(open + 1, part.size() - open - 2);
        }
        // Anchoring makes the expression cover the whole value: "[0-9]+" accepts "12" but not
        // "12a".
        component.expression = QRegularExpression(QRegularExpression::anchoredPattern(expression));
        if (!component.expression.isValid())
            return std::nullopt;
        route.components.append(component);
    }
    return route;
}

bool LinkRouter::addRoute(const QString& pattern, Handler handler)
{
    std::optional<Route> route = parse(pattern);
    if (!route)
        return false;
    route->handler = std::move(handler);
    m_routes.append(std::move(*route));
    return true;
}

bool LinkRouter::matches(const Route& route, const QUrl& url, const QStringList& path, RouteMatch& result)
{
    if (!route.host.isEmpty() && url.host().compare(route.host, Qt::CaseInsensitive) != 0)
        return false;
    const qsizetype count = route.components.size();
    if (path.size() < count)
        return false;
    // Only a capturing last component can absorb extra path components; after a literal one the
    // lengths must be equal.
    const bool lastTakesRest = count > 0 && !route.components.last().name.isEmpty();
    if (path.size() > count && !lastTakesRest)
        return false;

    QHash<QString, QString> parameters;
    for (qsizetype i = 0; i < count; ++i) {
        const Component& component = route.components[i];
        // For "/files/:rest(.+)" and "/files/a/b" the last value is "a/b". When the lengths are
        // equal, the join returns the single component unchanged.
        const QString value = i == count - 1 ? path.mid(i).join(u'/') : path[i];
        if (component.name.isEmpty()) {
            if (value != component.literal)
                return false;
            continue;
        }
        if (!component.expression.match(value).hasMatch())
            return false;
        parameters.insert(component.name, value);
    }
    // The result is filled only once every component has matched, so a failed attempt leaves it
    // untouched. A name used twice keeps its later value.
    result.url = url;
    result.pattern = route.pattern;
    result.parameters = std::move(parameters);
    return true;
}

std::optional<RouteMatch> LinkRouter::match(const QUrl& url) const
{
    if (!url.isValid())
        return std::nullopt;
    const QStringList path = pathComponents(url);
    for (const Route& route : m_routes) {
        RouteMatch result;
        if (matches(route, url, path, result))
            return result;
    }
    return std::nullopt;
}

bool LinkRouter::route(const QUrl& url) const
{
    if (!url.isValid())
        return false;
    const QStringList path = pathComponents(url);
    for (const Route& route : m_routes) {
        RouteMatch result;
        if (matches(route, url, path, result)) {
            // A copy: the handler may register routes, which would move the one we hold.
            const Handler handler = route.handler;
            if (handler)
                handler(result);
            // The loop must end here, because a handler that added routes may have invalidated its
            // iterators. A route without a handler still counts as matched.
            return true;
        }
    }
    return false;
}

} // namespace platform

#pragma once

#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace platform {

// A routed link: the URL and the path components that the matching pattern captured.
struct RouteMatch
{
    QUrl url;
    QString pattern;
    QHash<QString, QString> parameters;
};

// Routes links by patterns such as "example.com/results/:entity([a-zA-Z]+)/:slug([a-zA-Z0-9]+)".
//
// A pattern is an optional host followed by a path. Each path component is either literal text,
// compared exactly, or ":name(expression)", which captures the whole URL component under `name`
// when the expression matches all of it (":name" alone takes any non-empty component). The
// expression of the last component may also take the rest of the path, slashes included.
// A pattern with a host only matches URLs of that host (case ignored); one without matches any.
//
// Matching reads the URL's path only (not its query or fragment), splits it on "/" and then
// percent-decodes each component, so an encoded slash stays inside its component. One trailing
// slash is ignored. The first registered pattern that matches wins.
class LinkRouter
{
public:
    using Handler = std::function<void(const RouteMatch&)>;

    // False, and nothing registered, when the pattern cannot be read (unbalanced parentheses,
    // an invalid expression, an empty name).
    bool addRoute(const QString& pattern, Handler handler);

    std::optional<RouteMatch> match(const QUrl& url) const;
    // Calls the handler of the first matching route; false when none matched.
    bool route(const QUrl& url) const;

    int routeCount() const { return int(m_routes.size()); }

private:
    struct Component
    {
        QString literal;
        QString name; // empty for a literal component
        QRegularExpression expression;
    };
    struct Route
    {
        QString pattern;
        QString host;
        QList<Component> components;
        Handler handler;
    };

    static std::optional<Route> parse(const QString& pattern);
    static bool matches(const Route& route, const QUrl& url, const QStringList& path, RouteMatch& result);

    QList<Route> m_routes;
};

} // namespace platform

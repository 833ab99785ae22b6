/*
 * Turns the command line into a LaunchOptions value in one pass from left to right, stopping at
 * the first argument it can't accept. The caller then gets no options at all, and `error` holds
 * the reason.
 */
#include "App/LaunchOptions.h"

std::optional<LaunchOptions> LaunchOptions::parse(const QStringList& args, QString& error)
{
    LaunchOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == u"--exit-after-first-frame") {
            options.exitAfterFirstFrame = true;
            continue;
        }
        if (!arg.startsWith(QLatin1Char('-'))) {
            const QUrl link(arg, QUrl::StrictMode);
            if (!options.link.isEmpty() || !link.isValid() || link.scheme().isEmpty()) {
                error = QStringLiteral("'%1' is not a link to open").arg(arg);
                return std::nullopt;
            }
            options.link = link;
            continue;
        }
        if (arg != u"--device" && arg != u"--api" && arg != u"--push") {
            error = QStringLiteral("unknown option '%1'").arg(arg);
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            error = QStringLiteral("%1 needs a value").arg(arg);
            return std::nullopt;
        }
        // The value is taken as it stands, even when it starts with a dash, and the loop moves
        // past it. An option given twice keeps its last value.
        const QString value = args.at(++i);
        if (arg == u"--device") {
            if (value == u"phone")
                options.idiom = Idiom::phone;
            else if (value == u"tablet")
                options.idiom = Idiom::tablet;
            else {
                error = QStringLiteral("--device takes phone or tablet, not '%1'").arg(value);
                return std::nullopt;
            }
        } else if (arg == u"--api") {
            QUrl url(value, QUrl::StrictMode);
            // The host is checked too, because an address such as "http:/path" has a scheme but
            // names no server.
            if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty()) {
                error = QStringLiteral("--api takes an http or https address, not '%1'").arg(value);
                return std::nullopt;
            }
            options.apiRoot = url;
        } else {
            options.pushPayload = value;
        }
    }
    return options;
}

QString LaunchOptions::usage()
{
    return QStringLiteral("usage: veltmoor [--device phone|tablet] [--api URL] [--push JSON] [--exit-after-first-frame] [LINK]\n");
}

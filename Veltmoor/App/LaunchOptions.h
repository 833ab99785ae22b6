#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the command line of `veltmoor` says:
//   veltmoor [--device phone|tablet] [--api URL] [--push JSON] [--exit-after-first-frame] [LINK]
struct LaunchOptions
{
    enum class Idiom { phone, tablet };

    Idiom idiom = Idiom::phone;
    QUrl apiRoot;          // empty: the configured root
    QString pushPayload;   // non-empty: hand this push message to the running app and exit
    bool exitAfterFirstFrame = false; // quit once the first window has been drawn (start-up timing)
    QUrl link;             // non-empty: a link to open (in the running app when there is one)

    // Parses the arguments after the program name; on bad input gives nothing and a reason.
    static std::optional<LaunchOptions> parse(const QStringList& args, QString& error);
    static QString usage();
};

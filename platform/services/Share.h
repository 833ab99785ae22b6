#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

class QWidget;

namespace platform::services {

struct ShareContent
{
    QString text;
    QUrl url;
    QString subject; // the subject line when the content goes out by mail
};

// The share sheet: hands a link (and a text) to whatever the user picks.
class Share
{
public:
    static Share& shared();
    static void setShared(std::shared_ptr<Share> share);

    virtual ~Share() = default;

    // Shows the choices next to `anchor` (none: no choices are shown). `completion` tells
    // whether something was done with the content.
    virtual void share(
        const ShareContent& content, QWidget* anchor, std::function<void(bool completed)> completion = {})
        = 0;
};

} // namespace platform::services

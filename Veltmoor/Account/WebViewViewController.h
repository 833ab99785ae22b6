#pragma once

#include "Veltmoor/Network/VeltmoorViewController.h"

#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

#include <QTextBrowser>
namespace platform {
class HttpRequestHandle;
}

// The in-app web page: a simple page (help texts, terms) fetched from `urlToLoad` and shown in a text browser
// under `screenTitle`. Links within it open in the system browser.
class WebViewViewController : public VeltmoorViewController
{
    Q_OBJECT

public:
    explicit WebViewViewController(QObject* parent = nullptr);
    ~WebViewViewController() override;

    QString urlToLoad;
    QString screenTitle;
    // Hide the offline banner when the user goes back from the page.
    bool shouldHideNoInternetScreenWhenPoppingBack = false;
    // Show a back control in the bar (the tablet's pushed pages).
    bool shouldDisplayNavBack = false;
    // The screen's frame inside a tablet modal.
    std::optional<QRectF> modalFrame;

    QTextBrowser* browser() const { return m_browser; }
    // Whether the page has arrived (or failed), for the tests.
    bool hasFinishedLoading() const { return m_finished; }

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void load();

    QPointer<QTextBrowser> m_browser;
    std::shared_ptr<platform::HttpRequestHandle> m_request;
    bool m_finished = false;
};

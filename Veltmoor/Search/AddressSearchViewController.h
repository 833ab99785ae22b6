#pragma once

#include "Veltmoor/App/ModalViewController.h"
#include "Veltmoor/Network/APIClient.h"
#include "Veltmoor/Network/VeltmoorViewController.h"
#include "Veltmoor/Search/AddressTypeahead.h"
#include "Veltmoor/Search/PageIndexProtocol.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <memory>

// The search by address: every change of the typed text asks the building typeahead (the request still
// running is cancelled), the street sign flips, and the answer's buildings are listed; a text that found
// nothing shows one no-results row. Tapping a building opens it: pushed on the phone, in the shell on the
// tablet. The screen follows the keyboard and closes when a universal link opens. Its last request is
// cancelled when it goes away.
class AddressSearchViewController : public VeltmoorViewController,
                                   public PageIndexProtocol,
                                   public ModalViewController,
                                   private platform::TableViewDataSource,
                                   private platform::TableViewDelegate,
                                   private platform::TextFieldDelegate
{
    Q_OBJECT

public:
    explicit AddressSearchViewController(QObject* parent = nullptr);
    ~AddressSearchViewController() override;

    int pageIndex() const override { return m_pageIndex; }
    void setPageIndex(int pageIndex) override { m_pageIndex = pageIndex; }

    platform::TableView* tableView() const { return m_tableView; }
    platform::TextField* addressSearchBar() const { return m_addressSearchBar; }
    platform::ImageView* streetSignImage() const { return m_streetSignImage; }
    platform::Button* closeButton() const { return m_closeButton; }
    // The gap below the table: the keyboard's height while it shows on the phone.
    double tableViewBottomInset() const { return m_tableViewBottomInset; }

    APIClient::RequestHandle ongoingRequest() const { return m_ongoingRequest; }
    bool streetSignReversed() const { return m_streetSignReversed; }
    QString currentQuery() const { return m_currentQuery; }
    const QList<std::shared_ptr<AddressTypeahead>>& tableViewDataSourceArray() const { return m_rows; }
    // Every assignment reloads the table.
    void setTableViewDataSourceArray(const QList<std::shared_ptr<AddressTypeahead>>& rows);

    // The close controls' action: phone, the field resigns and the presenter dismisses the screen; tablet,
    // the shell closes its modal pane.
    virtual void dismiss(QObject* sender = nullptr);
    using platform::ViewController::dismiss;
    void cancel() override { dismiss(); }
    // Escape closes the screen as its close button does (the tablet's pane, which has none, as its backdrop).
    bool performEscapeKeyCommand() override;

    // Sends `query` as typed (the empty text too); nothing while offline.
    virtual void updateSearchResultsWithQuery(const QString& query);
    virtual bool isCurrentlyANoResultSearch() const;
    virtual void textFieldWasEdited(QObject* sender);
    virtual void keyboardWillChangeFrame(const QVariantMap& userInfo);

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    virtual void configureTableView();
    virtual void configureTextField();
    virtual void configureNavBar();
    virtual void configureNotifications();

private:
    void spinStreetSign();
    void layoutContent();

    // platform::TableViewDataSource
    int numberOfRows(platform::TableView*, int section) override;
    platform::TableViewCell* cellForRow(platform::TableView*, const platform::IndexPath& path) override;
    // platform::TableViewDelegate
    qreal heightForRow(platform::TableView*, const platform::IndexPath&) override;
    void didSelectRow(platform::TableView*, const platform::IndexPath& path) override;
    // platform::TextFieldDelegate
    bool textFieldShouldReturn(platform::TextField* textField) override;

    int m_pageIndex = 2;
    QPointer<platform::TableView> m_tableView;
    QPointer<platform::TextField> m_addressSearchBar;
    QPointer<platform::ImageView> m_streetSignImage;
    QPointer<platform::Button> m_closeButton;
    QPointer<platform::View> m_header;
    double m_tableViewBottomInset = 0;
    APIClient::RequestHandle m_ongoingRequest;
    bool m_streetSignReversed = false;
    QString m_currentQuery;
    // The unit typed after the building's address, if any: the chosen building opens with its listings.
    QString m_typedUnit;
    QList<std::shared_ptr<AddressTypeahead>> m_rows;
    platform::ObserverToken m_universalLinkObserver;
    platform::ObserverToken m_keyboardObserver;
};

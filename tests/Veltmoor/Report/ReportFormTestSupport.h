#pragma once

// What the report form screens' tests share: a form screen shown in a navigation stack on a
// phone or tablet, elements made from definitions, photos with their images in memory, and
// helpers that find a row's cell and click or type through the window.
#include "Veltmoor/App/DeviceManager.h"
#include "Veltmoor/App/Storyboard.h"
#include "Veltmoor/Extension/ImageCache.h"
#include "Veltmoor/Report/BaseReportViewController.h"
#include "Veltmoor/Report/ReportViewModel.h"

#include "support/ScreenFixture.h"
#include "support/Settle.h"
#include "support/TestSupport.h"
#include "support/WindowInput.h"

#include "platform/ui/AnchorLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

#include <QCoreApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace reportform {

// A form screen as a subclass makes one: the table fills the view; every write-back is counted.
class FormScreen : public BaseReportViewController
{
public:
    int reloads = 0;
    // Registered with a plain cell after the form's own cells, as a faulty subclass might.
    QString wrongCell;
    void reload() override { ++reloads; }
    void setupSubview() override
    {
        BaseReportViewController::setupSubview();
        platform::AnchorLayout::pinEdges(tableView(), view());
        registerCell();
        if (!wrongCell.isEmpty())
            tableView()->registerCell(wrongCell, [] { return new platform::TableViewCell; });
    }
    using BaseReportViewController::elementAt;
};

inline Element element(const char* json)
{
    return Element(QJsonDocument::fromJson(QByteArray(json)).object());
}

// The bundled definitions' configuration of that identifier.
inline ReportConfiguration bundled(const QString& identifier)
{
    ReportViewModel model;
    model.loadJson(QStringLiteral("report_wizard"));
    const std::optional<ReportConfiguration> configuration = model.reportConfiguration(identifier);
    EXPECT_TRUE(configuration) << identifier.toStdString();
    return configuration.value_or(ReportConfiguration());
}

// A picture of one colour with its number drawn large, kept in memory under `url`.
inline void cachePicture(const QString& url, const QColor& colour, int number)
{
    QImage image(343, 250, QImage::Format_RGB32);
    image.fill(colour);
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setPixelSize(80);
    painter.setFont(font);
    painter.drawText(image.rect(), Qt::AlignCenter, QString::number(number));
    painter.end();
    ImageCacheExtension::saveImage(QUrl(url), image, {});
}

// `count` photos numbered from 0; their images are in memory except those listed in `uncached`.
inline DMPhotoList photos(int count, const QList<int>& uncached = {}, const QString& prefix = QStringLiteral("p"))
{
    static const QColor colours[] = { QColor(70, 110, 160), QColor(160, 90, 70), QColor(80, 140, 90),
        QColor(150, 120, 60), QColor(110, 80, 150), QColor(60, 130, 140) };
    DMPhotoList list;
    for (int i = 0; i < count; ++i) {
        const QString url = QStringLiteral("http://photos.test/%1-%2.jpg").arg(prefix).arg(i);
        auto photo = std::make_shared<DMPhoto>(url);
        photo->id = i;
        if (!uncached.contains(i))
            cachePicture(url, colours[i % 6], i + 1);
        list.append(photo);
    }
    return list;
}

class FormScreenTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        navigation.reset();
        fixture.reset();
        DeviceManager::sharedInstance().reset();
    }

    // The screen with `form` in a navigation stack, shown on the device.
    FormScreen* show(const QList<Element>& form, const platform::DeviceProfile& profile = platform::DeviceProfile::phone())
    {
        fixture = std::make_unique<uitest::ScreenFixture>(profile);
        DeviceManager::sharedInstance().reset();
        Storyboard::registerScenes();
        screen = new FormScreen;
        screen->elements = form;
        screen->wrongCell = wrongCell;
        navigation = std::make_unique<platform::NavigationController>(screen);
        // The app's bars are opaque: the form starts below the bar.
        navigation->navigationBar()->setTranslucent(false);
        fixture->show(navigation.get());
        // Input arrives through the window, as a display delivers it.
        fixture->screen->show();
        testsupport::settle();
        return screen;
    }
    platform::TableView* table() { return screen->tableView(); }
    // The row's cell, scrolled into view.
    template<class Cell = platform::TableViewCell> Cell* cell(int row)
    {
        table()->scrollToRow(platform::IndexPath(0, row), platform::TableView::ScrollPosition::top, false);
        testsupport::settle();
        return dynamic_cast<Cell*>(table()->cellForRow(platform::IndexPath(0, row)));
    }
    Element at(int row) const { return screen->elements.at(row); }

    std::unique_ptr<uitest::ScreenFixture> fixture;
    std::unique_ptr<platform::NavigationController> navigation;
    FormScreen* screen = nullptr;
    QString wrongCell;
};

} // namespace reportform

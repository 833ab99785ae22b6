// What the map gallery tests share: the sample market's listing locations as the stand-in
// server answers them, and the picture of a map view once its tiles have arrived.
#pragma once

#include "platform/map/MapView.h"
#include "support/StandInServer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace mapgallery {

// Every located listing of the server's market, in the order it answers them.
inline QList<platform::map::Coordinate> listingLocations(testsupport::StandInServer& server)
{
    QList<platform::map::Coordinate> locations;
    const QJsonArray located
        = QJsonDocument::fromJson(server.request("GET", "/search/fetchall?page=1&per_page=20").body).array();
    EXPECT_EQ(located.size(), 2);
    for (const QJsonValue& item : located.at(1).toArray()) {
        const QJsonArray location = item.toObject().value("location").toArray();
        const platform::map::Coordinate at { location[0].toArray().first().toDouble(),
            location[1].toArray().first().toDouble() };
        if (at.isValid())
            locations.append(at);
    }
    return locations;
}

// Waits for the view's tiles, checks that they arrived and writes gallery/<name> beside the
// test program.
inline void savePicture(platform::map::MapView& view, const QString& name)
{
    view.grab();
    ASSERT_TRUE(testsupport::waitUntil([&] { return view.tileLayer().pendingLoads() == 0; }, 120000));
    const QImage shot = view.grab().toImage();
    // Tiles arrived: the picture is not the plain placeholder everywhere.
    int placeholderPixels = 0;
    for (int y = 0; y < shot.height(); y += 16)
        for (int x = 0; x < shot.width(); x += 16)
            placeholderPixels += shot.pixel(x, y) == platform::map::MapStyle().placeholderColor().rgb();
    EXPECT_LT(placeholderPixels, (shot.width() / 16) * (shot.height() / 16) / 2) << name.toStdString();

    const QString folder = testsupport::galleryFolder();
    EXPECT_TRUE(shot.save(folder + name));
}

} // namespace mapgallery

#pragma once

// What the chart tests share: the chart answers kept in tests/fixtures/charts, templates made from a
// few keys, and the app's debug lines caught while a test runs.

#include "Veltmoor/App/DebugManager.h"
#include "Veltmoor/MarketReports/ChartBaseModel.h"
#include "Veltmoor/MarketReports/ChartSelectionElement.h"
#include "support/DebugLines.h"
#include "support/TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

namespace charttest {

inline QJsonValue fixture(const QString& name)
{
    QFile file(testsupport::testDataPath(u"/../fixtures/charts/") + name);
    if (!file.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing chart fixture " << name.toStdString();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        ADD_FAILURE() << "chart fixture " << name.toStdString() << ": " << error.errorString().toStdString();
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

inline QJsonValue json(const char* text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

inline std::shared_ptr<ChartSelectionElement> element(const QJsonObject& keys)
{
    return std::make_shared<ChartSelectionElement>(keys);
}

// Gives a model a template, as the code that asked for the chart does.
template<typename Model>
std::shared_ptr<Model> withTemplate(std::shared_ptr<Model> model, const QJsonObject& keys)
{
    model->chartSelection = ChartSelection(element(keys));
    return model;
}

using DebugLines = testsupport::DebugLines;

} // namespace charttest

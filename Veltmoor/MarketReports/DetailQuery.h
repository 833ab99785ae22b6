#pragma once

#include <QColor>
#include <QString>
#include <QVariantMap>

// One piece of a market-report chart and the search behind it.
struct DetailQuery
{
    QColor chartPieceColor;
    QString chartPieceTitle;
    QVariantMap query;
    // Whether the piece is offered for its list of listings.
    bool display = true;
};

#pragma once

#include <QColor>
#include <QString>
#include <QJsonObject>

// One piece of a market-report chart (a slice or a bar) and the search behind it: what the list of the
// listings behind the piece is titled and coloured with, and the query it sends.
struct DetailQuery
{
    QColor chartPieceColor;
    QString chartPieceTitle;
    // The service's query for the piece's listings, in the form the detail list posts to
    // "/report/details": "index", "state", "additional_filters", "post_filter", "percentile".
    QJsonObject query;
    // Whether the piece is offered among the chart's pieces to pick from.
    bool display = true;

    friend bool operator==(const DetailQuery&, const DetailQuery&) = default;
};

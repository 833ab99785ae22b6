/*
 * Gives each kind of cell one shared string, so that places naming a cell through these constants
 * can't differ in spelling.
 */
#pragma once

#include <QString>

// Reuse identifiers of the market-report screens' cells; each value is its own name.
namespace MRConstants {
// Being inline, each constant is one object in the whole program, however many sources include
// this header; a plain const would give each source its own copy. QStringLiteral lays out the
// characters at compile time, so making the string allocates nothing.
inline const QString MarketReportMultiplePiecePieChartTableViewCellReuseId
    = QStringLiteral("MarketReportMultiplePiecePieChartTableViewCellReuseId");
inline const QString MarketReportTwoPiecePieChartTableViewCellReuseId
    = QStringLiteral("MarketReportTwoPiecePieChartTableViewCellReuseId");
inline const QString MarketReportBarChartTableViewCellReuseId
    = QStringLiteral("MarketReportBarChartTableViewCellReuseId");
inline const QString MarketReportMultipleBarChartTableViewCellReuseId
    = QStringLiteral("MarketReportMultipleBarChartTableViewCellReuseId");
inline const QString MarketReportLineChartTableViewCellReuseId
    = QStringLiteral("MarketReportLineChartTableViewCellReuseId");
inline const QString MarketReportStackedBarChartTableViewCellReuseId
    = QStringLiteral("MarketReportStackedBarChartTableViewCellReuseId");
inline const QString MarketReportTrendsBarChartTableViewCellReuseId
    = QStringLiteral("MarketReportTrendsBarChartTableViewCellReuseId");
inline const QString MarketReportChartMedianTableViewCellReuseId
    = QStringLiteral("MarketReportChartMedianTableViewCellReuseId");
inline const QString MarketReportChartPlaceholderTableViewCellReuseId
    = QStringLiteral("MarketReportChartPlaceholderTableViewCellReuseId");
// Ends in Identifier where its neighbours end in ReuseId, and the value does the same, so text
// matching on the ReuseId ending passes over it.
inline const QString MarketReportChartClassCollectionViewCellIdentifier
    = QStringLiteral("MarketReportChartClassCollectionViewCellIdentifier");
inline const QString MarketReportChartClassSubtypeCollectionViewCellReuseId
    = QStringLiteral("MarketReportChartClassSubtypeCollectionViewCellReuseId");
} // namespace MRConstants

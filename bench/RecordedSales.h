#pragma once
// The recorded sales of a big building, as the benchmarks of its sales list share them: 2,000 closings
// over twenty years, a few without a buyer's or a seller's name, some without a price per foot.
#include "Veltmoor/Models/HistoricalTransaction.h"

#include <QJsonObject>
#include <QList>

#include <array>
#include <memory>

namespace recordedsales {

constexpr int kSales = 2000;

inline QList<std::shared_ptr<HistoricalTransaction>> sales()
{
    constexpr std::array kFirst { "Ann", "Bo", "Carmen", "Dmitri", "Elif", "Farah", "Günter", "Hiro", "Ines", "Jonah" };
    constexpr std::array kLast { "Lee", "Marsh", "Okafor", "Nakamura", "Dubois", "Santos", "Keller", "Brennan" };
    QList<std::shared_ptr<HistoricalTransaction>> list;
    for (int i = 0; i < kSales; ++i) {
        QJsonObject json { { "id", i + 1 },
            { "apartment_number", QStringLiteral("%1%2").arg(1 + i % 30).arg(QChar(u'A' + i % 6)) },
            { "property_type_code", 500 },
            { "sale_date", QStringLiteral("%1-%2-15").arg(2004 + i % 20).arg(1 + i % 12, 2, 10, QLatin1Char('0')) },
            { "sale_price", i % 37 == 0 ? 10000.0 : 250000.0 + 1375.0 * i },
            { "sale_price_per_sqft", i % 11 == 0 ? 0.0 : 400.0 + i % 900 },
            { "document_url", QStringLiteral("https://records.example/closings/%1").arg(i) } };
        if (i % 7 != 3)
            json.insert(
                "buyer_name", QStringLiteral("%1 %2").arg(kFirst[i % kFirst.size()], kLast[i / 10 % kLast.size()]));
        if (i % 9 != 4)
            json.insert(
                "seller_name", QStringLiteral("%1 %2").arg(kFirst[i / 3 % kFirst.size()], kLast[i % kLast.size()]));
        list.append(std::make_shared<HistoricalTransaction>(json));
    }
    return list;
}

} // namespace recordedsales

#include "Veltmoor/Search/ElasticsearchDateFormatter.h"

ElasticsearchDateFormatter::ElasticsearchDateFormatter()
{
    setup();
}

void ElasticsearchDateFormatter::setup()
{
    setDateFormat(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.SSSZ"));
}

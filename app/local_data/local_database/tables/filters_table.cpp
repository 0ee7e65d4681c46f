#include "app/local_data/local_database/app_database.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

const TableSchema &AppDatabase::filtersTable()
{
    static const TableSchema table{
        u"filters_table"_s,
        {
            autoKeyColumn(u"id"_s),
            integerColumn(u"user_id"_s),
            textColumn(u"filter_id"_s),
            textColumn(u"filter_name"_s, 100),
        },
        {},
    };
    return table;
}

} // namespace orvane::local_data

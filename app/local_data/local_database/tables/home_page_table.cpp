#include "app/local_data/local_database/app_database.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

const TableSchema &AppDatabase::homePageTable()
{
    static const TableSchema table{
        u"home_page_table"_s,
        {
            integerColumn(u"user_id"_s),
            textColumn(u"home_page_id"_s),
            textColumn(u"home_page_key"_s),
            textColumn(u"home_page_title"_s),
        },
        {u"user_id"_s},
    };
    return table;
}

} // namespace orvane::local_data

#include "app/local_data/local_database/app_database.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace orvane::local_data {

const TableSchema &AppDatabase::favoriteFiltersTable()
{
    static const TableSchema table{
        u"favorite_filters_table"_s,
        {
            integerColumn(u"current_click_times_stamp"_s, QString::number(QDateTime::currentMSecsSinceEpoch())),
            textColumn(u"filter_u_r_l"_s),
            textColumn(u"filter_name"_s, 100),
            integerColumn(u"user_i_d"_s),
        },
        {u"filter_u_r_l"_s},
    };
    return table;
}

} // namespace orvane::local_data

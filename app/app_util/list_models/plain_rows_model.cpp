#include "app/app_util/list_models/plain_rows_model.h"

namespace orvane::app_util {

void PlainRowsModel::setLoading(bool loading)
{
    if (m_loading == loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}

} // namespace orvane::app_util

#include "moc_plain_rows_model.cpp"

#pragma once

// The advanced search's picker lists: fields, issue types, statuses and
// projects, each parsed entry by entry in the site's order. Failures throw
// CallbackError with "Error Error " and the response's text.

#include "app/network/responses/advanced_search_field.h"
#include "app/network/responses/advanced_search_project.h"
#include "app/network/responses/advanced_search_status.h"
#include "app/network/responses/advanced_search_type.h"

#include <QCoro/QCoroTask>

#include <QList>

namespace orvane::network {

class AdvancedSearchApiCalls
{
public:
    using AdvancedSearchField = responses::advanced_search_field::AdvancedSearchField;
    using AdvancedSearchType = responses::advanced_search_type::AdvancedSearchType;
    using AdvancedSearchStatus = responses::advanced_search_status::AdvancedSearchStatus;
    using AdvancedSearchProject = responses::advanced_search_project::AdvancedSearchProject;

    static QCoro::Task<QList<AdvancedSearchField>> getAdvancedSearchByOrder();
    static QCoro::Task<QList<AdvancedSearchType>> getAdvancedSearchType();
    static QCoro::Task<QList<AdvancedSearchStatus>> getAdvancedSearchStatus();
    static QCoro::Task<QList<AdvancedSearchProject>> getAdvancedSearchProject();
};

} // namespace orvane::network

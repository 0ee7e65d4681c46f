#pragma once

// The field order of Jira's quick-edit form.

#include "app/network/responses/create_field_order_response.h"

#include <QCoro/QCoroTask>

#include <QString>

namespace orvane::network {

class EditApiCalls
{
public:
    // GET the quick-edit form of the issue; fails with the failure text
    // ("Error " twice and the failed reply) when the request fails, and before
    // any request when the id is neither an issue id nor a key.
    static QCoro::Task<responses::create_field_order_response::ScreenFieldOrderResponse>
    getEditIssueFieldsOrder(QString issueId, QString className);
};

} // namespace orvane::network

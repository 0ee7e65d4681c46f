#pragma once

// Turns an issue's current field values into the prefill map of the edit and
// transition forms. Each field is converted by its kind (the schema's
// "system", else its "custom" key); a field whose kind is unknown, whose value
// is null or whose value has an unexpected shape gets no entry, and the others
// go on. Epic links and Assets fields on Cloud need a request each kind; those
// requests run at the same time, and a failed one leaves only its fields out.

#include "app/app_util/parse_issues_values/prefill_map.h"
#include "app/network/responses/issues_details_response.h"

#include <QCoro/QCoroTask>

#include <QString>

namespace orvane::app_util {

class ParseIssueValues
{
public:
    using IssuesDetailsResponse = responses::issues_details_response::IssuesDetailsResponse;

    // `issueKey` is sent only with the Assets request on Cloud; it may be empty.
    ParseIssueValues(QString issueKey, IssuesDetailsResponse details)
        : m_issueKey(std::move(issueKey)), m_details(std::move(details))
    {
    }

    // A new map on every call; the object may be dropped while it runs. An
    // issue without a schema gives an empty map; one without fields fails
    // with a JsonError.
    QCoro::Task<PrefillMap> parseValues() const;

    // The text a date-time value shows: its date and time of day as written
    // (the offset left as it is) in the date-time form of the user's language.
    // Fails with a JsonError on a text that is not "yyyy-MM-ddTHH:mm…".
    static QString dateTimeDisplay(const QString &isoText);

private:
    QString m_issueKey;
    IssuesDetailsResponse m_details;
};

} // namespace orvane::app_util

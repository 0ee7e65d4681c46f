#pragma once

// The left side of every two-sided REST result.

#include "app/core/json/json.h"

#include <QList>
#include <QPair>
#include <QString>

namespace orvane::network {

// Jira's list of error messages ({"errorMessages": [...]}).
struct JiraErrorDataModel {
    QList<QString> errorMessages;

    // Each entry of "errorMessages" in order (each must be a text; null counts
    // as empty); the empty list without the key.
    static JiraErrorDataModel fromJson(const json::Node &node);
    friend bool operator==(const JiraErrorDataModel &, const JiraErrorDataModel &) = default;
};

struct ErrorDataModel {
    int statusCode = 500;
    QString message;
    // Jira's texts per field id of a refusal ("errors": {"timeSpent": "…"}),
    // in the answer's order, when the call read them; empty otherwise.
    QList<QPair<QString, QString>> fieldErrors = {};

    // statusCode from the body's "statusCode" (500 when absent or null);
    // message: the first of "errorMessages", else "message", else empty.
    // A "statusCode" that is not an integer or a "message" that is not a text
    // fails with a JsonError.
    static ErrorDataModel fromJson(const json::Node &node);

    friend bool operator==(const ErrorDataModel &, const ErrorDataModel &) = default;
};

} // namespace orvane::network

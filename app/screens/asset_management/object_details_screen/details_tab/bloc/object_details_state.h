/*
 * Holds the values the object details bloc can be in, as one variant of four plain structs. Each
 * struct has its own equality, which the variant needs before two whole states can be compared.
 * The initial struct stands first, so a default-constructed state holds it.
 */
#pragma once

// The states of the object details bloc.

#include "app/network/responses/dynamic_issue_field.h"

#include <QList>
#include <QString>

#include <variant>

namespace orvane::object_details {

using DynamicIssueField = responses::dynamic_issue_field::DynamicIssueField;

struct ObjectDetailsInitial {
    friend bool operator==(const ObjectDetailsInitial &, const ObjectDetailsInitial &) = default;
};
struct ObjectDetailsLoading {
    friend bool operator==(const ObjectDetailsLoading &, const ObjectDetailsLoading &) = default;
};
// The detail rows in display order.
struct ObjectDetailsLoaded {
    // Order counts in the comparison too: the same rows in another order make a different state.
    QList<DynamicIssueField> rows;
    friend bool operator==(const ObjectDetailsLoaded &, const ObjectDetailsLoaded &) = default;
};
struct ObjectDetailsLoadingError {
    QString message;
    friend bool operator==(const ObjectDetailsLoadingError &, const ObjectDetailsLoadingError &) = default;
};

using ObjectDetailsState =
    std::variant<ObjectDetailsInitial, ObjectDetailsLoading, ObjectDetailsLoaded, ObjectDetailsLoadingError>;

} // namespace orvane::object_details

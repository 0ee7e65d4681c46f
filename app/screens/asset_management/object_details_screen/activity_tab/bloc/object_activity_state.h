#pragma once

// The states of the activity timeline of one Assets object. The rows are
// data for the view: one map per shown activity (see ObjectActivityBloc).

#include <QString>
#include <QVariantList>

#include <variant>

namespace orvane::object_activity {

struct ObjectActivityInitial {
    friend bool operator==(const ObjectActivityInitial &, const ObjectActivityInitial &) = default;
};
struct ObjectActivityLoading {
    friend bool operator==(const ObjectActivityLoading &, const ObjectActivityLoading &) = default;
};
struct ObjectActivityLoaded {
    QVariantList rows;
    // A further page or a new comment is being merged.
    bool isLoadingMore = false;
    friend bool operator==(const ObjectActivityLoaded &, const ObjectActivityLoaded &) = default;
};
struct ObjectActivityLoadingError {
    QString message;
    friend bool operator==(const ObjectActivityLoadingError &, const ObjectActivityLoadingError &) = default;
};

using ObjectActivityState =
    std::variant<ObjectActivityInitial, ObjectActivityLoading, ObjectActivityLoaded, ObjectActivityLoadingError>;

} // namespace orvane::object_activity

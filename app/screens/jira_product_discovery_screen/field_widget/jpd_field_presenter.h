#pragma once

// What each field view of a card, a table cell or the idea details shows,
// decided from the field entry and the board: whether it shows at all, its
// label, and the value part of its kind (rating dots, slider number, ticked
// box, texts, user, date, option and status chips). The QML views only lay
// these values out.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_colors/jpd_colors.h"

#include <QUrl>
#include <QVariantMap>

namespace orvane::jpd_screen {

struct JpdPresentTexts {
    QString unassigned = QStringLiteral("Unassigned");
};

// The cell of one entry: {kind, viewName, source ("" for an empty box),
// identity, ideaKey, fieldKey, label, details, shown, editable, ...the view's
// own keys}. `source` is the view's QML file when it is part of the build.
QVariantMap presentFieldEntry(const JpdBoardState &state, const JpdFieldEntry &entry,
                              const JpdPresentTexts &texts = {});

// The QML file of a view name, empty when the build has none.
QUrl jpdFieldViewSource(const QString &viewName);

// Rating: the number of filled dots (i < value for i in 0..4), 0 for an absent
// or under-1 value, and the dot colour of the decoration whose "<=" bound is
// the whole part of the value (a fully transparent white without one).
struct RatingDots {
    int filled = 0;
    quint32 colour = 0x00FFFFFF;
};
RatingDots ratingDots(const JiraProductDiscoveryField &field, const std::optional<json::JsonValue> &value);

// A number value's whole part toward zero; none for anything else.
std::optional<qint64> wholePart(const std::optional<json::JsonValue> &value);

} // namespace orvane::jpd_screen

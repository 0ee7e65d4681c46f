#pragma once

// The states of a Product Discovery page. Two loaded states are the same
// state when they hold the same card objects in the same order and the same
// `isUpdatingView`; handlers emit the loading state before a loaded state
// when the screen must redraw the same cards.

#include "app/screens/jira_product_discovery_screen/bloc/jpd_board_state.h"

#include <QVariantMap>

#include <variant>

namespace orvane::jpd_screen {

struct JiraProductDiscoveryInitial {
    friend bool operator==(const JiraProductDiscoveryInitial &, const JiraProductDiscoveryInitial &) = default;
};

struct JiraProductDiscoveryLoadingState {
    friend bool operator==(const JiraProductDiscoveryLoadingState &, const JiraProductDiscoveryLoadingState &) = default;
};

struct JiraProductDiscoveryLoadedState {
    QList<CardPtr> cards;
    QList<GroupByContainer> groupByContainers;
    QString viewTitle;
    QString viewEmoji;
    std::optional<bool> isUpdatingView; // true while a view change runs, false when it ended

    friend bool operator==(const JiraProductDiscoveryLoadedState &a, const JiraProductDiscoveryLoadedState &b)
    {
        return a.cards == b.cards && a.isUpdatingView == b.isUpdatingView;
    }
};

using JiraProductDiscoveryState =
    std::variant<JiraProductDiscoveryInitial, JiraProductDiscoveryLoadingState, JiraProductDiscoveryLoadedState>;

// The QML view of a state: "kind" ("initial", "loading", "loaded"); a loaded
// state adds "viewTitle", "viewEmoji", "cardCount", "groupCount" and
// "isUpdatingView" (absent when unset).
QVariantMap jiraProductDiscoveryStateMap(const JiraProductDiscoveryState &state);

} // namespace orvane::jpd_screen

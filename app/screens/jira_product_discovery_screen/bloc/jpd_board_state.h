#pragma once

// The working state of a Product Discovery board: the project, the current
// view, its filtering, sorting and group-by fields, the ideas and their
// lookup tables, and the card lists. The page's bloc owns one; the filter,
// sort and utility modules read and write it by reference.

#include "app/network/extensions/users/user_permissions.h"
#include "app/network/jira_product_discovery_responses/jira_product_discovery_polaris_responses.h"
#include "app/network/jira_product_discovery_responses/jira_product_discovery_responses.h"
#include "app/network/jira_product_discovery_responses/polaris_plays_insights.h"
#include "app/network/responses/issue_parts.h"
#include "app/screens/jira_product_discovery_screen/field_widget/jpd_field_kinds.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace orvane::jpd_screen {

namespace polaris = responses::jira_product_discovery_polaris_responses;
namespace ideas = responses::jira_product_discovery_responses;

// Cards are shared between the card lists.
using CardPtr = std::shared_ptr<JpdCard>;

// What the header bar of a group shows; the board screen draws it.
struct GroupHeader {
    enum class Type {
        Label,      // emoji and text
        StatusChip, // the status name on its category's colour
        User,       // avatar and name
        CheckBox,   // ticked or clear, read only
        Count,      // a number in a white circle
        RatingDots, // five dots, the first `filledDots` filled in `dotColour`
    };
    Type type = Type::Label;
    QString emoji; // the emoji followed by a blank; "" when none
    QString text;  // label, status name, user name or count
    qint64 statusCategoryId = -1;
    QString avatarUrl;
    bool checked = false;
    int filledDots = 0;
    quint32 dotColour = 0; // ARGB
};

// One group of a grouped board.
struct GroupByContainer {
    std::optional<QString> title; // plain header text (slider groups)
    std::optional<GroupHeader> header;
    quint32 color = 0; // ARGB of the header bar
    QList<CardPtr> cards;
};

struct JpdBoardState {
    std::optional<qint64> projectId;
    QString rankFieldKey;
    QString siteAri; // "ari:cloud:jira:" and the site's cloud id; "" until known

    // The configuration owns the view sets; `viewSets()` are the ones the
    // picker offers (the idea-view set is taken out of them).
    std::optional<polaris::JiraPolarisProjectConfiguration> projectConfiguration;
    std::shared_ptr<polaris::Views> currentView;
    std::shared_ptr<polaris::Views> ideaView;
    QString viewTitle;
    QString viewEmoji; // code points as lower-case hexadecimal text
    QList<polaris::PolarisField> viewPolarisFields;   // the current view's "fields" entries
    QList<polaris::PolarisFilteringField> viewFilters; // its "filter" entries
    QList<polaris::PolarisSortingField> viewSorts;     // its "sort" entries
    std::optional<polaris::PolarisField> verticalGroupBy;

    QString archivedFieldKey;   // "Idea archived"
    QString archivedByFieldKey; // "Idea archived by"
    QString archivedOnFieldKey; // "Idea archived on"
    ProjectField archivedField;
    QList<ProjectField> ideaViewFields;
    QList<responses::issue_parts::StatusCategory> statusCategories;
    std::optional<network::UserPermissions> userPermissions;
    int numberOfPinnedFields = 3;

    QList<ProjectField> projectFields;
    QList<ProjectField> viewFields;     // the current view's fields, in its order
    QList<ProjectField> filteringFields; // each with its chosen values
    QList<ProjectField> sortingFields;  // most significant first
    ProjectField groupByField;
    ProjectField roadmapField;

    QList<ideas::JiraProductDiscoveryIssues> allIdeas;
    QList<ideas::JiraProductDiscoveryIssues> ideas; // the current view's ideas
    QList<std::optional<ideas::JPDUsers>> users;     // the unassigned entry (absent) first
    QList<ideas::JPDStatus> statuses;
    QList<ideas::JPDIssueType> issueTypes;

    std::optional<QList<responses::polaris_plays_insights::PolarisInsight>> insights;
    std::optional<responses::polaris_plays_insights::PolarisPlays> plays;
    QHash<QString, QList<double>> deliveryProgress; // by idea id

    std::optional<network::UserPermission> createIssuesPermission;
    std::optional<network::UserPermission> editIssuesPermission;
    std::optional<network::UserPermission> manageViewsPermission;
    std::optional<network::UserPermission> archiveIdeasPermission;

    QList<CardPtr> allCards;      // one per idea of the view
    QList<CardPtr> searchedCards; // those that pass the search text
    QList<CardPtr> shownCards;    // after filtering and sorting
    QList<GroupByContainer> groupByContainers;

    // The view sets of the configuration; null when it has none.
    QList<polaris::Viewsets> *viewSets()
    {
        if (projectConfiguration && projectConfiguration->data && projectConfiguration->data->polarisProject &&
            projectConfiguration->data->polarisProject->viewsets)
            return &*projectConfiguration->data->polarisProject->viewsets;
        return nullptr;
    }
};

} // namespace orvane::jpd_screen

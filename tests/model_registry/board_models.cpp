// Board, backlog, board-list, quick-filter and board-configuration models.
// Names are "<body>.<Class>"; each body's top-level class is also registered
// under its own name.

#include "tests/model_registry/model_registry.h"

#include "app/network/board_responses/backlog_data_response.h"
#include "app/network/board_responses/board_config_response.h"
#include "app/network/board_responses/board_data_response.h"
#include "app/network/board_responses/board_list_response.h"
#include "app/network/board_responses/board_view_config_response.h"
#include "app/network/board_responses/time_tracking_config.h"

using namespace orvane::models;
using orvane::json::ArrayWriter;
using orvane::json::JsonValue;
using orvane::json::Node;
using orvane::json::ObjectWriter;

// Turns a JSON node into a board model and the model back into JSON, one registered function per
// name. Classes with their own toJson go through the local macro, while the backlog and the agile
// menu go through dump functions that list the members by hand. Those functions nest as the data
// does: dumpMenu calls dumpSections, which calls dumpItems, and dumpBacklog calls dumpSprint. In
// the dumps a missing optional list becomes an explicit null, so it can be told apart from a list
// that was read but is empty.
#define ORVANE_REGISTER_WRITABLE(name, Type) \
    ORVANE_REGISTER_MODEL(name, [](const Node &n) { return Type::fromJson(n).toJson(); })

namespace {

// The menu and backlog bodies have no writer of their own; these dumps show
// what was read.
JsonValue dumpItems(const board_list::Items &item)
{
    ObjectWriter w;
    // Only the members named here reach the output. A member added to the class has to be added to
    // its dump function too, or a mistake in reading it stays invisible.
    w.add("label", item.label).add("id", item.id);
    // build() is called on an rvalue, so the writer is given up here and must not be added to
    // afterwards. The other dump functions end in the same way.
    return std::move(w).build();
}

// Writes one menu section by passing dumpItems to writeList as the function for each element. It
// is itself the element function for dumpMenu, so its signature has to stay callable with a single
// Sections.
JsonValue dumpSections(const board_list::Sections &section)
{
    ObjectWriter w;
    // The optional must be tested before it is dereferenced. A section without a list gives
    // {"items": null}, and one with an empty list gives {"items": []}.
    if (section.items)
        w.add("items", orvane::json::writeList(*section.items, dumpItems));
    else
        w.addNull("items");
    return std::move(w).build();
}

// Writes the whole menu, with one object per section. The result is an object with the single
// member "sections", even when there are no sections to show.
JsonValue dumpMenu(const board_list::FavoritBoardsResponse &menu)
{
    ObjectWriter w;
    // As with the items, null here means that the model holds no list at all, which differs from a
    // menu with zero sections.
    if (menu.sections)
        w.add("sections", orvane::json::writeList(*menu.sections, dumpSections));
    else
        w.addNull("sections");
    return std::move(w).build();
}

// Serves both as the element function for the sprints of a backlog and as the dump for a single
// sprint registered as backlog.Sprints, so both outputs have the same members.
JsonValue dumpSprint(const backlog::Sprints &sprint)
{
    ObjectWriter w;
    w.add("id", sprint.id).add("name", sprint.name).add("state", sprint.state);
    w.add("startDate", sprint.startDate).add("endDate", sprint.endDate).add("goal", sprint.goal);
    // The ids are plain integers, so the lambda hands each one on unchanged as a qint64, without
    // narrowing it. Ids 7 and 9 come out as [7, 9], and a sprint without the list gets null.
    if (sprint.issuesIds)
        w.add("issuesIds", orvane::json::writeList(*sprint.issuesIds, [](qint64 id) { return id; }));
    else
        w.addNull("issuesIds");
    return std::move(w).build();
}

// Writes the backlog from two sources: the issues use their own toJson, and the sprints, which
// have none, use dumpSprint. Each list is tested separately, so one may be null while the other is
// filled.
JsonValue dumpBacklog(const backlog::BacklogDataResponse &body)
{
    ObjectWriter w;
    // The lambda takes const auto & so that the issue type need not be named here. All it asks of
    // an element is a const toJson().
    if (body.issues)
        w.add("issues", orvane::json::writeList(*body.issues, [](const auto &i) { return i.toJson(); }));
    else
        w.addNull("issues");
    if (body.sprints)
        w.add("sprints", orvane::json::writeList(*body.sprints, dumpSprint));
    else
        w.addNull("sprints");
    // Unlike the two lists, this member is passed straight to the writer, without a test for
    // absence here.
    w.add("rankCustomFieldId", body.rankCustomFieldId);
    return std::move(w).build();
}

} // namespace

// Shared
ORVANE_REGISTER_WRITABLE("TimeTrackingConfig", TimeTrackingConfig);
// Symbols and TimeTrackingConfig sit directly in orvane::models rather than in the namespace of
// one body, so their names have no prefix.
ORVANE_REGISTER_WRITABLE("Symbols", Symbols);

// Board configuration
ORVANE_REGISTER_WRITABLE("BacklogEditModeResponse", board_config::BacklogEditModeResponse);
// The same class as in the entry above, under its qualified name. Both names run the same
// conversion, so a change to the class shows under both.
ORVANE_REGISTER_WRITABLE("board_config.BacklogEditModeResponse", board_config::BacklogEditModeResponse);
ORVANE_REGISTER_WRITABLE("board_config.BoardAdmins", board_config::BoardAdmins);
ORVANE_REGISTER_WRITABLE("board_config.UserKeys", board_config::UserKeys);
ORVANE_REGISTER_WRITABLE("board_config.FilterConfig", board_config::FilterConfig);
ORVANE_REGISTER_WRITABLE("board_config.Owner", board_config::Owner);
ORVANE_REGISTER_WRITABLE("board_config.PermissionEntries", board_config::PermissionEntries);
ORVANE_REGISTER_WRITABLE("board_config.Values", board_config::Values);
ORVANE_REGISTER_WRITABLE("board_config.QueryProjects", board_config::QueryProjects);
ORVANE_REGISTER_WRITABLE("board_config.Projects", board_config::Projects);
ORVANE_REGISTER_WRITABLE("board_config.SwimlanesConfig", board_config::SwimlanesConfig);
// Three unrelated classes are called Swimlanes, in board_config, board_view and board_data. The
// prefix in the name and the namespace in the type must agree, since a mismatch would still
// compile if both classes can be read and written.
ORVANE_REGISTER_WRITABLE("board_config.Swimlanes", board_config::Swimlanes);
ORVANE_REGISTER_WRITABLE("board_config.QuickFilterConfig", board_config::QuickFilterConfig);
ORVANE_REGISTER_WRITABLE("board_config.QuickFilters", board_config::QuickFilters);
ORVANE_REGISTER_WRITABLE("board_config.SubqueryConfig", board_config::SubqueryConfig);
ORVANE_REGISTER_WRITABLE("board_config.Subqueries", board_config::Subqueries);
ORVANE_REGISTER_WRITABLE("board_config.CardColorConfig", board_config::CardColorConfig);
ORVANE_REGISTER_WRITABLE("board_config.JQLAutoComplete", board_config::JQLAutoComplete);
// GlobalConfig, EpicConfig, SprintConfig and UserConfig exist in board_config, board_list and
// board_view alike. They are separate types, so a member added to one does not appear in the
// others.
ORVANE_REGISTER_WRITABLE("board_config.GlobalConfig", board_config::GlobalConfig);
ORVANE_REGISTER_WRITABLE("board_config.EpicConfig", board_config::EpicConfig);
ORVANE_REGISTER_WRITABLE("board_config.SprintConfig", board_config::SprintConfig);
ORVANE_REGISTER_WRITABLE("board_config.UserConfig", board_config::UserConfig);
ORVANE_REGISTER_WRITABLE("board_config.OldDoneIssuesCutoffOptions", board_config::OldDoneIssuesCutoffOptions);
ORVANE_REGISTER_WRITABLE("board_config.RapidListConfig", board_config::RapidListConfig);
ORVANE_REGISTER_WRITABLE("board_config.CurrentStatisticsField", board_config::CurrentStatisticsField);
ORVANE_REGISTER_WRITABLE("board_config.StatisticsFieldValidation", board_config::StatisticsFieldValidation);
ORVANE_REGISTER_WRITABLE("board_config.StatisticsFields", board_config::StatisticsFields);
ORVANE_REGISTER_WRITABLE("board_config.MappedColumns", board_config::MappedColumns);
ORVANE_REGISTER_WRITABLE("board_config.MappedStatuses", board_config::MappedStatuses);
ORVANE_REGISTER_WRITABLE("board_config.StatusCategory", board_config::StatusCategory);
ORVANE_REGISTER_WRITABLE("board_config.Workflow", board_config::Workflow);
ORVANE_REGISTER_WRITABLE("board_config.EstimationStatisticConfig", board_config::EstimationStatisticConfig);
ORVANE_REGISTER_WRITABLE("board_config.CurrentEstimationStatistic", board_config::CurrentEstimationStatistic);
ORVANE_REGISTER_WRITABLE("board_config.AvailableEstimationStatistics", board_config::AvailableEstimationStatistics);
ORVANE_REGISTER_WRITABLE("board_config.CurrentTrackingStatistic", board_config::CurrentTrackingStatistic);
ORVANE_REGISTER_WRITABLE("board_config.CardLayoutConfig", board_config::CardLayoutConfig);
ORVANE_REGISTER_WRITABLE("board_config.DetailViewFieldConfig", board_config::DetailViewFieldConfig);
ORVANE_REGISTER_WRITABLE("board_config.CurrentFields", board_config::CurrentFields);
ORVANE_REGISTER_WRITABLE("board_config.AvailableFields", board_config::AvailableFields);
ORVANE_REGISTER_WRITABLE("board_config.WorkingDaysConfig", board_config::WorkingDaysConfig);
ORVANE_REGISTER_WRITABLE("board_config.WeekDays", board_config::WeekDays);
ORVANE_REGISTER_WRITABLE("board_config.TimeZoneEditModel", board_config::TimeZoneEditModel);
ORVANE_REGISTER_WRITABLE("board_config.Regions", board_config::Regions);
ORVANE_REGISTER_WRITABLE("board_config.TimeZones", board_config::TimeZones);

// Backlog
ORVANE_REGISTER_MODEL("BacklogDataResponse", [](const Node &n) {
    // The local macro needs a toJson, so the body is read here and handed to dumpBacklog instead.
    return dumpBacklog(backlog::BacklogDataResponse::fromJson(n));
});
// Registering the sprint on its own lets it be read from a bare sprint object, without a backlog
// around it.
ORVANE_REGISTER_MODEL("backlog.Sprints", [](const Node &n) { return dumpSprint(backlog::Sprints::fromJson(n)); });

// Board list and the agile menu
ORVANE_REGISTER_WRITABLE("ListOfBoardsResponse", board_list::ListOfBoardsResponse);
ORVANE_REGISTER_WRITABLE("board_list.GlobalConfig", board_list::GlobalConfig);
ORVANE_REGISTER_WRITABLE("board_list.UserConfig", board_list::UserConfig);
ORVANE_REGISTER_WRITABLE("board_list.SprintConfig", board_list::SprintConfig);
ORVANE_REGISTER_WRITABLE("board_list.EpicConfig", board_list::EpicConfig);
ORVANE_REGISTER_WRITABLE("board_list.Views", board_list::Views);
// BoardAdmins, UserKeys, PermissionEntries, Values and Owner repeat class names from board_config,
// but these entries read the board_list types.
ORVANE_REGISTER_WRITABLE("board_list.BoardAdmins", board_list::BoardAdmins);
ORVANE_REGISTER_WRITABLE("board_list.UserKeys", board_list::UserKeys);
ORVANE_REGISTER_WRITABLE("board_list.Filter", board_list::Filter);
ORVANE_REGISTER_WRITABLE("board_list.PermissionEntries", board_list::PermissionEntries);
ORVANE_REGISTER_WRITABLE("board_list.Values", board_list::Values);
ORVANE_REGISTER_WRITABLE("board_list.Owner", board_list::Owner);
ORVANE_REGISTER_MODEL("FavoritBoardsResponse", [](const Node &n) {
    // The menu is read in full before anything is written, so the dump shows the state of the
    // finished model and not the incoming node.
    return dumpMenu(board_list::FavoritBoardsResponse::fromJson(n));
});
// The two inner levels of the menu have entries of their own. A node for this one starts at a
// section and a node for the next at a single item, and both reuse the functions that dumpMenu
// reaches.
ORVANE_REGISTER_MODEL("board_list.Sections", [](const Node &n) { return dumpSections(board_list::Sections::fromJson(n)); });
ORVANE_REGISTER_MODEL("board_list.Items", [](const Node &n) { return dumpItems(board_list::Items::fromJson(n)); });

// Board view configuration (quick filters)
ORVANE_REGISTER_WRITABLE("BoardFiltersResponse", board_view::BoardFiltersResponse);
// The parts of the view configuration are registered one by one, so each can be given a node that
// holds just that part.
ORVANE_REGISTER_WRITABLE("board_view.CurrentViewConfig", board_view::CurrentViewConfig);
ORVANE_REGISTER_WRITABLE("board_view.QuickFilters", board_view::QuickFilters);
ORVANE_REGISTER_WRITABLE("board_view.Swimlanes", board_view::Swimlanes);
ORVANE_REGISTER_WRITABLE("board_view.Columns", board_view::Columns);
ORVANE_REGISTER_WRITABLE("board_view.StatisticConfig", board_view::StatisticConfig);
ORVANE_REGISTER_WRITABLE("board_view.EstimationStatistic", board_view::EstimationStatistic);
ORVANE_REGISTER_WRITABLE("board_view.TrackingStatistic", board_view::TrackingStatistic);
ORVANE_REGISTER_WRITABLE("board_view.GlobalConfig", board_view::GlobalConfig);
ORVANE_REGISTER_WRITABLE("board_view.EpicConfig", board_view::EpicConfig);
ORVANE_REGISTER_WRITABLE("board_view.SprintConfig", board_view::SprintConfig);
ORVANE_REGISTER_WRITABLE("board_view.UserConfig", board_view::UserConfig);

// Board data
ORVANE_REGISTER_WRITABLE("AllBoardDataResponse", board_data::AllBoardDataResponse);
ORVANE_REGISTER_WRITABLE("board_data.ColumnsData", board_data::ColumnsData);
// This Columns differs from board_view::Columns, although both are registered through the same
// macro.
ORVANE_REGISTER_WRITABLE("board_data.Columns", board_data::Columns);
ORVANE_REGISTER_WRITABLE("board_data.SwimlanesData", board_data::SwimlanesData);
ORVANE_REGISTER_WRITABLE("board_data.CustomSwimlanesData", board_data::CustomSwimlanesData);
ORVANE_REGISTER_WRITABLE("board_data.Swimlanes", board_data::Swimlanes);
ORVANE_REGISTER_WRITABLE("board_data.IssuesData", board_data::IssuesData);
ORVANE_REGISTER_WRITABLE("board_data.Issue", board_data::Issue);
// board_config has a Projects class as well, so the prefix is what keeps the two names apart.
ORVANE_REGISTER_WRITABLE("board_data.Projects", board_data::Projects);
ORVANE_REGISTER_WRITABLE("board_data.EpicField", board_data::EpicField);
ORVANE_REGISTER_WRITABLE("board_data.ExtraFields", board_data::ExtraFields);
ORVANE_REGISTER_WRITABLE("board_data.TimeInColumn", board_data::TimeInColumn);
ORVANE_REGISTER_WRITABLE("board_data.ColumnStatistic", board_data::ColumnStatistic);
ORVANE_REGISTER_WRITABLE("board_data.StatFieldValue", board_data::StatFieldValue);
ORVANE_REGISTER_WRITABLE("board_data.OrderData", board_data::OrderData);
ORVANE_REGISTER_WRITABLE("board_data.CanRankPerProject", board_data::CanRankPerProject);
ORVANE_REGISTER_WRITABLE("board_data.SprintsData", board_data::SprintsData);
ORVANE_REGISTER_WRITABLE("board_data.EtagData", board_data::EtagData);
ORVANE_REGISTER_WRITABLE("board_data.EpicData", board_data::EpicData);

#undef ORVANE_REGISTER_WRITABLE

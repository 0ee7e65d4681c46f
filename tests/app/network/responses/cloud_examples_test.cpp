// The Jira Cloud API document's example bodies read through the model registry,
// and the model_check tool on top of it.

#include "app/core/json/json_skipped.h"
#include "tests/model_registry/model_registry.h"
#include "tests/app/network/responses/response_test_util.h"
#include "tests/support/test_support.h"

#include <QProcess>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

namespace cloud_examples_test {

using namespace Qt::Literals::StringLiterals;
using orvane::test::ModelRegistry;
using orvane::test::readFixture;

namespace {

struct Example {
    const char *model;
    const char *file;
    // Empty when the body reads; otherwise the error it must give.
    const char *error;
};

// Where an example disagrees with what the models accept, the model follows what
// Jira sends to the calls that read it (version 2 comment bodies, attachment ids
// watchers with avatars, comment and work-log pages
// as objects): those examples must be refused at the named member.
const Example kExamples[] = {
    {"JiraUser", "myself.json", ""},
    {"Assignee", "myself.json", ""},
    {"Reporter", "myself.json", ""},
    {"Status", "status.json", ""},
    {"Priority", "priority.json", ""},
    {"IssueType", "issuetype.json", ""},
    {"Project", "project.json", ""},
    {"Resolution", "resolution.json", ""},
    {"Component", "component.json", ""},
    {"Version", "version.json", ""},
    {"Comment", "comment_page.json", ""},
    {"Comments", "comment.json", ""},
    {"VotersResponse", "votes.json", ""},
    {"Votes", "votes.json", ""},
    {"IssueLinks", "issue_link.json", ""},
    {"IssueLinkType", "issue_link_type.json", ""},
    {"IssueLinkTypesResponse", "issue_link_types.json", ""},
    {"IssueLinkTypeResponse", "issue_link_types.json", ""},
    {"IssuesDetailsResponse", "issue.json", ""},
    {"ScreenMetaResponse", "createmeta.json", ""},
    {"TransitionDestinationResponse", "transitions.json", ""},
    {"SingleFilter", "filter.json", ""},
    {"FieldsSearchResponse", "jql_autocompletedata.json", ""},
    {"OtherFieldResponse", "jql_suggestions.json", ""},
    {"RolesModel", "project_role.json", ""},
    // The Jira 9 paged form of Data Center; Cloud lists the fields under another key.
    {"IssueTypesFields.V9", "createmeta_issuetype_fields.json", ""},
    {"CommentList", "comment.json", "body: expected text, found object"},
    {"WatchersResponse", "watchers.json", ""},
    // Attachment ids come as integers from the metadata call and in these examples;
    // the examples' issue comments are a bare list where Jira sends a comment page.
    {"Attachment", "attachment.json", ""},
    {"Issue", "issue.json", "fields.comment: expected object, found list"},
    {"IssueList", "search.json", "issues[0].fields.comment: expected object, found list"},
    {"IssueList", "search_jql.json", "issues[0].fields.comment: expected object, found list"},
};

} // namespace

TEST(CloudExamples, readThroughTheRegistry)
{
    const auto &registry = ModelRegistry::instance();
    for (const auto &e : kExamples) {
        const QString model = QString::fromUtf8(e.model);
        ASSERT_TRUE(registry.contains(model)) << e.model;
        // A list reply reads but for its items that cannot be read: the first
        // of those is what is wrong with the example.
        const orvane::json::SkippedItemsWatch skipped;
        const auto result = registry.roundTrip(model, readFixture(u"responses/cloud/"_s + QString::fromUtf8(e.file)));
        const QString outcome = result.isLeft()            ? result.leftValue().toString()
                                : skipped.items().isEmpty() ? QString()
                                                            : skipped.items().first().error.toString();
        EXPECT_EQ(outcome, QString::fromUtf8(e.error)) << e.model << " " << e.file;
    }
}

TEST(CloudExamples, listBodiesReadElementByElement)
{
    const struct {
        const char *model;
        const char *file;
        const char *listKey; // the list inside the body, or none for a top-level list
        int count;
    } lists[] = {
        {"InstanceField", "field.json", nullptr, 2},
        {"AdvancedSearchField", "field.json", nullptr, 2},
        {"InstanceField", "field_search.json", "values", 2},
        {"AdvancedSearchStatus", "status_list.json", nullptr, 2},
        {"AdvancedSearchType", "issuetype_list.json", nullptr, 2},
        {"AdvancedSearchProject", "project_list.json", nullptr, 2},
        {"AllProjects", "project_list.json", nullptr, 2},
        {"ProjectMetaData", "project_list.json", nullptr, 2},
        {"AllTypes", "project_type_list.json", nullptr, 2},
        {"SingleFilter", "filter_favourite.json", nullptr, 2},
        {"SingleFilter", "filter_search.json", "values", 2},
    };
    const auto &registry = ModelRegistry::instance();
    for (const auto &l : lists) {
        const auto doc = orvane::json::JsonValue::parse(readFixture(u"responses/cloud/"_s + QString::fromUtf8(l.file)));
        ASSERT_TRUE(doc.isRight()) << l.file;
        const auto elements = l.listKey ? doc.rightValue().node().list(l.listKey, [](const auto &n) { return n.toValue(); })
                                        : doc.rightValue().node().items([](const auto &n) { return n.toValue(); });
        EXPECT_EQ(elements.size(), l.count) << l.file;
        for (const auto &e : elements) {
            const auto result = registry.roundTrip(QString::fromUtf8(l.model), e.serialize());
            EXPECT_TRUE(result.isRight()) << l.model << " " << l.file << ": "
                                          << (result.isLeft() ? result.leftValue().toString().toStdString() : "");
        }
    }
}

TEST(ModelCheckTool, printsTheModelOrTheError)
{
    struct Run {
        QStringList args;
        int exitCode;
        QByteArray expectedOut; // expected within stdout
        QByteArray expectedErr; // expected within stderr
    };
    const QString dc = orvane::test::fixturePath(u"responses/data_center/"_s);
    const QString cloud = orvane::test::fixturePath(u"responses/cloud/"_s);
    const Run runs[] = {
        {{u"VotersResponse"_s, dc + u"voters.json"_s}, 0, R"("name":"ptan")", ""},
        {{u"Issue"_s, dc + u"issue.json"_s}, 0, R"({"expand":)", ""},
        {{u"CommentList"_s, cloud + u"comment.json"_s}, 1, "", "body: expected text, found object"},
        {{u"NoSuchModel"_s, dc + u"issue.json"_s}, 1, "", "unknown model: NoSuchModel"},
        // A list reply is read but for the items it cannot read, each named on
        // stderr, and the tool fails; the page's other items are written back.
        {{u"IssueList"_s, dc + u"search_odd_issues.json"_s}, 1, R"("key":"OPS-104")",
         "could not read item OPS-103: issues[1].fields.workratio: "},
        {{u"IssueList"_s, dc + u"search.json"_s}, 0, R"({"total":)", ""},
        {{u"CommentPage"_s, dc + u"comment_page_odd.json"_s}, 1, R"("id":"40003")",
         "could not read item 40002: comments[1].visibility.value: expected text, found integer"},
    };
    for (const auto &r : runs) {
        QProcess p;
        p.start(orvane::test::modelCheck(), r.args);
        ASSERT_TRUE(p.waitForFinished(30000)) << r.args.join(' ').toStdString();
        EXPECT_EQ(p.exitCode(), r.exitCode) << r.args.join(' ').toStdString();
        EXPECT_TRUE(p.readAllStandardOutput().contains(r.expectedOut)) << r.args.join(' ').toStdString();
        EXPECT_TRUE(p.readAllStandardError().contains(r.expectedErr)) << r.args.join(' ').toStdString();
    }
}

} // namespace cloud_examples_test

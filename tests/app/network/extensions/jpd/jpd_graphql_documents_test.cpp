// The GraphQL documents the Product Discovery client sends: checked by the
// reference parser (npm "graphql" in scripts/node) for syntax, fragments and
// variables, and laid out as the gateway receives them.

#include "app/network/extensions/jpd/jpd_graphql_documents.h"

#include "tests/support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include "tests/support/test_paths.h"

namespace jpd_graphql_documents_test {

using namespace orvane;
using namespace orvane::network;

namespace {

// The path is built from the source directory, so the checker is found whatever directory the test
// binary is started from.
QString checker() { return (orvane::test::sourceDir() + QStringLiteral("/scripts/node/check_graphql.js")); }

// Runs the checker on the documents; the exit code and one line per document.
std::pair<int, QStringList> check(const QList<jpd_graphql::Document> &documents)
{
    // The directory and the documents.json in it are deleted when this object goes out of scope.
    // It therefore has to outlive the node process that reads the file.
    QTemporaryDir dir;
    QJsonArray list;
    for (const auto &d : documents)
        list.append(QJsonObject{{"operationName", d.operationName}, {"text", d.text}});
    QFile f(dir.filePath("documents.json"));
    f.open(QIODevice::WriteOnly);
    f.write(QJsonDocument(list).toJson());
    // Closing flushes the buffered JSON to disk. Node starts after this and would otherwise find
    // an incomplete file.
    f.close();
    QProcess node;
    node.setWorkingDirectory((orvane::test::sourceDir() + QStringLiteral("/scripts/node")));
    node.start(QStandardPaths::findExecutable("node"), {checker(), f.fileName()});
    node.waitForFinished(60000);
    // Error output is joined on, so a crash of the script shows up as extra lines and makes the
    // callers' line checks fail with the message in view.
    const QString out = QString::fromUtf8(node.readAllStandardOutput() + node.readAllStandardError());
    // Dropping empty parts removes the piece after the last line feed, which lets callers compare
    // the size with the number of documents.
    return {node.exitCode(), out.split(u'\n', Qt::SkipEmptyParts)};
}

class JpdGraphqlReferenceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip raised in SetUp keeps the test body from running, so a machine without node or
        // its graphql package reports these tests as skipped, not failed.
        if (QStandardPaths::findExecutable("node").isEmpty() ||
            !QFileInfo::exists((orvane::test::sourceDir() + QStringLiteral("/scripts/node/node_modules/graphql/package.json"))))
            GTEST_SKIP() << "the GraphQL reference parser is not installed (scripts/node): run scripts/setup";
    }
};

TEST_F(JpdGraphqlReferenceTest, everyDocumentParsesWithItsFragmentsAndVariables)
{
    const auto [code, lines] = check(jpd_graphql::allDocuments());
    EXPECT_EQ(code, 0) << lines.join("\n").toStdString();
    // One line is expected per document, so this number has to change whenever allDocuments()
    // gains or loses one.
    EXPECT_EQ(lines.size(), 11);
    for (const auto &line : lines)
        EXPECT_TRUE(line.startsWith("ok ")) << line.toStdString();
}

TEST_F(JpdGraphqlReferenceTest, theCheckSeesBrokenDocuments)
{
    // q1 spreads a fragment that is not defined, q2 defines one that is not spread, q3 declares $a
    // but uses $b and so earns two messages on one line, and q4 lacks a closing brace.
    const QList<jpd_graphql::Document> broken = {
        {"q1", "query q1($a: ID!) {\n  x(id: $a) {\n    ...Missing\n  }\n}\n"},
        {"q2", "query q2 {\n  x\n}\n\nfragment Unused on X {\n  y\n}\n"},
        {"q3", "query q3($a: ID!) {\n  x(id: $b)\n}\n"},
        {"q4", "query q4 {\n  x {\n}\n"},
    };
    const auto [code, lines] = check(broken);
    EXPECT_EQ(code, 1);
    // An assertion, because the lines are indexed up to 3 below and a shorter list would be read
    // past its end.
    ASSERT_EQ(lines.size(), 4) << lines.join("\n").toStdString();
    EXPECT_TRUE(lines[0].contains("spreads undefined fragment Missing")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("fragment Unused is never used")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].contains("$b is not declared") && lines[2].contains("$a is never used"))
        << lines[2].toStdString();
    EXPECT_TRUE(lines[3].contains("does not parse")) << lines[3].toStdString();
}

// Each line indented by its depth ("{" or "(" ending a line opens a level, a
// line starting with "}" or ")" closes one); the text ends with a line feed.
void expectLayout(const QString &name, const QString &text, int step, int base)
{
    SCOPED_TRACE(name.toStdString());
    // A failed assertion leaves only this function; the calling test goes on with its next
    // document.
    ASSERT_TRUE(text.endsWith(u'\n'));
    int depth = 0;
    const auto lines = text.split(u'\n');
    for (const QString &line : lines) {
        if (line.isEmpty())
            continue;
        const QString body = line.trimmed();
        // The level drops before the comparison, so a closing line is measured against its
        // opener's indent. With step 2 and base 0, a line ") {" reached at depth 2 must be
        // indented by 2, and its brace then brings the depth back to 2.
        if (body.startsWith(u'}') || body.startsWith(u')'))
            --depth;
        // Only leading spaces count: a line indented with a tab measures 0.
        const qsizetype indent = line.size() - QString(line).remove(QRegularExpression("^ +")).size();
        EXPECT_EQ(indent, base + step * depth) << line.toStdString();
        if (body.endsWith(u'{') || body.endsWith(u'('))
            ++depth;
    }
    // Anything but zero means that an opened level was not closed, or that one was closed too
    // often.
    EXPECT_EQ(depth, 0);
}

TEST(JpdGraphqlDocumentsTest, documentsAreLaidOutAsSent)
{
    for (const auto &d : jpd_graphql::allDocuments()) {
        // This document has its own indentation and is checked after the loop.
        if (d.operationName == u"IssueHistoryQuery")
            continue;
        expectLayout(d.operationName, d.text, 2, 0);
        // The name in the text must equal operationName, and the parenthesis right after it means
        // that each of these operations declares variables.
        EXPECT_TRUE(d.text.startsWith(u"query " + d.operationName + u'(') ||
                    d.text.startsWith(u"mutation " + d.operationName + u'('))
            << d.text.left(80).toStdString();
        EXPECT_FALSE(d.text.contains(u"\n\n\n")) << "one empty line between definitions";
    }
    const QString &history = jpd_graphql::issueHistory();
    // The text opens with a line feed and its outermost level already sits at four spaces, hence
    // base 4 below; a line at depth 2 is then indented by 4 + 4 * 2 = 12.
    EXPECT_TRUE(history.startsWith(u"\n    query IssueHistoryQuery("));
    EXPECT_TRUE(history.endsWith(u"\n    }\n"));
    EXPECT_FALSE(history.contains(u"__typename"));
    expectLayout(u"IssueHistoryQuery"_qs, history, 4, 4);
}

TEST(JpdGraphqlDocumentsTest, onlyTheUpdateViewDocumentLeavesOutTheSummaryCardField)
{
    EXPECT_FALSE(jpd_graphql::updateView().text.contains(u"summaryCardField"));
    for (const auto *d : {&jpd_graphql::projectConfiguration(), &jpd_graphql::createView(), &jpd_graphql::updateViewSet()})
        EXPECT_TRUE(d->text.contains(u"    summaryCardField {\n      key: jiraFieldKey\n")) << d->operationName.toStdString();
    EXPECT_TRUE(jpd_graphql::createView().text.contains(
        u"  createPolarisView(\n    input: {container: $projectAri, visualizationType: $type, update: $update}\n  ) {\n"));
}

TEST(JpdGraphqlDocumentsTest, identifiersNameTheSiteProjectAndIdea)
{
    // The prefix is the common start of both identifiers, which add ":project/" or ":issue/" and
    // the id.
    const QString site = jpd_graphql::sitePrefix(u"c-1"_qs);
    EXPECT_EQ(site, u"ari:cloud:jira:c-1"_qs);
    EXPECT_EQ(jpd_graphql::projectIdentifier(site, 10001), u"ari:cloud:jira:c-1:project/10001"_qs);
    EXPECT_EQ(jpd_graphql::ideaIdentifier(site, u"10042"_qs), u"ari:cloud:jira:c-1:issue/10042"_qs);
}

} // namespace

} // namespace jpd_graphql_documents_test

// Opening an issue with 200 fields: parsing the details answer, building and
// sorting the sections, reading every row as the view does; and replacing one
// section in place.

#include "app/core/json/json.h"
#include "app/screens/issue_details_screen/bloc/issue_details_screen_bloc.h"
#include "app/screens/issue_details_screen/bloc/issue_sections_model.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace orvane;
using namespace orvane::issue_details;

namespace {

QByteArray issueWithFields(int count)
{
    QByteArray fields = R"("summary":"A summary","description":"Some *wiki* text","issuetype":{"id":"1","name":"Bug"},)"
                        R"("project":{"id":"1","key":"P","name":"P","projectTypeKey":"software"},)"
                        R"("comment":{"comments":[{"id":"1"},{"id":"2"}]})";
    QByteArray schema = R"("summary":{"type":"string","system":"summary"},"description":{"type":"string","system":"description"},)"
                        R"("issuetype":{"type":"issuetype","system":"issuetype"},"project":{"type":"project","system":"project"},)"
                        R"("comment":{"type":"comments-page","system":"comment"})";
    QByteArray names = R"("summary":"Summary","description":"Description","issuetype":"Type","project":"Project","comment":"Comment")";
    QByteArray rendered = R"("description":"<p>Some <b>wiki</b> text</p>")";
    for (int i = 0; i < count - 5; ++i) {
        const QByteArray id = "customfield_" + QByteArray::number(10000 + i);
        fields += ",\"" + id + "\":\"value " + QByteArray::number(i) + "\"";
        schema += ",\"" + id + R"(":{"type":"string","custom":"com.atlassian.jira.plugin.system.customfieldtypes:textfield","customId":)" +
                  QByteArray::number(10000 + i) + "}";
        names += ",\"" + id + "\":\"Field " + QByteArray::number(i) + "\"";
    }
    return R"({"id":"1","key":"P-1","fields":{)" + fields + R"(},"schema":{)" + schema + R"(},"names":{)" + names +
           R"(},"renderedFields":{)" + rendered + "}}";
}

void BM_OpenIssueWith200Fields(benchmark::State &state)
{
    const QByteArray body = issueWithFields(200);
    IssueSectionsModel model;
    for (auto _ : state) {
        auto parsed = json::parseWith(body, IssuesDetailsResponse::fromJson);
        auto details = std::make_shared<IssuesDetailsResponse>(std::move(parsed.rightValue()));
        QStringList order = IssueDetailsScreenBloc::defaultFieldsOrder();
        responses::issue::Fields fields;
        int comments = 0;
        model.reset(IssueDetailsScreenBloc::buildSectionList(details, order, true, fields, std::nullopt, std::nullopt,
                                                            comments));
        const auto roles = model.roleNames().keys();
        for (int row = 0; row < model.rowCount(); ++row)
            for (int role : roles)
                benchmark::DoNotOptimize(model.data(model.index(row), role));
    }
}
BENCHMARK(BM_OpenIssueWith200Fields)->Unit(benchmark::kMillisecond);

void BM_ReplaceOneSection(benchmark::State &state)
{
    const QByteArray body = issueWithFields(200);
    auto details = std::make_shared<IssuesDetailsResponse>(json::parseWith(body, IssuesDetailsResponse::fromJson).rightValue());
    QStringList order = IssueDetailsScreenBloc::defaultFieldsOrder();
    responses::issue::Fields fields;
    int comments = 0;
    IssueSectionsModel model;
    model.reset(IssueDetailsScreenBloc::buildSectionList(details, order, true, fields, std::nullopt, std::nullopt, comments));
    const auto value = json::JsonValue::fromText(QStringLiteral("changed"));
    for (auto _ : state) {
        InstanceField field = model.sections().at(100).field;
        field.value = value;
        model.replace(100, IssueFieldsWidget::forField(std::move(field)));
        benchmark::DoNotOptimize(model.data(model.index(100), IssueSectionsModel::FieldRole));
    }
}
BENCHMARK(BM_ReplaceOneSection)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

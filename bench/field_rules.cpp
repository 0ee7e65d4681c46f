// The edit form of an issue with 200 fields: the prefill map made from the
// issue's values (every kind that needs no request, the recorded Data Center
// issue's fields repeated under new ids), and the form's model list built
// from edit metadata of those 200 fields with that prefill.

#include "app/app_util/handle_fields_screen/handle_fields_screen.h"
#include "app/app_util/parse_issues_values/parse_issues_values.h"
#include "app/bloc/app_bloc_values.h"
#include "app/local_data/local_database/tables/user_table.h"
#include "app/network/app_service/active_account.h"
#include "app/network/responses/issues_details_response.h"

#include <QCoreApplication>
#include <QFile>
#include <QLoggingCategory>

#include <QCoro/QCoroTask>

#include <benchmark/benchmark.h>
#include <boost/json.hpp>

#include <stdexcept>

namespace {

using orvane::responses::issues_details_response::IssuesDetailsResponse;

// 200 fields from the recorded issue's kinds (the epic link left out: it asks the site).
QByteArray editFormIssue(int fieldCount)
{
    QFile f(QStringLiteral(ORVANE_FIXTURES_DIR "/prefill/dc_issue.json"));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no fixture");
    const QByteArray text = f.readAll();
    const boost::json::object recorded = boost::json::parse(std::string_view(text.constData(), size_t(text.size()))).as_object();
    const auto &fields = recorded.at("fields").as_object();
    const auto &schema = recorded.at("schema").as_object();
    boost::json::object outFields;
    boost::json::object outSchema;
    boost::json::object rendered;
    int n = 0;
    for (int round = 0; n < fieldCount; ++round) {
        for (const auto &member : fields) {
            if (n == fieldCount)
                break;
            if (member.key() == "customfield_10104")
                continue;
            const std::string id = std::string(member.key()) + "_" + std::to_string(round);
            outFields[id] = member.value();
            if (const auto *s = schema.if_contains(member.key()))
                outSchema[id] = *s;
            ++n;
        }
    }
    rendered["description"] = recorded.at("renderedFields").as_object().at("description");
    boost::json::object body{{"id", "10400"}, {"key", "OPS-12"}};
    body["fields"] = std::move(outFields);
    body["schema"] = std::move(outSchema);
    body["renderedFields"] = std::move(rendered);
    return QByteArray::fromStdString(boost::json::serialize(body));
}

void prefillOfA200FieldEditForm(benchmark::State &state)
{
    orvane::network::ActiveAccount account;
    account.baseUrl = QStringLiteral("https://jira.example.org");
    orvane::network::CurrentAccount::set(account);
    const auto details =
        orvane::json::parseWith(editFormIssue(200), IssuesDetailsResponse::fromJson).rightValue();
    qsizetype entries = 0;
    for (auto _ : state) {
        auto map = QCoro::waitFor(orvane::app_util::ParseIssueValues(QStringLiteral("OPS-12"), details).parseValues());
        entries = map.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = double(entries);
    orvane::network::CurrentAccount::set(std::nullopt);
}
BENCHMARK(prefillOfA200FieldEditForm)->Unit(benchmark::kMicrosecond);

// Edit metadata for every field of the issue: its id, name and schema, with
// four options for the choice kinds.
QByteArray editMetadata(const QByteArray &issue)
{
    const boost::json::object body = boost::json::parse(std::string_view(issue.constData(), size_t(issue.size()))).as_object();
    boost::json::object fields;
    for (const auto &member : body.at("schema").as_object()) {
        boost::json::object field{{"fieldId", member.key()}, {"name", "Field " + std::string(member.key())},
                                  {"required", false}, {"schema", member.value()}};
        boost::json::array options;
        for (int i = 0; i < 4; ++i)
            options.push_back(boost::json::object{{"id", std::to_string(10200 + i)}, {"value", "Option " + std::to_string(i)}});
        field["allowedValues"] = std::move(options);
        field["autoCompleteUrl"] = "https://jira.example.org/rest/api/2/user/picker?issueKey=null&query=";
        fields[member.key()] = std::move(field);
    }
    return QByteArray::fromStdString(boost::json::serialize(fields));
}

// The Elements Connect fields' configurations, answered at once.
QCoro::Task<QList<orvane::app_util::ConfigurationModel>> noConfigurations(QString)
{
    co_return QList<orvane::app_util::ConfigurationModel>{};
}

class CountingForm : public QObject, public orvane::fields::FieldForm, public orvane::app_util::FieldRulesSink
{
public:
    qsizetype models = 0;
    void buildFields(std::shared_ptr<orvane::fields::FieldModelList> fields,
                     std::optional<QList<orvane::app_util::SortedTabs>>, std::function<void()>) override
    {
        models = fields->size();
    }
    void updateField(int, orvane::fields::FieldModelPtr) override {}
    orvane::fields::FieldModelList fieldList() const override { return {}; }
    std::optional<QString> projectId() const override { return std::nullopt; }
    std::optional<QString> issueTypeId() const override { return std::nullopt; }
    std::optional<QString> issueKey() const override { return std::nullopt; }
    void relayout() override {}
};

void modelListOfA200FieldEditForm(benchmark::State &state)
{
    using namespace orvane;
    auto user = std::make_shared<User>();
    user->baseUrl = QStringLiteral("https://jira.example.org");
    user->username = QStringLiteral("jsmith");
    AppBlocValues::setCurrentUser(user);
    network::ActiveAccount account;
    account.baseUrl = *user->baseUrl;
    network::CurrentAccount::set(account);

    const QByteArray issue = editFormIssue(200);
    const auto details = json::parseWith(issue, IssuesDetailsResponse::fromJson).rightValue();
    const app_util::PrefillMap prefill =
        QCoro::waitFor(app_util::ParseIssueValues(QStringLiteral("OPS-12"), details).parseValues());
    const auto metadata = responses::create_meta_response::ScreenMetaResponse::wrap(
        QStringLiteral("OPS"), QStringLiteral("10002"), json::JsonValue::parse(editMetadata(issue)).rightValue());

    fields::FieldFormScope scope;
    CountingForm form;
    scope.setForm(ScreensEnum::EditScreen, &form);
    for (auto _ : state) {
        app_util::HandleFieldsInputs in;
        in.scope = &scope;
        in.screenMetadata = metadata;
        in.prefill = prefill;
        in.issueContextId = QStringLiteral("10400");
        in.projectId = QStringLiteral("10000");
        in.projectKey = QStringLiteral("OPS");
        in.screenType = ScreensEnum::EditScreen;
        app_util::HandleFieldsServices services;
        services.elementConnectConfiguration = &noConfigurations;
        app_util::HandleFieldsScreen screen(std::move(in), std::move(services));
        QCoro::waitFor(screen.showScreenFields());
        benchmark::DoNotOptimize(form.models);
    }
    state.counters["models"] = double(form.models);
    AppBlocValues::setCurrentUser(nullptr);
    network::CurrentAccount::set(std::nullopt);
}
BENCHMARK(modelListOfA200FieldEditForm)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("orvane.*.debug=false"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

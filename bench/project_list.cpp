// The project list of a large site: 1,000 projects made into the page's rows
// and put into its list model, and one search over them as the search field
// runs it.

#include "app/screens/project_screen/bloc/project_bloc.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

using namespace orvane;
using namespace orvane::projects;

namespace {

constexpr int kProjects = 1000;

QList<AllProjects> siteProjects()
{
    QList<AllProjects> out;
    for (int i = 0; i < kProjects; ++i) {
        AllProjects p;
        // The number in self repeats the id, so project 7 has id 10007, key P7 and a self link
        // ending in 10007.
        p.id = QString::number(10000 + i);
        p.key = QStringLiteral("P%1").arg(i);
        p.name = QStringLiteral("Project number %1 of the site").arg(i);
        // Projects 0, 3, 6 and so on become service desks: 334 of the 1,000, the other 666
        // software. Both keys have an entry in kIcons.
        p.projectTypeKey = i % 3 == 0 ? QStringLiteral("service_desk") : QStringLiteral("software");
        p.self = QStringLiteral("https://jira.example.com/rest/api/2/project/%1").arg(10000 + i);
        responses::all_projects_response::Lead lead;
        // Forty lead names go round, so one name is shared by 25 projects.
        lead.displayName = QStringLiteral("Lead %1").arg(i % 40);
        p.lead = lead;
        responses::jira_user::AvatarUrls avatars;
        avatars.avatar48 = QStringLiteral("https://jira.example.com/secure/projectavatar?pid=%1&size=xsmall").arg(i);
        p.avatarUrls = avatars;
        out.push_back(p);
    }
    return out;
}

const QHash<QString, QString> kIcons{{QStringLiteral("software"), QStringLiteral("<svg/>")},
                                     {QStringLiteral("service_desk"), QStringLiteral("<svg/>")}};

void BM_FillModel(benchmark::State &state)
{
    // Built before the loop, so making the input is not timed.
    const QList<AllProjects> projects = siteProjects();
    for (auto _ : state) {
        // A new model each pass, so setRows starts from an empty one; its construction and
        // destruction count in the figure.
        ProjectRowsModel model;
        model.setRows(projectRows(projects, kIcons));
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_FillModel);

void BM_Search(benchmark::State &state)
{
    const QList<AllProjects> projects = siteProjects();
    for (auto _ : state) {
        // The text stands in eleven of the generated names: number 99 and numbers 990 to 999.
        const auto found = searchProjects(projects, QStringLiteral("number 99"));
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_Search);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

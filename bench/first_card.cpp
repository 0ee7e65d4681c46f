// From the search reply to the first card on screen: the whole application,
// offscreen, on a wide window (the list beside the details of its first
// issue). Times, by the wall clock, the span from the reply's body arriving
// to the first frame the window swaps with one of the list's cards shown.
// - replyToFirstCard: against the Data Center demo site, each repetition
//   opens a list of 20 issues from the home page's quick actions.
// - firstListAfterStart: each repetition starts the application anew, in a
//   process of its own, and times the home page's list, the first one built
//   after start-up (on each demo site).
// - pageAppendAfterStart: each repetition starts the application anew, in a
//   process of its own, on a 5,000-issue home list (Data Center), and turns
//   the wheel to its end page after page: the span from each page's reply to
//   the first frame swapped after its rows are in the list. The figure is
//   page 2's; pages 3 to 6 are given as counters beside it (by the wall clock,
//   and the GUI thread's processor time over the same span): page 2 should
//   cost what they cost.
// - signedInStartToFirstCard: each repetition prepares a signed-in profile
//   and starts the program itself twice, each time in a process of its own:
//   once as its first start, then the start timed, from the launch to the
//   first frame that shows one of the home list's cards (the database key,
//   the database, the first search and the first card), on each demo site.
//   ORVANE_BENCH_APP names another build's program to time the same way;
//   ORVANE_BENCH_APP_CPU pins the program to that processor.
// The median of the repetitions is the figure; their minimum is given as
// well, since on a shared machine the slow repetitions are those another
// process interrupted.

#include "app/main/main_common.h"
#include "app/network/app_service/api_service.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/home_steps.h"
#include "tests/app/screens/issue_list_screen/issue_pages.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QEventLoop>
#include <QProcess>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <sched.h>
#include <time.h>
#include <string>
#include <vector>

Q_IMPORT_QML_PLUGIN(OrvanePlugin)

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kCards = 20;

// A page of 20 issues under keys of their own (DEMO-<round>01 …), so that
// the cards of one round are never taken for those of the one before.
fake::Route searchAnswer(int round)
{
    QJsonArray issues;
    for (int i = 1; i <= kCards; ++i) {
        const int n = round * 100 + i;
        QJsonObject status{{"id", "3"}, {"name", "In Progress"},
                           {"statusCategory", QJsonObject{{"id", 4}, {"key", "indeterminate"}}}};
        QJsonObject fields{{"summary", u"Issue %1 of the first-card benchmark"_s.arg(n)},
                           {"status", status},
                           {"issuetype", QJsonObject{{"id", "10001"}, {"name", "Task"}}},
                           {"priority", QJsonObject{{"id", "3"}, {"name", "Medium"}}},
                           {"project", QJsonObject{{"id", "10000"}, {"key", "DEMO"}, {"projectTypeKey", "software"}}},
                           {"attachment", QJsonArray{}},
                           {"comment", QJsonObject{{"comments", QJsonArray{}}}}};
        issues.append(QJsonObject{{"id", QString::number(20000 + n)}, {"key", u"DEMO-%1"_s.arg(n)}, {"fields", fields}});
    }
    const QJsonObject page{{"startAt", 0}, {"maxResults", 20}, {"total", kCards}, {"issues", issues}};
    return fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
}

// Whether a visible item under `item` is named `name`, or, with `prefix`,
// has a name that starts with it.
bool showsCard(QQuickItem *item, const QString &name, bool prefix = false)
{
    if (!item || !item->isVisible())
        return false;
    if (prefix ? item->objectName().startsWith(name) : item->objectName() == name)
        return true;
    for (QQuickItem *child : item->childItems())
        if (showsCard(child, name, prefix))
            return true;
    return false;
}

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// The processor time of the calling thread (the GUI thread where it is used).
qint64 guiThreadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Notes when the body of a search reply arrives: the moment before the
// application reads it.
class ReplyWatch : public QObject
{
public:
    std::optional<qint64> arrived;
    // The GUI thread's processor time then.
    std::optional<qint64> arrivedCpu;
    QElapsedTimer *clock = nullptr;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded) {
            QPointer<QObject> child = static_cast<QChildEvent *>(event)->child();
            // The reply is not fully made yet when it is added.
            QTimer::singleShot(0, this, [this, child] {
                auto *reply = qobject_cast<QNetworkReply *>(child.data());
                if (!reply || !(reply->url().path().endsWith(u"/search"_s) || reply->url().path().endsWith(u"/search/jql"_s)))
                    return;
                connect(reply, &QNetworkReply::readyRead, this, [this] {
                    if (!arrived) {
                        arrived = clock->nsecsElapsed();
                        arrivedCpu = guiThreadCpuNs();
                    }
                });
            });
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Bench {
    explicit Bench(DemoShape shape = DemoShape::DataCenter) : site(shape, pictures) {}
    // A signed-in profile, the wide window, and the watch on the replies,
    // before the application starts.
    void prepare()
    {
        profile.apply();
        profile.setCloudDomainSuffix(site.host());
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
        app.view()->resize(1280, 800);
        clock.start();
        watch.clock = &clock;
        network::ApiService::networkManager()->installEventFilter(&watch);
    }
    PictureOrigin pictures;
    DemoSite site;
    AppProfile profile;
    AppHarness app;
    ReplyWatch watch;
    QElapsedTimer clock;
    int round = 0;
};
Bench *bench = nullptr;

// Ten single runs, each timed by the benchmark itself, with their minimum
// beside the median.
void tenTimedRepetitions(benchmark::internal::Benchmark *b)
{
    b->Iterations(1)
        ->Repetitions(10)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->ComputeStatistics("min", [](const std::vector<double> &v) { return *std::min_element(v.begin(), v.end()); });
}

void replyToFirstCard(benchmark::State &state)
{
    E2eDriver &d = bench->app.driver();
    QQuickView *view = bench->app.view();
    for (auto _ : state) {
        ++bench->round;
        bench->site.jira().setRoutes(QList{searchAnswer(bench->round)} + bench->site.routes());
        const QString card = u"issueCard_DEMO-%1"_s.arg(bench->round * 100 + 1);
        bench->watch.arrived.reset();
        std::optional<qint64> drawn;
        const auto frames = QObject::connect(view, &QQuickWindow::frameSwapped, view, [&] {
            if (bench->watch.arrived && !drawn && showsCard(view->contentItem(), card))
                drawn = bench->clock.nsecsElapsed();
        });
        chooseQuickAction(d, bench->round % 2 ? u"quickActionsList_reportedByMe"_s : u"quickActionsList_assignedToMe"_s);
        const bool shown = d.waitUntil([&] { return drawn.has_value(); }, 30000);
        QObject::disconnect(frames);
        if (!shown) {
            state.SkipWithError("the list's first card was not drawn");
            break;
        }
        state.SetIterationTime(double(*drawn - *bench->watch.arrived) / 1e9);
        // The details beside the list load before the next round.
        d.waitFor(u"twoPaneDetailsView"_s, 30000);
        QElapsedTimer quiet;
        quiet.start();
        const auto settle = QObject::connect(view, &QQuickWindow::frameSwapped, view, [&] { quiet.restart(); });
        d.waitUntil([&] { return quiet.elapsed() > 500; }, 10000);
        QObject::disconnect(settle);
    }
}
BENCHMARK(replyToFirstCard)->Apply(tenTimedRepetitions);

// The first list after the application starts, as a person meets it: the
// home page's list, with none of the list's pages built before. One figure a
// process, printed in milliseconds.
int firstListOnce(DemoShape shape)
{
    Bench once(shape);
    once.prepare();
    QQuickView *view = once.app.view();
    std::optional<qint64> drawn;
    QObject::connect(view, &QQuickWindow::frameSwapped, view, [&] {
        if (once.watch.arrived && !drawn && showsCard(view->contentItem(), u"issueCard_"_s, true))
            drawn = once.clock.nsecsElapsed();
    });
    once.app.start();
    if (!once.app.driver().waitUntil([&] { return drawn.has_value(); }, 30000)) {
        fprintf(stderr, "the home list's first card was not drawn\n");
        return 1;
    }
    printf("%.3f\n", double(*drawn - *once.watch.arrived) / 1e6);
    return 0;
}

// Each repetition starts the application anew, against the Data Center demo
// site (cloud:0) or the Cloud one (cloud:1), and reads its figure.
void firstListAfterStart(benchmark::State &state)
{
    const QString shape = state.range(0) ? u"cloud"_s : u"datacenter"_s;
    for (auto _ : state) {
        QProcess run;
        run.start(QCoreApplication::applicationFilePath(), {u"--first-list-once"_s, shape});
        bool ok = false;
        double ms = 0;
        if (run.waitForFinished(60000) && run.exitCode() == 0)
            ms = QString::fromUtf8(run.readAllStandardOutput()).trimmed().split(u'\n').last().toDouble(&ok);
        if (!ok) {
            state.SkipWithError("the started application drew no card");
            break;
        }
        state.SetIterationTime(ms / 1e3);
    }
}
BENCHMARK(firstListAfterStart)
    ->ArgName("cloud")
    ->Arg(0)
    ->Arg(1)
    ->Apply(tenTimedRepetitions);


constexpr int kAppendPages = 6;

// One repetition of pageAppendAfterStart. Prints a line a page from page 2:
// the page, its milliseconds by the wall clock and of the GUI thread.
int pageAppendsOnce()
{
    Bench once;
    // The pages of a 5,000-issue list, chosen by "startAt", in front of the
    // site's own answers.
    QList<fake::Route> pages;
    for (int p = kAppendPages - 1; p >= 0; --p) {
        auto page = fake::Route::json(u"POST"_s, u"/rest/api/2/search"_s, 200,
                                      test::issuePage(p * 20 + 1, 20, 5000, std::nullopt, p * 20));
        page.bodyMatch = QJsonObject{{"startAt", p * 20}};
        pages.push_back(page);
    }
    once.site.jira().setRoutes(pages + once.site.routes());
    once.prepare();
    QQuickView *view = once.app.view();
    E2eDriver &d = once.app.driver();
    once.app.start();
    d.waitFor(u"issueCard_DEMO-1"_s, 30000);
    QQuickItem *list = d.find(u"issueList"_s);
    if (!list) {
        fprintf(stderr, "no issue list\n");
        return 1;
    }
    // The details beside the list load first.
    d.waitFor(u"twoPaneDetailsView"_s, 30000);
    d.waitUntilStill(10000);
    for (int page = 2; page <= kAppendPages; ++page) {
        once.watch.arrived.reset();
        std::optional<qint64> drawn;
        std::optional<qint64> drawnCpu;
        // On the GUI thread (queued there from the render thread under the
        // threaded render loop).
        const auto frames = QObject::connect(view, &QQuickWindow::frameSwapped, view, [&] {
            if (once.watch.arrived && !drawn && list->property("count").toInt() >= page * 20) {
                drawn = once.clock.nsecsElapsed();
                drawnCpu = guiThreadCpuNs();
            }
        });
        // The wheel turns until the next page is asked for, then rests.
        QObject *model = list->property("model").value<QObject *>();
        for (int turn = 0; turn < 200 && !(model && model->property("loading").toBool()) && !once.watch.arrived;
             ++turn) {
            d.wheel(u"issueList"_s, 20);
            d.waitUntil([&] { return !list->property("moving").toBool(); }, 3000);
        }
        const bool shown = d.waitUntil([&] { return drawn.has_value(); }, 30000);
        if (!shown) {
            fprintf(stderr, "page %d was not drawn (%d rows, %s)\n", page, list->property("count").toInt(),
                    once.watch.arrived ? "its reply came" : "no reply");
            return 1;
        }
        QObject::disconnect(frames);
        const qint64 pageCpu = *drawnCpu - *once.watch.arrivedCpu;
        printf("%d %.3f %.3f\n", page, double(*drawn - *once.watch.arrived) / 1e6,
               double(pageCpu) / 1e6);
        fflush(stdout);
        d.waitUntilStill(10000);
    }
    return 0;
}

void pageAppendAfterStart(benchmark::State &state)
{
    for (auto _ : state) {
        QProcess run;
        run.start(QCoreApplication::applicationFilePath(), {u"--page-appends-once"_s});
        QHash<int, QStringList> byPage;
        if (run.waitForFinished(180000) && run.exitCode() == 0) {
            const QStringList lines = QString::fromUtf8(run.readAllStandardOutput()).trimmed().split(u'\n');
            for (const QString &line : lines) {
                const QStringList words = line.split(u' ');
                if (words.size() == 3)
                    byPage.insert(words[0].toInt(), words);
            }
        }
        if (byPage.size() != kAppendPages - 1) {
            state.SkipWithError("the started application did not draw every page");
            break;
        }
        for (int page = 3; page <= kAppendPages; ++page) {
            state.counters["page" + std::to_string(page) + "_ms"] = byPage[page][1].toDouble();
            state.counters["page" + std::to_string(page) + "_gui_ms"] = byPage[page][2].toDouble();
        }
        state.counters["page2_gui_ms"] = byPage[2][2].toDouble();
        state.SetIterationTime(byPage[2][1].toDouble() / 1e3);
    }
}
BENCHMARK(pageAppendAfterStart)->Apply(tenTimedRepetitions);


struct StartFigures {
    double windowMs = 0;
    double cardMs = 0;
    int frames = 0;
};

// Starts the program on `profile` with the probe loaded into it, and reads
// the probe's lines once the program has ended (the probe ends it two seconds
// after the first card). The demo sites answer from this process meanwhile.
std::optional<StartFigures> startProgramOnce(const AppProfile &profile, QString &why)
{
    const QString program = qEnvironmentVariable("ORVANE_BENCH_APP", QStringLiteral(ORVANE_BINARY));
    QProcess run;
    QProcessEnvironment env = profile.environment();
    env.insert(u"LD_PRELOAD"_s, QStringLiteral(ORVANE_FIRST_CARD_PROBE));
    run.setProcessEnvironment(env);
    bool pinned = false;
    const int cpu = qEnvironmentVariableIntValue("ORVANE_BENCH_APP_CPU", &pinned);
    if (pinned) {
        // Set in the child before it runs the program: every thread it starts
        // inherits it.
        run.setChildProcessModifier([cpu] {
            cpu_set_t set;
            CPU_ZERO(&set);
            CPU_SET(cpu, &set);
            sched_setaffinity(0, sizeof(set), &set);
        });
    }
    QEventLoop loop;
    QObject::connect(&run, &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&run, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    const qint64 launched = monotonicNs();
    run.start(program, {});
    loop.exec();
    if (run.state() != QProcess::NotRunning) {
        run.kill();
        run.waitForFinished(5000);
        why = u"the program drew no card in 60 s"_s;
        return std::nullopt;
    }
    std::optional<qint64> window;
    std::optional<qint64> card;
    int frames = 0;
    const QList<QByteArray> lines = run.readAllStandardError().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> words = line.trimmed().split(' ');
        if (words.size() != 3 || words[0] != "first-card-probe")
            continue;
        fprintf(stderr, "%s\n", line.trimmed().constData());
        if (words[1] == "card")
            card = words[2].toLongLong();
        else if (words[1] == "window")
            window = words[2].toLongLong();
        else if (words[1] == "frames")
            frames = words[2].toInt();
    }
    if (!window || !card) {
        why = program + (run.error() == QProcess::FailedToStart ? u" did not start"_s
                                                                 : u" ended (exit code %1) before its first card"_s.arg(run.exitCode()));
        return std::nullopt;
    }
    return StartFigures{double(*window - launched) / 1e6, double(*card - launched) / 1e6, frames};
}

// One repetition of signedInStartToFirstCard, in a process of its own: a new
// signed-in profile, the program's first start on it, then the second start,
// timed. Prints the window's and the card's milliseconds, and the frames
// drawn up to the card.
int signedInStartOnce(DemoShape shape)
{
    PictureOrigin pictures;
    DemoSite site(shape, pictures);
    AppProfile profile;
    profile.apply();
    profile.setCloudDomainSuffix(site.host());
    try {
        profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());
    } catch (const std::exception &e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    QString why;
    if (!startProgramOnce(profile, why)) {
        fprintf(stderr, "the first start: %s\n", qPrintable(why));
        return 1;
    }
    const std::optional<StartFigures> second = startProgramOnce(profile, why);
    if (!second) {
        fprintf(stderr, "the second start: %s\n", qPrintable(why));
        return 1;
    }
    printf("%.3f %.3f %d\n", second->windowMs, second->cardMs, second->frames);
    return 0;
}

// The figure is the launch to the first card; the first frame's time and the
// frames drawn up to the card are given beside it as counters.
void signedInStartToFirstCard(benchmark::State &state)
{
    const QString shape = state.range(0) ? u"cloud"_s : u"datacenter"_s;
    for (auto _ : state) {
        QProcess run;
        run.start(QCoreApplication::applicationFilePath(), {u"--signed-in-start-once"_s, shape});
        bool ok = false;
        QStringList figures;
        if (run.waitForFinished(180000) && run.exitCode() == 0) {
            figures = QString::fromUtf8(run.readAllStandardOutput()).trimmed().split(u'\n').last().split(u' ');
            ok = figures.size() == 3;
        }
        if (!ok) {
            const QString why = QString::fromUtf8(run.readAllStandardError()).trimmed();
            state.SkipWithError(QString(u"the started program drew no card: "_s + why.right(300)).toStdString().c_str());
            break;
        }
        state.counters["window_ms"] = figures[0].toDouble();
        state.counters["frames"] = figures[2].toDouble();
        state.SetIterationTime(figures[1].toDouble() / 1e3);
    }
}
BENCHMARK(signedInStartToFirstCard)
    ->ArgName("cloud")
    ->Arg(0)
    ->Arg(1)
    ->Apply(tenTimedRepetitions);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc > 1 && std::strcmp(argv[1], "--seed-account") == 0) {
        QGuiApplication app(argc, argv);
        setApplicationIdentity(QStringLiteral(ORVANE_PROJECT_VERSION));
        return runSeedAccount();
    }
    // One repetition of signedInStartToFirstCard: the program is timed from
    // this process, which only hosts the demo site and the profile.
    if (argc > 2 && std::strcmp(argv[1], "--signed-in-start-once") == 0) {
        QGuiApplication app(argc, argv);
        setApplicationIdentity(QStringLiteral(ORVANE_PROJECT_VERSION));
        return signedInStartOnce(std::strcmp(argv[2], "cloud") == 0 ? DemoShape::Cloud : DemoShape::DataCenter);
    }
    if (argc > 1 && std::strcmp(argv[1], "--page-appends-once") == 0) {
        QGuiApplication app(argc, argv);
        QGuiApplication::setQuitOnLastWindowClosed(false);
        setApplicationIdentity(QStringLiteral(ORVANE_PROJECT_VERSION));
        return pageAppendsOnce();
    }
    // One figure of the first list after start-up, for firstListAfterStart.
    const bool once = argc > 1 && std::strcmp(argv[1], "--first-list-once") == 0;
    if (!once) {
        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv))
            return 1;
    }
    QGuiApplication app(argc, argv);
    QGuiApplication::setQuitOnLastWindowClosed(false);
    setApplicationIdentity(QStringLiteral(ORVANE_PROJECT_VERSION));
    if (once)
        return firstListOnce(argc > 2 && std::strcmp(argv[2], "cloud") == 0 ? DemoShape::Cloud : DemoShape::DataCenter);

    auto setUp = std::make_unique<Bench>();
    bench = setUp.get();
    bench->prepare();
    bench->app.start();
    bench->app.driver().waitForScreen(u"homeScreen"_s);

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    setUp.reset();
    return 0;
}

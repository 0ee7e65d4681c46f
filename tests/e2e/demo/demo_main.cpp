// The demo: both demo sites on 127.0.0.1, then orvane on a throwaway profile
// (its own configuration, data and cache folders, with the Cloud domain suffix
// naming the Cloud site's host), so a person can sign in to both kinds of site
// without touching their own accounts. The sites stop when orvane ends.
//
//   orvane_demo [arguments for orvane]
//
// Failure switches: ORVANE_DEMO_FAIL at the start, and the switch file (ORVANE_DEMO_FAIL_FILE, else
// demo-failures.txt in the throwaway profile) while it runs, read again whenever it is saved.
//
// ORVANE_DEMO_SIGN_IN=datacenter (or cloud) starts orvane signed in to that
// site with the demo credentials, on its home list (as the idle measurement
// of scripts/idle_cpu needs).

#include "app/main/main_common.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QProcess>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <stdexcept>

using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

volatile std::sig_atomic_t g_stop = 0;

void onStopSignal(int) { g_stop = 1; }

void say(const QString &line)
{
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    // The run before orvane's start that stores the signed-in account.
    if (argc > 1 && std::strcmp(argv[1], "--seed-account") == 0) {
        QGuiApplication seeding(argc, argv);
        orvane::setApplicationIdentity(QStringLiteral(ORVANE_PROJECT_VERSION));
        return runSeedAccount();
    }
    QCoreApplication app(argc, argv);
    orvane::setApplicationIdentity(QStringLiteral(ORVANE_PROJECT_VERSION));
    // Ctrl+C reaches orvane too; the demo waits for it to end, then stops the sites.
    std::signal(SIGINT, SIG_IGN);
    // Asked to stop: orvane is asked too, then the sites stop and the profile goes.
    std::signal(SIGTERM, onStopSignal);
    std::signal(SIGHUP, onStopSignal);
    try {
        AppProfile profile;
        profile.apply();
        PictureOrigin pictures;
        DemoSite dataCenter(DemoShape::DataCenter, pictures);
        DemoSite cloud(DemoShape::Cloud, pictures);
        profile.setCloudDomainSuffix(cloud.host());
        const DemoCredentials c = demoCredentials();

        const QString signIn = qEnvironmentVariable("ORVANE_DEMO_SIGN_IN");
        if (signIn == u"datacenter"_s || signIn == u"cloud"_s)
            profile.seedAccount(QCoreApplication::applicationFilePath(),
                                (signIn == u"cloud"_s ? cloud : dataCenter).signedInAccount());
        else if (!signIn.isEmpty())
            throw std::runtime_error("ORVANE_DEMO_SIGN_IN names datacenter or cloud, not " + signIn.toStdString());

        // A person may make named calls fail, to see how the app reports it: from the start
        // (ORVANE_DEMO_FAIL), and while the demo runs by saving the switch file, which starts with those.
        const QString failures = qEnvironmentVariable("ORVANE_DEMO_FAIL");
        if (!failures.isEmpty()) {
            const QList<orvane::fake::Route> switches = DemoSite::failuresFrom(failures);
            dataCenter.addFailures(switches);
            cloud.addFailures(switches);
        }
        const QString switchPath = qEnvironmentVariable("ORVANE_DEMO_FAIL_FILE", profile.root() + u"/demo-failures.txt"_s);
        FailureSwitchFile switchFile(switchPath);
        switchFile.write(failures);
        const auto readSwitches = [&] {
            QList<orvane::fake::Route> switches;
            QString now;
            try {
                if (!switchFile.changed(switches, now))
                    return;
            } catch (const std::exception &e) {
                say(u"demo: the switch file was not read, the switches stay as they were: "_s + QString::fromUtf8(e.what()));
                return;
            }
            dataCenter.setFailures(switches);
            cloud.setFailures(switches);
            say(now.isEmpty() ? u"demo: no call fails on purpose now."_s : u"demo: failing on purpose now: "_s + now);
        };
        {
            // The file's first read is what the sites already hold.
            QList<orvane::fake::Route> ignored;
            QString ignoredText;
            switchFile.changed(ignored, ignoredText);
        }

        const auto holds = [](const DemoSite &site) -> QString {
            return u"      projects "_s + site.projectKeys().join(u", "_s) + u"; issues "_s +
                   site.issueKeys().join(u", "_s);
        };
        say(u"Demo sites (they stop when orvane ends):"_s);
        say(u"  Data Center 9.12.2: "_s + dataCenter.url());
        say(holds(dataCenter));
        // A 9.x site's sign-in form asks for a personal access token; the
        // password is what the profile page asks before it saves a change.
        say(u"      sign in with user name "_s + c.dataCenterUser + u" and personal access token "_s +
            c.dataCenterToken + u"; the account's password (the profile page asks for it) is "_s +
            c.dataCenterPassword);
        say(u"  Cloud:              "_s + cloud.url());
        say(holds(cloud));
        say(u"      sign in with e-mail "_s + c.cloudEmail + u" and API token "_s + c.cloudApiToken);
        say(u"  Type the address with its http:// in front. Throwaway profile: "_s + profile.root());
        say(u"  Other credentials are refused as a real site refuses them. What you create, edit, comment,"_s);
        say(u"  log, watch, vote, link or delete stays on the demo sites until this demo ends, and so do the"_s);
        say(u"  Cloud site's Assets objects and Product Discovery ideas and views."_s);
        if (!failures.isEmpty())
            say(u"  Failing on purpose (ORVANE_DEMO_FAIL): "_s + failures);
        else
            say(u"  To make a call fail: ORVANE_DEMO_FAIL='GET /rest/api/2/myself=500:Down;POST /rest/api/2/issue=timeout'"_s);
        say(u"  Failure switches while the demo runs: edit and save "_s + switchFile.path() +
            u" (one switch per line, e.g."_s);
        say(u"      GET /rest/api/2/issue/DEMO-1?expand=changelog=503:History is down"_s);
        say(u"      a query names the calls with those parameters; delete a line to clear its switch)."_s);

        QProcess orvane;
        orvane.setProcessEnvironment(profile.environment());
        orvane.setProcessChannelMode(QProcess::ForwardedChannels);
        orvane.setInputChannelMode(QProcess::ForwardedInputChannel);
        orvane.start(QStringLiteral(ORVANE_BINARY), app.arguments().mid(1));
        if (!orvane.waitForStarted(30000)) {
            std::fprintf(stderr, "demo: orvane did not start: %s\n", qPrintable(orvane.errorString()));
            return 1;
        }
        while (!orvane.waitForFinished(200)) {
            readSwitches();
            if (g_stop) {
                orvane.terminate();
                if (!orvane.waitForFinished(5000)) {
                    orvane.kill();
                    orvane.waitForFinished(2000);
                }
                break;
            }
        }
        say(u"orvane ended; stopping the demo sites."_s);
        return orvane.exitStatus() == QProcess::NormalExit ? orvane.exitCode() : 1;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "demo: %s\n", e.what());
        return 1;
    }
}

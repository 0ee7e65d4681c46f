#include "runner/run_main.h"

#include "runner/command_line.h"
#include "runner/engine_view_window.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QQuickView>
#include <QTimer>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane::runner {

namespace {

// Development aid for scripts/screenshot: with ORVANE_SCREENSHOT=<file.png>
// the host saves the view once the application has shown it, then quits.
void armScreenshot(EngineViewWindow &window)
{
    const QString target = qEnvironmentVariable("ORVANE_SCREENSHOT");
    if (target.isEmpty() || !window.controller() || !window.controller()->view())
        return;
    const int delayMs = qEnvironmentVariableIntValue("ORVANE_SCREENSHOT_DELAY_MS");
    QQuickView *view = window.controller()->view();
    auto *poll = new QTimer(view);
    poll->setInterval(100);
    QObject::connect(poll, &QTimer::timeout, view, [view, poll, target, delayMs] {
        QWindow *top = view;
        while (top->parent())
            top = top->parent();
        if (!top->isVisible())
            return;
        poll->stop();
        QTimer::singleShot(delayMs > 0 ? delayMs : 500, view, [view, target] {
            const QImage image = view->grabWindow();
            const bool ok = !image.isNull() && image.save(target);
            std::fprintf(stderr, "screenshot %s: %s\n", ok ? "saved" : "failed", qPrintable(target));
            QCoreApplication::exit(ok ? 0 : 1);
        });
    });
    poll->start();
}

} // namespace

int RunMain(int argc, char **argv)
{
    // Every file and folder the process makes under the user's folders (the
    // database, settings, certificates, caches, logs, the web view's profile)
    // is the user's alone: 0600 files, 0700 folders.
    umask(077);

    // The arguments are taken before Qt removes the options it understands.
    std::vector<std::string> arguments = CollectCommandLineArguments(argc, argv);

    // The embedded web view's engine starts before the application object.
    // Its sandbox cannot run as root, so it is turned off only then.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QtWebEngineQuick::initialize();

    // A widgets application, so the web view's print dialog can be shown.
    QApplication app(argc, argv);
    // The desktop entry the windows belong to (the Wayland application id),
    // and the windows' icon: the icon theme's (installed with the program),
    // else the application icon of the data folder.
    QGuiApplication::setDesktopFileName(QStringLiteral("orvane"));
    const QString dataIcon = engine::EngineProject::resolve(QStringLiteral("data/assets/Icons/desktop_app_icon.png"),
                                                            QCoreApplication::applicationDirPath());
    QGuiApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("orvane"), QIcon(dataIcon)));
    // The application decides when the process ends (its close path), and the
    // main window ends the loop when it is destroyed.
    QGuiApplication::setQuitOnLastWindowClosed(false);

    engine::EngineProject project = engine::EngineProject::fromDataFolder(QStringLiteral("data"));
    project.entryPointArguments = std::move(arguments);

    auto window = std::make_unique<EngineViewWindow>(project);
    if (!window->CreateNativeWindow(QStringLiteral("Orvane"), {10, 10}, {1280, 720})) {
        window.reset();
        return 1;
    }
    window->SetQuitWhenClosed(true);
    armScreenshot(*window);

    const int rc = QGuiApplication::exec();
    window.reset();
    return rc;
}

} // namespace orvane::runner

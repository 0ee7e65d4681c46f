// Loaded into a started orvane (LD_PRELOAD) by bench_first_card, so that the
// same measurement reads any build of the program, older ones included,
// without a switch in the program itself. Once the application object exists
// it watches the program's Qt Quick windows and writes to standard error, on
// the system's monotonic clock (nanoseconds, comparable across processes):
//   first-card-probe window <ns>   the first frame a window swapped
//   first-card-probe card <ns>     the first frame that showed an issue card
//   first-card-probe frames <n>    the frames swapped up to that one
// Two seconds after the card (its list's writes to the database done, as after
// a person's session) it ends the program through its event loop.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>
#include <QEvent>

#include <atomic>
#include <cstdio>
#include <ctime>

namespace {

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool showsCard(QQuickItem *item)
{
    if (!item || !item->isVisible())
        return false;
    if (item->objectName().startsWith(QLatin1String("issueCard_")))
        return true;
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        if (showsCard(child))
            return true;
    return false;
}

std::atomic<bool> g_windowSeen{false};
std::atomic<bool> g_cardInScene{false};
std::atomic<bool> g_cardSeen{false};
std::atomic<int> g_framesBeforeCard{0};

void watch(QQuickWindow *window)
{
    // Checked on the GUI thread before each frame is synchronised: the frame
    // swapped after it is the one that draws what was found.
    QObject::connect(window, &QQuickWindow::afterAnimating, window, [window] {
        if (!g_cardInScene && showsCard(window->contentItem()))
            g_cardInScene = true;
    }, Qt::DirectConnection);
    // Emitted on the render thread under the threaded render loop.
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [] {
        const qint64 at = monotonicNs();
        if (!g_windowSeen.exchange(true))
            std::fprintf(stderr, "first-card-probe window %lld\n", static_cast<long long>(at));
        if (!g_cardSeen)
            ++g_framesBeforeCard;
        if (g_cardInScene && !g_cardSeen.exchange(true)) {
            std::fprintf(stderr, "first-card-probe card %lld\n", static_cast<long long>(at));
            std::fprintf(stderr, "first-card-probe frames %d\n", g_framesBeforeCard.load());
            QMetaObject::invokeMethod(qApp, [] { QTimer::singleShot(2000, qApp, &QCoreApplication::quit); },
                                      Qt::QueuedConnection);
        }
    }, Qt::DirectConnection);
}

// Each Qt Quick window is watched from the moment it is shown, before its
// first frame.
class ShowWatch : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *quick = qobject_cast<QQuickWindow *>(watched);
            if (quick && !m_seen.contains(quick)) {
                m_seen.insert(quick);
                watch(quick);
            }
        }
        return false;
    }

private:
    QSet<QQuickWindow *> m_seen;
};

void startProbe()
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    auto *showWatch = new ShowWatch;
    showWatch->setParent(qApp);
    qApp->installEventFilter(showWatch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(startProbe)

#include "tests/e2e/support/app_harness.h"

#include "app/app_localization/asset_bundle.h"
#include "app/core/coro.h"
#include "app/bloc/bloc_registry.h"
#include "app/main/main_common.h"

#include <QPointer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <stdexcept>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::e2e {

namespace {

bool shown(const QQuickItem *item)
{
    return item->isVisible() && item->opacity() > 0.0;
}

QQuickItem *findVisible(QQuickItem *item, const QString &name)
{
    if (!item || !shown(item))
        return nullptr;
    if (item->objectName() == name)
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

bool isTextInput(const QQuickItem *item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

QQuickItem *firstTextInput(QQuickItem *item)
{
    if (!item || !shown(item))
        return nullptr;
    if (isTextInput(item))
        return item;
    const auto children = item->childItems();
    for (QQuickItem *child : children) {
        if (QQuickItem *found = firstTextInput(child))
            return found;
    }
    return nullptr;
}

void spinFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QElapsedTimer &wheelClock()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock;
}

QString safeFileName(QString name)
{
    for (QChar &c : name) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.')
            c = u'_';
    }
    return name;
}

} // namespace

// --- driver ---

E2eDriver::E2eDriver(QQuickView *view, QString renderFolder) : m_view(view), m_renderFolder(std::move(renderFolder)) {}

QQuickItem *E2eDriver::find(const QString &objectName) const
{
    return m_view ? findVisible(m_view->contentItem(), objectName) : nullptr;
}

bool E2eDriver::waitUntil(const std::function<bool()> &condition, int ms) const
{
    QDeadlineTimer deadline(ms);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        spinFor(10);
    }
    return true;
}

QQuickItem *E2eDriver::waitFor(const QString &objectName, int ms) const
{
    QQuickItem *item = nullptr;
    if (!waitUntil([&] { return (item = find(objectName)) != nullptr; }, ms))
        throw std::runtime_error("no visible item \"" + objectName.toStdString() + "\" within " +
                                 std::to_string(ms) + " ms");
    return item;
}

bool E2eDriver::waitGone(const QString &objectName, int ms) const
{
    return waitUntil([&] { return find(objectName) == nullptr; }, ms);
}

QQuickItem *E2eDriver::require(const QString &objectName) const
{
    QQuickItem *item = find(objectName);
    if (!item)
        throw std::runtime_error("no visible item \"" + objectName.toStdString() + "\"");
    return item;
}

QQuickItem *E2eDriver::waitForScreen(const QString &objectName, int ms)
{
    QQuickItem *item = waitFor(objectName, ms);
    // Transitions end and pictures arrive before the PNG is taken.
    spinFor(400);
    saveScreenshot(QStringLiteral("%1_%2").arg(++m_screens, 2, 10, QLatin1Char('0')).arg(objectName));
    return find(objectName) ? find(objectName) : item;
}

QString E2eDriver::saveScreenshot(const QString &name)
{
    if (!m_view)
        throw std::runtime_error("the view is gone");
    QDir().mkpath(m_renderFolder);
    const QString path = m_renderFolder + u'/' + safeFileName(name) + u".png"_s;
    const QImage image = m_view->grabWindow();
    if (image.isNull() || !image.save(path))
        throw std::runtime_error("cannot save " + path.toStdString());
    return path;
}

void E2eDriver::typeText(const QString &objectName, const QString &text)
{
    QQuickItem *item = require(objectName);
    QQuickItem *input = firstTextInput(item);
    if (!input)
        throw std::runtime_error("\"" + objectName.toStdString() + "\" holds no text input");
    input->forceActiveFocus(Qt::MouseFocusReason);
    if (!waitUntil([&] { return input->hasActiveFocus(); }, 2000))
        throw std::runtime_error("\"" + objectName.toStdString() + "\" does not take the focus");
    const QString before = input->property("text").toString();
    // Typing goes after what the field holds, wherever its cursor was left.
    input->setProperty("cursorPosition", before.size());
    for (const QChar c : text) {
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            throw std::runtime_error("typeText sends printable ASCII only");
        QTest::keyClick(m_view.data(), char(c.unicode()));
    }
    if (!waitUntil([&] { return input->property("text").toString() == before + text; }, 2000))
        throw std::runtime_error("typing into \"" + objectName.toStdString() + "\" gave \"" +
                                 input->property("text").toString().toStdString() + "\"");
}

void E2eDriver::pressKey(Qt::Key key) { QTest::keyClick(m_view.data(), key); }

void E2eDriver::pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QTest::keyClick(m_view.data(), key, modifiers);
}

QQuickItem *E2eDriver::tabUntil(const QString &objectName, int maxPresses, bool backwards)
{
    const auto focusedOn = [&]() -> QQuickItem * {
        for (QQuickItem *item = m_view->activeFocusItem(); item; item = item->parentItem())
            if (item->objectName() == objectName && item->isVisible())
                return item;
        return nullptr;
    };
    for (int press = 0; press <= maxPresses; ++press) {
        if (QQuickItem *item = focusedOn())
            return item;
        QTest::keyClick(m_view.data(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                        backwards ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::processEvents();
    }
    if (QQuickItem *item = focusedOn())
        return item;
    const QQuickItem *focus = m_view->activeFocusItem();
    saveScreenshot(u"tab-until-"_s + objectName);
    const QString on = focus ? focus->objectName() + u" "_s + QString::fromLatin1(focus->metaObject()->className())
                             : u"nothing"_s;
    throw std::runtime_error(QString(u"Tab did not reach "_s + objectName + u" (focus on "_s + on + u")"_s).toStdString());
}

void E2eDriver::click(const QString &objectName)
{
    click(objectName, Qt::NoModifier);
}

void E2eDriver::doubleClick(const QString &objectName)
{
    const QPoint centre = settledCentre(objectName);
    QTest::mouseMove(m_view.data(), centre);
    QTest::mouseDClick(m_view.data(), Qt::LeftButton, {}, centre);
}

void E2eDriver::click(const QString &objectName, Qt::KeyboardModifiers modifiers)
{
    const QPoint centre = settledCentre(objectName);
    // The pointer goes there first, as a hand moves it: what it hovered before
    // (a rail entry's tip, say) is left, and its tip does not stay over the page
    // the click opens.
    QTest::mouseMove(m_view.data(), centre);
    QTest::mouseClick(m_view.data(), Qt::LeftButton, modifiers, centre);
}

QPoint E2eDriver::settledCentre(const QString &objectName)
{
    // A page or a form being laid out anew shows its items a moment later.
    QQuickItem *item = waitFor(objectName, 5000);
    // A sheet sliding in or a list settling moves the item (or makes it
    // anew): press it once it has kept its place for a few frames.
    QPointer<QQuickItem> current(item);
    QPointF last(-1e9, -1e9);
    int still = 0;
    waitUntil([&] {
        QQuickItem *now = find(objectName);
        if (!now) {
            still = 0;
            return false;
        }
        const QPointF at = now->mapToScene(QPointF(0, 0));
        still = (now == current && at == last) ? still + 1 : 0;
        current = now;
        last = at;
        return still >= 5;
    }, 3000);
    item = current ? current.data() : require(objectName);
    if (!item->isEnabled())
        throw std::runtime_error("\"" + objectName.toStdString() + "\" is disabled");
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

void E2eDriver::scrollIntoView(const QString &objectName)
{
    QQuickItem *item = waitFor(objectName, 5000);
    QQuickItem *list = item->parentItem();
    while (list && !list->inherits("QQuickFlickable"))
        list = list->parentItem();
    if (!list)
        throw std::runtime_error("\"" + objectName.toStdString() + "\" lies in no list that scrolls");
    const QPointer<QQuickItem> flickable(list);
    const auto sceneRect = [](QQuickItem *i) { return i->mapRectToScene(QRectF(0, 0, i->width(), i->height())); };
    const QRectF window(QPointF(0, 0), QSizeF(m_view->size()));
    // The item as it lies now, and whether the list shows all of it.
    const auto shown = [&](QRectF *at = nullptr, QRectF *seen = nullptr) {
        QQuickItem *now = find(objectName);
        if (!now || !flickable)
            throw std::runtime_error("\"" + objectName.toStdString() + "\" went while scrolling to it");
        const QRectF visible = sceneRect(flickable) & window;
        const QRectF place = sceneRect(now);
        if (at)
            *at = place;
        if (seen)
            *seen = visible;
        return visible.contains(place);
    };
    for (int turn = 0; turn < 60; ++turn) {
        QRectF at;
        QRectF seen;
        // In view only counts once the list has stopped and the page above has
        // settled: a section that fills in late pushes the item on again.
        if (shown(&at, &seen)) {
            if (flickable->property("moving").toBool()) {
                spinFor(50);
                continue;
            }
            spinFor(150);
            if (shown())
                return;
            continue;
        }
        // A notch down moves the content up, bringing what lies below into view.
        const int notch = at.center().y() > seen.center().y() ? -120 : 120;
        const QPointF over = seen.center();
        QWheelEvent wheel(over, m_view->mapToGlobal(over), QPoint(), QPoint(0, notch), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Lists judge a wheel's speed by the time between its notches: events
        // that all carry time 0 stop moving the list after the first few.
        wheel.setTimestamp(quint64(wheelClock().elapsed()) + 1000);
        QCoreApplication::sendEvent(m_view.data(), &wheel);
        spinFor(150);
    }
    throw std::runtime_error("scrolling did not bring \"" + objectName.toStdString() + "\" into view");
}

QString E2eDriver::text(const QString &objectName) const { return require(objectName)->property("text").toString(); }

QVariant E2eDriver::property(const QString &objectName, const char *name) const
{
    return require(objectName)->property(name);
}

// --- harness ---

AppHarness::AppHarness() : m_view(std::make_unique<QQuickView>())
{
    m_view->setResizeMode(QQuickView::SizeRootObjectToView);
    // The design size the layout scaler works from.
    m_view->resize(375, 815);
    m_driver = std::make_unique<E2eDriver>(m_view.get(), renderFolderForCurrentTest());
}

AppHarness::~AppHarness()
{
    m_driver.reset();
    m_view.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void AppHarness::start(int ms)
{
    setApplicationIdentity(QStringLiteral(ORVANE_PROJECT_VERSION));
    // The assets the build copies beside the application, fonts included.
    AssetBundle::setRoot(orvane::test::dataAssetsDir());
    m_view->show();
    runDetached(mainCommon(FlavorConfig{m_flavor}, defaultStartupSteps(m_view.get())),
                u"starting the application"_s);
    if (!m_driver->waitUntil([&] { return m_view->rootObject() != nullptr || m_view->status() == QQuickView::Error; },
                             ms) ||
        m_view->status() == QQuickView::Error) {
        QString errors;
        for (const auto &e : m_view->errors())
            errors += e.toString() + u'\n';
        throw std::runtime_error("the root view did not load: " + errors.toStdString());
    }
    m_view->requestActivate();
    // Told, not fatal: on a platform that never activates a window the
    // journeys still run, and a key that then goes astray fails its own check.
    if (!QTest::qWaitForWindowActive(m_view.get(), 2000))
        qWarning("the root window did not become active");
}

QString AppHarness::appStateKind() const
{
    return m_view->rootObject() ? m_view->rootObject()->property("appStateKind").toString() : QString();
}

QVariantMap AppHarness::blocState(const char *blocProperty) const
{
    QObject *bloc = BlocRegistry::instance()->property(blocProperty).value<QObject *>();
    if (!bloc)
        throw std::runtime_error(std::string("the bloc registry has no ") + blocProperty);
    return bloc->property("state").toMap();
}

void AppHarness::invokeBloc(const char *blocProperty, const char *method, const QVariantList &arguments) const
{
    QObject *bloc = BlocRegistry::instance()->property(blocProperty).value<QObject *>();
    if (!bloc)
        throw std::runtime_error(std::string("the bloc registry has no ") + blocProperty);
    QGenericArgument args[3];
    QVariantList copies = arguments;
    for (int i = 0; i < copies.size() && i < 3; ++i)
        args[i] = QGenericArgument(copies[i].typeName(), copies[i].constData());
    if (!QMetaObject::invokeMethod(bloc, method, Qt::DirectConnection, args[0], args[1], args[2]))
        throw std::runtime_error(std::string("cannot call ") + blocProperty + "." + method);
}

QString AppHarness::renderFolderForCurrentTest()
{
    QString base = qEnvironmentVariable("ORVANE_RENDER_DIR");
    if (base.isEmpty())
        base = orvane::test::renderDir();
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString name = info ? QString::fromUtf8(info->test_suite_name()) + u'.' + QString::fromUtf8(info->name())
                              : u"run"_s;
    return base + u'/' + safeFileName(name);
}

} // namespace orvane::e2e

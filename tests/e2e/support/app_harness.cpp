#include "tests/e2e/support/app_harness.h"

#include "app/app_localization/asset_bundle.h"
#include "app/core/coro.h"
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

#include <algorithm>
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

// The time of the next wheel notch: the clock's, and at least a hand's
// interval after the last notch, so a list reads a steady speed from turns
// sent one after the other.
quint64 nextWheelTime()
{
    static quint64 last = 0;
    last = std::max<quint64>(last + 50, quint64(wheelClock().elapsed()) + 1000);
    return last;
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

bool E2eDriver::waitUntilStill(int ms)
{
    if (!m_view)
        return false;
    // Pictures 50 ms apart: a slow fade changes little from one frame to
    // the next, but it does over that time.
    QImage last;
    int same = 0;
    QElapsedTimer sampled;
    return waitUntil([&] {
        if (sampled.isValid() && sampled.elapsed() < 50)
            return false;
        sampled.start();
        const QImage now = m_view->grabWindow();
        same = (!last.isNull() && now == last) ? same + 1 : 0;
        last = now;
        return same >= 3;
    }, ms);
}

QString E2eDriver::saveScreenshot(const QString &name)
{
    if (!m_view)
        throw std::runtime_error("the view is gone");
    QDir().mkpath(m_renderFolder);
    const QString path = m_renderFolder + u'/' + safeFileName(name) + u".png"_s;
    const QImage image = m_view->grabWindow();
    // Quality 80 is zlib's fastest level: the same pixels, written in about
    // three quarters of the default level's time, at a sixth more bytes.
    if (image.isNull() || !image.save(path, "PNG", 80))
        throw std::runtime_error("cannot save " + path.toStdString());
    return path;
}

void E2eDriver::typeText(const QString &objectName, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            throw std::runtime_error("typeText sends printable ASCII only");
    }
    QQuickItem *item = require(objectName);
    QPointer<QQuickItem> input(firstTextInput(item));
    if (!input)
        throw std::runtime_error("\"" + objectName.toStdString() + "\" holds no text input");
    if (!input->hasActiveFocus()) {
        // The click lands on the part of the input the window shows (a field
        // half under the keyboard's edge, an empty input narrower than its
        // field): the input's own centre when it has a size, else the field's.
        const QPoint at = settledCentre([&]() -> QQuickItem * {
            QQuickItem *field = find(objectName);
            QQuickItem *now = field ? firstTextInput(field) : nullptr;
            if (now && now->width() >= 1 && now->height() >= 1)
                return now;
            return field;
        }, objectName);
        QTest::mouseMove(m_view.data(), at);
        QTest::mouseClick(m_view.data(), Qt::LeftButton, Qt::NoModifier, at);
        if (!waitUntil([&] { return input && input->hasActiveFocus(); }, 2000)) {
            saveScreenshot(u"no-focus-"_s + objectName);
            const QQuickItem *focus = m_view->activeFocusItem();
            throw std::runtime_error("a click on \"" + objectName.toStdString() + "\" does not give its input the focus (focus on " +
                                     (focus ? focus->objectName().toStdString() + " " + focus->metaObject()->className()
                                            : std::string("nothing")) + ")");
        }
    }
    const QString before = input->property("text").toString();
    // Typing goes after what the field holds, wherever the click left the cursor.
    const bool area = input->inherits("QQuickTextEdit");
    QTest::keyClick(m_view.data(), Qt::Key_End, area ? Qt::ControlModifier : Qt::NoModifier);
    if (!waitUntil([&] { return input && input->property("cursorPosition").toInt() == input->property("length").toInt(); }, 2000))
        throw std::runtime_error("End does not put the cursor of \"" + objectName.toStdString() + "\" after its text");
    for (const QChar c : text)
        QTest::keyClick(m_view.data(), char(c.unicode()));
    if (!waitUntil([&] { return input && input->property("text").toString() == before + text; }, 2000))
        throw std::runtime_error("typing into \"" + objectName.toStdString() + "\" gave \"" +
                                 (input ? input->property("text").toString().toStdString() : std::string("(gone)")) + "\"");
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

void E2eDriver::click(QQuickItem *item)
{
    const QPointer<QQuickItem> target(item);
    const auto present = [&]() -> QQuickItem * {
        for (QQuickItem *up = target; up; up = up->parentItem()) {
            if (!shown(up))
                return nullptr;
        }
        return target;
    };
    const QString what = item ? (item->objectName().isEmpty() ? QString::fromLatin1(item->metaObject()->className())
                                                              : item->objectName())
                              : u"(none)"_s;
    if (!waitUntil([&] { return present() != nullptr; }, 5000))
        throw std::runtime_error("\"" + what.toStdString() + "\" is not shown");
    const QPoint centre = settledCentre(present, what);
    QTest::mouseMove(m_view.data(), centre);
    QTest::mouseClick(m_view.data(), Qt::LeftButton, Qt::NoModifier, centre);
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
    waitFor(objectName, 5000);
    return settledCentre([&] { return find(objectName); }, objectName);
}

namespace {

// Whether a popup (a menu, a sheet) is opening or closing: it shows but has
// not finished its transition. It takes the pointer meanwhile, so a press
// then lands on it rather than where a person would press once it is done.
bool popupInTransition(QQuickWindow *window)
{
    if (!window)
        return false;
    bool shownPopup = false;
    for (QQuickItem *top : window->contentItem()->childItems()) {
        if (!top->inherits("QQuickOverlay"))
            continue;
        for (QQuickItem *child : top->childItems())
            shownPopup = shownPopup || (child->isVisible() && child->inherits("QQuickPopupItem"));
    }
    if (!shownPopup)
        return false;
    const auto objects = window->contentItem()->findChildren<QObject *>();
    for (QObject *object : objects) {
        if (object->inherits("QQuickPopup") && object->property("visible").toBool() && !object->property("opened").toBool())
            return true;
    }
    return false;
}

} // namespace

QPoint E2eDriver::settledCentre(const std::function<QQuickItem *()> &finder, const QString &what)
{
    // A sheet sliding in or a list settling moves the item (or makes it
    // anew): press it once it has kept its place for a few frames.
    // An item sliding in from outside the window (a tab, a pushed page) only
    // counts once it is in: on a loaded machine a slide may stall for longer
    // than the frames of stillness.
    const QRectF inWindow(QPointF(0, 0), QSizeF(m_view->size()));
    QPointer<QQuickItem> current;
    QPointF last(-1e9, -1e9);
    QSizeF lastSize;
    int still = 0;
    waitUntil([&] {
        QQuickItem *now = finder();
        if (!now) {
            still = 0;
            return false;
        }
        const QPointF at = now->mapToScene(QPointF(0, 0));
        const QSizeF size(now->width(), now->height());
        const bool inside = !(now->mapRectToScene(QRectF(0, 0, now->width(), now->height())) & inWindow).isEmpty();
        still = (now == current && at == last && size == lastSize && inside && !popupInTransition(m_view)) ? still + 1 : 0;
        current = now;
        last = at;
        lastSize = size;
        return still >= 5;
    }, 5000);
    QQuickItem *item = current ? current.data() : finder();
    if (!item)
        throw std::runtime_error("no visible item \"" + what.toStdString() + "\"");
    if (!item->isEnabled())
        throw std::runtime_error("\"" + what.toStdString() + "\" is disabled");
    // The part of the item the window shows: a click outside the window lands nowhere.
    const QRectF window(QPointF(0, 0), QSizeF(m_view->size()));
    const QRectF place = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    const QRectF seen = place & window;
    if (seen.isEmpty())
        throw std::runtime_error("\"" + what.toStdString() + "\" lies outside the window");
    return seen.center().toPoint();
}

QPointF E2eDriver::centreOf(const QString &objectName) { return settledCentre(objectName); }

void E2eDriver::wheel(const QString &objectName, int down, int right) { wheelAt(settledCentre(objectName), down, right); }

void E2eDriver::wheelAt(QPointF over, int down, int right)
{
    const auto turn = [&](QPoint delta) {
        QWheelEvent event(over, m_view->mapToGlobal(over), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        // Lists judge a wheel's speed by the time between its notches.
        event.setTimestamp(nextWheelTime());
        QCoreApplication::sendEvent(m_view.data(), &event);
        QCoreApplication::processEvents();
    };
    QTest::mouseMove(m_view.data(), over.toPoint());
    for (int i = 0; i < std::abs(down); ++i)
        turn(QPoint(0, down > 0 ? -120 : 120));
    for (int i = 0; i < std::abs(right); ++i)
        turn(QPoint(right > 0 ? -120 : 120, 0));
}

void E2eDriver::pressAt(QPointF at)
{
    QTest::mouseMove(m_view.data(), at.toPoint());
    QTest::mousePress(m_view.data(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
    m_pointer = at;
    QCoreApplication::processEvents();
}

void E2eDriver::moveTo(QPointF to, int steps)
{
    steps = std::max(steps, 1);
    const QPointF from = m_pointer;
    for (int i = 1; i <= steps; ++i) {
        const QPointF at = from + (to - from) * (qreal(i) / steps);
        // Each move carries a later time, as a hand's do; items that track the
        // pointer's speed (a flick, a drop) read it from there.
        QTest::mouseMove(m_view.data(), at.toPoint(), 16);
        QCoreApplication::processEvents();
    }
    m_pointer = to;
}

void E2eDriver::releaseAt(QPointF at)
{
    if (at != m_pointer)
        moveTo(at, 1);
    QTest::mouseRelease(m_view.data(), Qt::LeftButton, Qt::NoModifier, at.toPoint(), 16);
    m_pointer = at;
    QCoreApplication::processEvents();
}

void E2eDriver::drag(QPointF from, QPointF to, int steps)
{
    pressAt(from);
    moveTo(to, std::max(steps, 2));
    releaseAt(to);
}

void E2eDriver::dragBy(const QString &objectName, QPointF offset, int steps)
{
    const QPointF from = settledCentre(objectName);
    drag(from, from + offset, steps);
}

namespace {

bool insideOpenPopup(const QQuickItem *item)
{
    for (const QQuickItem *up = item; up; up = up->parentItem()) {
        if (up->inherits("QQuickPopupItem"))
            return true;
    }
    return false;
}

QString plain(QString text)
{
    // A menu's text may mark its shortcut letter ("&Edit").
    text.remove(u'&');
    return text.trimmed();
}

bool showsText(QQuickItem *item, const QString &text)
{
    if (!shown(item))
        return false;
    const QVariant own = item->property("text");
    if (own.isValid() && plain(own.toString()) == text)
        return true;
    for (QQuickItem *child : item->childItems()) {
        if (showsText(child, text))
            return true;
    }
    return false;
}

// The entries of the open popups: their buttons (a Menu's MenuItems, a
// popup's rows), depth first.
void popupEntries(QQuickItem *item, QList<QQuickItem *> *out)
{
    if (!item || !shown(item))
        return;
    if (item->inherits("QQuickAbstractButton") && insideOpenPopup(item))
        out->append(item);
    for (QQuickItem *child : item->childItems())
        popupEntries(child, out);
}

void labelsOf(QQuickItem *item, QStringList *out)
{
    if (!shown(item))
        return;
    const QVariant own = item->property("text");
    if (own.isValid() && !plain(own.toString()).isEmpty()) {
        out->append(plain(own.toString()));
        return;
    }
    for (QQuickItem *child : item->childItems())
        labelsOf(child, out);
}

} // namespace

QQuickItem *E2eDriver::menuEntry(const QString &text) const
{
    if (!m_view)
        return nullptr;
    QList<QQuickItem *> entries;
    popupEntries(m_view->contentItem(), &entries);
    for (QQuickItem *entry : entries) {
        if (showsText(entry, plain(text)))
            return entry;
    }
    return nullptr;
}

QStringList E2eDriver::menuEntryTexts() const
{
    QStringList texts;
    if (!m_view)
        return texts;
    QList<QQuickItem *> entries;
    popupEntries(m_view->contentItem(), &entries);
    for (QQuickItem *entry : entries)
        labelsOf(entry, &texts);
    return texts;
}

void E2eDriver::chooseMenuEntry(const QString &text, int ms)
{
    if (!waitUntil([&] { return menuEntry(text) != nullptr; }, ms)) {
        saveScreenshot(u"no-menu-entry-"_s + text);
        throw std::runtime_error("no open menu offers \"" + text.toStdString() + "\" (offered: " +
                                 menuEntryTexts().join(u" | "_s).toStdString() + ")");
    }
    const QPoint at = settledCentre([&] { return menuEntry(text); }, text);
    QTest::mouseMove(m_view.data(), at);
    QTest::mouseClick(m_view.data(), Qt::LeftButton, Qt::NoModifier, at);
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
        // An item taller than the list's visible part is in view once its top is.
        if (place.height() > visible.height())
            return visible.contains(QRectF(place.topLeft(), QSizeF(place.width(), visible.height() / 2)));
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
        wheel.setTimestamp(nextWheelTime());
        QCoreApplication::sendEvent(m_view.data(), &wheel);
        spinFor(150);
    }
    QRectF at;
    QRectF seen;
    shown(&at, &seen);
    const auto rect = [](const QRectF &r) {
        return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    saveScreenshot(u"not-scrolled-into-view-"_s + objectName);
    throw std::runtime_error("scrolling did not bring \"" + objectName.toStdString() + "\" into view: it lies at " +
                             rect(at) + ", the list (" + flickable->metaObject()->className() + " \"" +
                             flickable->objectName().toStdString() + "\", content at " +
                             std::to_string(flickable->property("contentY").toDouble()) + " of " +
                             std::to_string(flickable->property("contentHeight").toDouble()) + ") shows " + rect(seen));
}

namespace {

bool showsExactly(QQuickItem *item, const QString &text)
{
    if (!item || !shown(item))
        return false;
    const QVariant own = item->property("text");
    if (own.isValid() && own.toString().trimmed() == text)
        return true;
    for (QQuickItem *child : item->childItems()) {
        if (showsExactly(child, text))
            return true;
    }
    return false;
}

} // namespace

bool E2eDriver::shows(const QString &text, const QString &within) const
{
    QQuickItem *root = within.isEmpty() ? (m_view ? m_view->contentItem() : nullptr) : find(within);
    return showsExactly(root, text.trimmed());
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

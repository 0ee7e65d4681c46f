#pragma once

// Runs the application's real start-up (mainCommon with its default steps) in
// this process, with the root view tree in an offscreen QQuickView of its own,
// and drives it: E2eDriver finds items by objectName, types, clicks, reads
// texts, waits for screens, and saves a PNG of each screen it waits for.

#include "tests/e2e/support/printers.h"

#include <QImage>
#include <QPointer>
#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>

namespace orvane::e2e {

class E2eDriver
{
public:
    // PNGs go to `renderFolder` (created when needed).
    E2eDriver(QQuickView *view, QString renderFolder);

    // The visible item with this objectName (the first found, depth first),
    // or null.
    QQuickItem *find(const QString &objectName) const;
    // Waits until such an item is visible; throws when none is after `ms`.
    QQuickItem *waitFor(const QString &objectName, int ms = 15000) const;
    // Waits until no such item is visible; false when one still is after `ms`.
    bool waitGone(const QString &objectName, int ms = 15000) const;
    // Waits until `condition` holds, the event loop running; false on time-out.
    bool waitUntil(const std::function<bool()> &condition, int ms = 15000) const;

    // Waits for the screen's root item, lets it settle, and saves a PNG named
    // after the screen (numbered in the order they were passed).
    QQuickItem *waitForScreen(const QString &objectName, int ms = 15000);
    // Waits until the window shows the same picture for a few frames in a
    // row (a sheet has slid in, a list has stopped, a picture has arrived);
    // false when it still changes after `ms`.
    bool waitUntilStill(int ms = 5000);
    // Saves a PNG of the window now; returns its path.
    QString saveScreenshot(const QString &name);

    // Clicks the text input of the item (the item itself or its first text
    // input descendant), puts the cursor after what it holds with End (Ctrl+End
    // in a text area) and types `text` with key events, as a person does.
    // Throws when there is no input, the click does not give it the focus, or
    // the text did not arrive.
    void typeText(const QString &objectName, const QString &text);
    // A key press and release sent to the focused item.
    void pressKey(Qt::Key key);
    // The same with modifiers held (Control+Enter, Shift+Tab).
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers);
    // Presses Tab (Shift+Tab when `backwards`) until the focus is on the item
    // or inside it; returns the item. Throws (with a PNG of the window) when
    // `maxPresses` did not get there.
    QQuickItem *tabUntil(const QString &objectName, int maxPresses = 60, bool backwards = false);
    // A left-button click at the item's centre; throws when it is not visible
    // and enabled.
    void click(const QString &objectName);
    // A click at the centre of an item found otherwise than by a name of its
    // own (a row's menu button among many of that name), once it has stopped
    // moving; throws when it is gone, hidden or disabled.
    void click(QQuickItem *item);
    // The same click with keys held (Ctrl, Shift), as a person picks several
    // rows of a list.
    void click(const QString &objectName, Qt::KeyboardModifiers modifiers);
    // Two left-button clicks at the item's centre, as a person opens a row.
    void doubleClick(const QString &objectName);
    // Turns the mouse wheel over the list (flickable) the item lies in, as a
    // person does, until the whole item is inside the list's visible part and
    // the window; throws when it does not get there.
    void scrollIntoView(const QString &objectName);
    // The same wheel as a person turns it over the item's centre: `down`
    // notches scroll towards the end (negative: back), `right` notches scroll
    // sideways. The events carry growing times, so a list takes each notch.
    void wheel(const QString &objectName, int down, int right = 0);
    // The same notches at a point of the window (over a barrier, an edge).
    void wheelAt(QPointF at, int down, int right = 0);
    // A press of the left button at `from`, the pointer moved to `to` in
    // `steps` moves (past the drag threshold from the first), and the release
    // there: a drag of a divider, a card or a slider as a hand makes it.
    void drag(QPointF from, QPointF to, int steps = 16);
    // The same drag in its three parts, for a journey that acts while the
    // button is held (waits for a card to lift, for a column to light up):
    // the press, moves to a point in `steps` moves, and the release.
    void pressAt(QPointF at);
    void moveTo(QPointF to, int steps = 16);
    void releaseAt(QPointF at);
    // The drag from the centre of the item by `offset` (window pixels).
    void dragBy(const QString &objectName, QPointF offset, int steps = 16);
    // The item's centre in the window, once it has stopped moving.
    QPointF centreOf(const QString &objectName);
    // Clicks, at its centre, the entry of the open menu or popup whose text
    // (its own "text", or the text of a label inside it) is `text`, once the
    // popup has stopped moving. Throws (with a PNG) when no open popup offers
    // such an enabled entry within `ms`; the texts offered are named.
    void chooseMenuEntry(const QString &text, int ms = 5000);
    // The texts of the entries the open menus and popups offer now.
    QStringList menuEntryTexts() const;
    // Whether a visible item (below the visible item `within`, when named)
    // shows exactly `text` (its "text" property), as a person reads it.
    bool shows(const QString &text, const QString &within = QString()) const;
    // The item's "text" property.
    QString text(const QString &objectName) const;
    QVariant property(const QString &objectName, const char *name) const;

    QString renderFolder() const { return m_renderFolder; }

private:
    QQuickItem *require(const QString &objectName) const;
    // The centre of the item, in the window, once it has stopped moving.
    QPoint settledCentre(const QString &objectName);
    // The same for an item that `finder` finds anew each frame (null: gone).
    QPoint settledCentre(const std::function<QQuickItem *()> &finder, const QString &what);
    // The popup entry showing `text`, or null.
    QQuickItem *menuEntry(const QString &text) const;

    QPointer<QQuickView> m_view;
    QString m_renderFolder;
    int m_screens = 0;
    QPointF m_pointer;
};

class AppHarness
{
public:
    AppHarness();
    ~AppHarness();

    // Starts the application as its entry point does, with the root view tree
    // in this harness's view; returns once Main.qml is loaded (throws when it
    // is not within `ms`).
    void start(int ms = 20000);
    // The flavour the application starts as ("desktop" unless set before
    // start): the branded flavours offer Assets and Tempo, the desktop one not.
    void setFlavor(const QString &flavor) { m_flavor = flavor; }

    QQuickView *view() const { return m_view.get(); }
    E2eDriver &driver() { return *m_driver; }

    // The root item's "appStateKind" ("AppStateInitial", "FirstTime",
    // "LoggedIn", ...).
    QString appStateKind() const;

    // Where the PNGs of the running test go: $ORVANE_RENDER_DIR, else the
    // test's build folder, then the test's name.
    static QString renderFolderForCurrentTest();

private:
    std::unique_ptr<QQuickView> m_view;
    std::unique_ptr<E2eDriver> m_driver;
    QString m_flavor = QStringLiteral("desktop");
};

} // namespace orvane::e2e

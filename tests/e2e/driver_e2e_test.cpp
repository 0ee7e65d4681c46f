// The driver the end-to-end tests stand on, over a small form: it finds only
// visible items, types into the text input inside a named item, presses keys
// and clicks, reads texts, waits for items to come and go, and saves PNGs.

#include "tests/e2e/support/app_harness.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {

constexpr const char *kForm = R"(
import QtQuick
import QtQuick.Controls
Rectangle {
    width: 300; height: 300; color: "white"
    property int clicks: 0
    Column {
        Item {
            objectName: "form.field"
            width: 200; height: 40
            TextField {
                id: field
                anchors.fill: parent
                Keys.onReturnPressed: result.text = "submitted " + text
            }
        }
        Button {
            objectName: "form.submit"
            text: "Submit"
            onClicked: { parent.parent.clicks += 1; result.text = "clicked " + field.text; later.start() }
        }
        Button { objectName: "form.disabled"; text: "Off"; enabled: false }
        Text { id: result; objectName: "form.result" }
        Item { objectName: "form.hidden"; visible: false; Text { objectName: "form.insideHidden"; text: "x" } }
    }
    Rectangle { id: toast; objectName: "form.later"; visible: false; width: 10; height: 10 }
    Timer { id: later; interval: 100; onTriggered: { toast.visible = true; hide.start() } }
    Timer { id: hide; interval: 300; onTriggered: toast.visible = false }
}
)";

} // namespace

TEST(E2eDriverTest, typesClicksReadsAndWaitsOnVisibleItemsOnly)
{
    QTemporaryDir dir;
    QFile qml(dir.filePath(u"Form.qml"_s));
    ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
    qml.write(kForm);
    qml.close();

    QQuickView view;
    view.setSource(QUrl::fromLocalFile(qml.fileName()));
    ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
    view.show();
    view.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view, 2000));
    E2eDriver d(&view, dir.filePath(u"renders"_s));

    EXPECT_NE(d.find(u"form.field"_s), nullptr);
    EXPECT_EQ(d.find(u"form.hidden"_s), nullptr);
    EXPECT_EQ(d.find(u"form.insideHidden"_s), nullptr) << "an item under a hidden one is hidden too";
    EXPECT_EQ(d.find(u"form.none"_s), nullptr);
    EXPECT_THROW(d.waitFor(u"form.hidden"_s, 100), std::runtime_error);

    d.typeText(u"form.field"_s, u"http://127.0.0.1:8080"_s);
    d.typeText(u"form.field"_s, u"/jira"_s);
    d.pressKey(Qt::Key_Return);
    EXPECT_EQ(d.text(u"form.result"_s), u"submitted http://127.0.0.1:8080/jira"_s);
    EXPECT_THROW(d.typeText(u"form.result"_s, u"x"_s), std::runtime_error) << "no text input there";

    d.click(u"form.submit"_s);
    EXPECT_EQ(d.text(u"form.result"_s), u"clicked http://127.0.0.1:8080/jira"_s);
    EXPECT_EQ(view.rootObject()->property("clicks").toInt(), 1);
    EXPECT_THROW(d.click(u"form.disabled"_s), std::runtime_error);

    // The item shows for a moment after the click, then goes.
    EXPECT_NE(d.waitFor(u"form.later"_s, 2000), nullptr);
    EXPECT_TRUE(d.waitGone(u"form.later"_s, 2000));
    // A click waits a while for its item to show, then gives up.
    EXPECT_THROW(d.click(u"form.hidden"_s), std::runtime_error);

    const QString png = d.saveScreenshot(u"form"_s);
    EXPECT_EQ(png, dir.filePath(u"renders/form.png"_s));
    const QImage image(png);
    EXPECT_EQ(image.size(), view.size() * view.devicePixelRatio());
    d.waitForScreen(u"form.field"_s);
    EXPECT_TRUE(QFile::exists(dir.filePath(u"renders/01_form.field.png"_s)));
}

namespace {

constexpr const char *kGestures = R"(
import QtQuick
import QtQuick.Controls
Rectangle {
    width: 400; height: 400; color: "white"
    Text { id: result; objectName: "g.result"; y: 380 }
    // A divider a hand drags sideways.
    Rectangle {
        id: divider
        objectName: "g.divider"
        x: 100; y: 0; width: 12; height: 100; color: "grey"
        MouseArea {
            anchors.fill: parent
            drag.target: divider
            drag.axis: Drag.XAxis
            drag.smoothed: false
            drag.minimumX: 20
            drag.maximumX: 360
        }
    }
    ListView {
        objectName: "g.list"
        x: 150; y: 110; width: 200; height: 120; clip: true
        model: 60
        delegate: Text { objectName: "g.row" + index; height: 30; text: "row " + index }
    }
    Button {
        objectName: "g.menuButton"
        y: 240; text: "More"
        onClicked: menu.open()
        Menu {
            id: menu
            MenuItem { text: "&Edit"; onTriggered: result.text = "edit" }
            MenuItem { text: "Delete"; onTriggered: result.text = "delete" }
            MenuItem { text: "Off"; enabled: false }
            // An entry whose words are a label of its own.
            MenuItem {
                contentItem: Text { text: "Move to top" }
                onTriggered: result.text = "moved"
            }
        }
    }
    ScrollView {
        objectName: "g.area"
        y: 290; width: 200; height: 60
        TextArea { text: "first\nsecond" }
    }
}
)";

} // namespace

TEST(E2eDriverTest, dragsWheelsChoosesMenuEntriesByTextAndTypesAfterWhatAFieldHolds)
{
    QTemporaryDir dir;
    QFile qml(dir.filePath(u"Gestures.qml"_s));
    ASSERT_TRUE(qml.open(QIODevice::WriteOnly));
    qml.write(kGestures);
    qml.close();
    QQuickView view;
    view.setSource(QUrl::fromLocalFile(qml.fileName()));
    ASSERT_EQ(view.status(), QQuickView::Ready) << view.errors().value(0).toString().toStdString();
    view.show();
    view.requestActivate();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view, 2000));
    E2eDriver d(&view, dir.filePath(u"renders"_s));

    // The divider follows the drag, both ways, and stops where it must.
    d.dragBy(u"g.divider"_s, QPointF(60, 0));
    EXPECT_NEAR(d.find(u"g.divider"_s)->x(), 160, 1);
    d.drag(d.centreOf(u"g.divider"_s), d.centreOf(u"g.divider"_s) - QPointF(500, 0));
    EXPECT_NEAR(d.find(u"g.divider"_s)->x(), 20, 1);

    // Three notches down move the list on, three up bring it back.
    QQuickItem *list = d.find(u"g.list"_s);
    d.wheel(u"g.list"_s, 3);
    EXPECT_TRUE(d.waitUntil([&] { return list->property("contentY").toReal() > 60 && !list->property("moving").toBool(); }, 3000))
        << list->property("contentY").toReal();
    d.wheel(u"g.list"_s, -3);
    EXPECT_TRUE(d.waitUntil([&] { return list->property("contentY").toReal() == 0 && !list->property("moving").toBool(); }, 3000));

    // Menu entries by their words: the shortcut mark does not count, a label
    // inside the entry does, a disabled or missing one is refused by name.
    for (const auto &row : {std::pair{u"Edit"_s, u"edit"_s}, std::pair{u"Delete"_s, u"delete"_s},
                            std::pair{u"Move to top"_s, u"moved"_s}}) {
        const QString entry = row.first;
        const QString outcome = row.second;
        d.click(u"g.menuButton"_s);
        d.chooseMenuEntry(entry);
        EXPECT_TRUE(d.waitUntil([&] { return d.text(u"g.result"_s) == outcome; }, 2000)) << entry.toStdString();
        EXPECT_TRUE(d.waitUntil([&] { return d.menuEntryTexts().isEmpty(); }, 2000)) << "the menu closes";
    }
    d.click(u"g.menuButton"_s);
    ASSERT_TRUE(d.waitUntil([&] { return d.menuEntryTexts().contains(u"Delete"_s); }, 2000));
    EXPECT_EQ(d.menuEntryTexts(), (QStringList{u"Edit"_s, u"Delete"_s, u"Off"_s, u"Move to top"_s}));
    EXPECT_THROW(d.chooseMenuEntry(u"Off"_s, 200), std::runtime_error);
    EXPECT_THROW(d.chooseMenuEntry(u"Rename"_s, 200), std::runtime_error);
    d.pressKey(Qt::Key_Escape);
    EXPECT_TRUE(d.waitUntil([&] { return d.menuEntryTexts().isEmpty(); }, 2000));

    // A click in the middle of a text area, then the typing goes at its end.
    d.typeText(u"g.area"_s, u" line"_s);
    QString typed;
    for (QQuickItem *child : d.find(u"g.area"_s)->findChildren<QQuickItem *>())
        if (child->inherits("QQuickTextEdit"))
            typed = child->property("text").toString();
    EXPECT_EQ(typed, u"first\nsecond line"_s);
}

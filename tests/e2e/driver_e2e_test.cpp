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

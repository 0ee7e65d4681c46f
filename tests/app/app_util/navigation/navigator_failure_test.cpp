// A page, an overlay or a dialog's content whose component cannot be built or
// created is not shown: the navigator's routes stay as they were, a toast
// names the file and what failed, and the next page opens as usual.

#include "app/app_util/common_functions.h"
#include "app/app_util/delight_toast/delight_toast_bar.h"
#include "tests/app/app_util/navigation/navigator_harness.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

QString shownToast(const NavigatorHarness &h)
{
    QQuickItem *message = h.item(u"toastMessage"_s);
    return message ? message->property("text").toString() : QString();
}

QQuickItem *shownPage(const NavigatorHarness &h)
{
    return h.root()->property("stack").value<QQuickItem *>()->property("currentItem").value<QQuickItem *>();
}

} // namespace

TEST(NavigatorFailure, aComponentThatFailsIsToldAndLeavesTheRoutesAsTheyWere)
{
    NavigatorHarness h;
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    QTemporaryDir dir;
    struct Case {
        const char *file;
        QByteArray text;
        bool overlay;
        const char *reason; // in the toast
    };
    const Case cases[] = {
        {"AbsentModulePage.qml", "import QtQuick\nimport Qt.labs.absentmodule\nItem {}\n", false,
         "module \"Qt.labs.absentmodule\" is not installed"},
        {"AbsentModuleSheet.qml", "import QtQuick\nimport Qt.labs.absentmodule\nItem {}\n", true,
         "module \"Qt.labs.absentmodule\" is not installed"},
        {"UnknownTypePage.qml", "import QtQuick\nItem { NoSuchType {} }\n", false, "NoSuchType is not a type"},
        {"RequiredSheet.qml", "import QtQuick\nItem { required property string issueKey }\n", true,
         "Required property issueKey was not initialized"},
        {"NotAnItemSheet.qml", "import QtQml\nQtObject {}\n", true, "could not be created"},
    };
    QSignalSpy failed(h.navigator(), &AppNavigator::routeFailed);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = dir.path() + u'/' + QString::fromLatin1(c.file);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        DelightToastBar::removeAll();
        ASSERT_TRUE(h.waitForNoItem(u"toastMessage"_s));
        const int depth = h.navigator()->depth();
        const int signals_ = int(failed.size());

        const QUrl url = QUrl::fromLocalFile(path);
        NavigatorRoute *route = c.overlay ? h.navigator()->showOverlayRoute(url) : h.navigator()->pushRoute(url);
        EXPECT_EQ(route, nullptr);
        EXPECT_EQ(h.navigator()->depth(), depth);
        EXPECT_EQ(shownPage(h)->property("label").toString(), u"first"_s);
        ASSERT_EQ(int(failed.size()), signals_ + 1);
        EXPECT_EQ(failed.last().at(0).toUrl(), url);
        ASSERT_TRUE(waitUntil([&] { return !shownToast(h).isEmpty(); }));
        const QString told = shownToast(h);
        EXPECT_TRUE(told.startsWith(u"This view cannot be opened ("_s + QString::fromLatin1(c.file) + u"): "_s))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.reason))) << told.toStdString();
    }

    // A dialog's content that does not build opens no frame, and is told.
    struct DialogCase {
        const char *file;
        QByteArray text;
        const char *reason;
    };
    const DialogCase dialogs[] = {
        {"AbsentModuleDialog.qml", "import QtQuick\nimport Qt.labs.absentmodule\nItem {}\n",
         "module \"Qt.labs.absentmodule\" is not installed"},
    };
    for (const DialogCase &c : dialogs) {
        SCOPED_TRACE(c.file);
        const QString path = dir.path() + u'/' + QString::fromLatin1(c.file);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.text);
        file.close();
        DelightToastBar::removeAll();
        ASSERT_TRUE(h.waitForNoItem(u"toastMessage"_s));
        const int depth = h.navigator()->depth();
        Pending<QVariant> dialog(CommonFunctions::showDialogOrBottomsheet(QUrl::fromLocalFile(path), {}, u"Title"_s, {}));
        ASSERT_TRUE(waitUntil([&] { return dialog.done(); }));
        EXPECT_FALSE(dialog.value().isValid());
        EXPECT_EQ(h.navigator()->depth(), depth);
        EXPECT_EQ(h.item(u"dialogFrame"_s), nullptr);
        ASSERT_TRUE(waitUntil([&] { return !shownToast(h).isEmpty(); }));
        const QString told = shownToast(h);
        EXPECT_TRUE(told.startsWith(u"This view cannot be opened ("_s + QString::fromLatin1(c.file) + u"): "_s))
            << told.toStdString();
        EXPECT_TRUE(told.contains(QString::fromLatin1(c.reason))) << told.toStdString();
    }

    // The navigator goes on: the next page opens and pops as usual.
    Pending<QVariant> next(h.navigator()->push(testPage(u"TestPage.qml"_s), {{u"label"_s, u"next"_s}}));
    ASSERT_TRUE(h.waitIdle());
    EXPECT_EQ(shownPage(h)->property("label").toString(), u"next"_s);
    ASSERT_TRUE(h.navigator()->pop(u"done"_s));
    ASSERT_TRUE(waitUntil([&] { return next.done(); }));
    EXPECT_EQ(next.value(), QVariant(u"done"_s));
}

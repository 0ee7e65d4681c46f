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

// Writes a page file into `dir` and clears the toasts before it is opened;
// the file's URL, or an empty one when either step failed.
QUrl writtenPage(const NavigatorHarness &h, const QTemporaryDir &dir, const char *name, const QByteArray &text)
{
    const QString path = dir.path() + u'/' + QString::fromLatin1(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        return {};
    file.close();
    DelightToastBar::removeAll();
    return h.waitForNoItem(u"toastMessage"_s) ? QUrl::fromLocalFile(path) : QUrl();
}

// The toast shown names the file that failed and what failed.
void expectFailureTold(const NavigatorHarness &h, const char *name, const char *reason)
{
    ASSERT_TRUE(waitUntil([&] { return !shownToast(h).isEmpty(); }));
    const QString told = shownToast(h);
    EXPECT_TRUE(told.startsWith(u"This view cannot be opened ("_s + QString::fromLatin1(name) + u"): "_s))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QString::fromLatin1(reason))) << told.toStdString();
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
        const QUrl url = writtenPage(h, dir, c.file, c.text);
        ASSERT_FALSE(url.isEmpty());
        const int depth = h.navigator()->depth();
        const int signals_ = int(failed.size());

        NavigatorRoute *route = c.overlay ? h.navigator()->showOverlayRoute(url) : h.navigator()->pushRoute(url);
        EXPECT_EQ(route, nullptr);
        EXPECT_EQ(h.navigator()->depth(), depth);
        EXPECT_EQ(shownPage(h)->property("label").toString(), u"first"_s);
        ASSERT_EQ(int(failed.size()), signals_ + 1);
        EXPECT_EQ(failed.last().at(0).toUrl(), url);
        expectFailureTold(h, c.file, c.reason);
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
        const QUrl url = writtenPage(h, dir, c.file, c.text);
        ASSERT_FALSE(url.isEmpty());
        const int depth = h.navigator()->depth();
        Pending<QVariant> dialog(CommonFunctions::showDialogOrBottomsheet(url, {}, u"Title"_s, {}));
        ASSERT_TRUE(waitUntil([&] { return dialog.done(); }));
        EXPECT_FALSE(dialog.value().isValid());
        EXPECT_EQ(h.navigator()->depth(), depth);
        EXPECT_EQ(h.item(u"dialogFrame"_s), nullptr);
        expectFailureTold(h, c.file, c.reason);
    }

    // The navigator goes on: the next page opens and pops as usual.
    Pending<QVariant> next(h.navigator()->push(testPage(u"TestPage.qml"_s), {{u"label"_s, u"next"_s}}));
    ASSERT_TRUE(h.waitIdle());
    EXPECT_EQ(shownPage(h)->property("label").toString(), u"next"_s);
    ASSERT_TRUE(h.navigator()->pop(u"done"_s));
    ASSERT_TRUE(waitUntil([&] { return next.done(); }));
    EXPECT_EQ(next.value(), QVariant(u"done"_s));
}

// Every QML file of the application's module compiles and is created
// offscreen with the modules this machine has installed, and so does the
// implementation Qt loads only when a file dialog opens: a module the app (or
// Qt's own dialog) imports that is not installed fails here, not in the
// hands of a user.

#include "app/core_widgets/attachment_bottom_sheet/file_picker.h"
#include "tests/app/app_util/navigation/navigator_harness.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlError>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// The messages a load prints while it runs, besides the component's errors.
QStringList *g_loadMessages = nullptr;
QtMessageHandler g_previousHandler = nullptr;

void collectLoadMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (g_loadMessages && type != QtDebugMsg && type != QtInfoMsg)
        g_loadMessages->append(message);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

class LoadMessages
{
public:
    LoadMessages()
    {
        g_loadMessages = &messages;
        g_previousHandler = qInstallMessageHandler(collectLoadMessage);
    }
    ~LoadMessages()
    {
        qInstallMessageHandler(g_previousHandler);
        g_loadMessages = nullptr;
    }
    QStringList messages;
};

bool namesAMissingModule(const QString &text)
{
    static const QRegularExpression missing(uR"(module "[^"]+" (version \S+ )?is not installed|plugin cannot be loaded for module)"_s);
    return missing.match(text).hasMatch();
}

// What keeps the file (or the text, when given) from loading: its compile
// errors, and once compiled, the errors and messages of creating it in the
// view (properties only its opener sets may be missing). A file is only
// compiled when `create` is false. Empty when it loads.
QStringList loadProblems(QQuickView *view, const QUrl &url, const QByteArray &text = {}, bool create = true)
{
    QStringList problems;
    LoadMessages log;
    QQmlComponent component(view->engine());
    if (text.isEmpty())
        component.loadUrl(url, QQmlComponent::PreferSynchronous);
    else
        component.setData(text, url);
    if (!component.isReady()) {
        for (const QQmlError &error : component.errors())
            problems.append(error.toString());
        if (problems.isEmpty())
            problems.append(u"the component is not ready"_s);
        return problems;
    }
    if (!create)
        return problems;
    QObject *object = component.beginCreate(view->rootContext());
    if (!object) {
        for (const QQmlError &error : component.errors())
            problems.append(error.toString());
    } else {
        if (auto *item = qobject_cast<QQuickItem *>(object))
            item->setParentItem(view->contentItem());
        component.completeCreate();
        for (const QQmlError &error : component.errors()) {
            // A page made without what its opener gives it: not a fault of the module.
            if (!error.description().contains(u"Required property"_s))
                problems.append(error.toString());
        }
        delete object;
    }
    for (const QString &message : std::as_const(log.messages)) {
        if (namesAMissingModule(message))
            problems.append(message);
    }
    return problems;
}

QStringList moduleQmlFiles()
{
    const QString module = u":/Orvane/"_s;
    QStringList out;
    QDirIterator it(module, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next().mid(module.size());
    out.sort();
    return out;
}

// The files that import the web view's module, and those that use a type
// made by one of them, with or without a loader in between.
QSet<QString> filesMakingAWebView(const QStringList &files)
{
    QHash<QString, QString> texts;
    for (const QString &file : files) {
        QFile source(u":/Orvane/"_s + file);
        if (source.open(QIODevice::ReadOnly))
            texts.insert(file, QString::fromUtf8(source.readAll()));
    }
    QSet<QString> web;
    for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
        if (it.value().contains(u"import QtWebEngine"_s))
            web.insert(it.key());
    }
    for (bool grew = true; grew;) {
        grew = false;
        QStringList names;
        for (const QString &file : std::as_const(web))
            names << QRegularExpression::escape(QFileInfo(file).completeBaseName());
        const QRegularExpression uses(u"\\b("_s + names.join(u'|') + u")(\\s*\\{|\\.qml)"_s);
        for (auto it = texts.cbegin(); it != texts.cend(); ++it) {
            if (!web.contains(it.key()) && uses.match(it.value()).hasMatch()) {
                web.insert(it.key());
                grew = true;
            }
        }
    }
    return web;
}

} // namespace

TEST(QmlModuleLoad, anImportOfAModuleThatIsNotInstalledIsCaught)
{
    NavigatorHarness h;
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    struct Case {
        const char *name;
        QByteArray text;
        bool loads;
    };
    const Case cases[] = {
        {"installed modules", "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Dialogs\nItem {}\n", true},
        {"an absent module", "import QtQuick\nimport Qt.labs.absentmodule\nItem {}\n", false},
        {"an absent version", "import QtQuick 9.9\nItem {}\n", false},
        {"a type no module has", "import QtQuick\nItem { AbsentType {} }\n", false},
        {"a failing creation", "import QtQuick\nItem { Component.onCompleted: undefinedFunction() }\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList problems =
            loadProblems(h.view.get(), QUrl(u"qrc:/Orvane/load_case_"_s + QString::number(&c - cases) + u".qml"_s), c.text);
        EXPECT_EQ(problems.isEmpty(), c.loads) << problems.join(u'\n').toStdString();
    }
    // The problem names the module.
    const QStringList absent = loadProblems(h.view.get(), QUrl(u"qrc:/Orvane/load_absent.qml"_s),
                                            "import Qt.labs.absentmodule\nQtObject {}\n");
    ASSERT_FALSE(absent.isEmpty());
    EXPECT_TRUE(absent.join(u'\n').contains(u"module \"Qt.labs.absentmodule\" is not installed"_s))
        << absent.join(u'\n').toStdString();
}

TEST(QmlModuleLoad, everyFileOfTheModuleLoadsAndQtsFileDialogCanOpen)
{
    NavigatorHarness h;
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    const QStringList files = moduleQmlFiles();
    ASSERT_GT(files.size(), 100) << "the module's files are found";
    const QSet<QString> web = filesMakingAWebView(files);
    ASSERT_FALSE(web.isEmpty()) << "the files that make a web view are found";
    for (const QString &file : files) {
        // The web view is made only in a process that started its engine
        // before the application object, as the host does: such files are
        // compiled here.
        const QStringList problems =
            loadProblems(h.view.get(), QUrl(u"qrc:/Orvane/"_s + file), {}, !web.contains(file));
        EXPECT_TRUE(problems.isEmpty()) << file.toStdString() << ":\n" << problems.join(u'\n').toStdString();
    }
    // Qt's own file dialog, shown where the desktop offers none, loads its
    // implementation (and the modules that imports) only when it opens.
    const QString reason = qtFileDialogUnavailableReason(h.view->engine());
    EXPECT_TRUE(reason.isEmpty()) << reason.toStdString();
}

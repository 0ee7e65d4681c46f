// Every QML page the code names, as a "qrc:/Orvane/..." address or as a path
// relative to the naming QML file (or a folder of the module), is a file of
// the QML module that compiles.

#include "tests/app/app_util/navigation/navigator_harness.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QQmlComponent>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <set>

using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QString kModule = u":/Orvane/"_s;

// The module's QML files, as paths under it ("screens/x/view/X.qml").
const QStringList &moduleFiles()
{
    static const QStringList files = [] {
        QStringList out;
        QDirIterator it(kModule, {u"*.qml"_s}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << it.next().mid(kModule.size());
        return out;
    }();
    return files;
}

struct Reference {
    QString where;  // the naming file
    QString text;   // as written
    QString target; // the module path it reaches; empty: none
};

// The page addresses one source names. `sourcePath` is the file's path under
// the application folder ("screens/x/view/X.qml" or a C++ file's path).
QList<Reference> referencesIn(const QString &sourcePath, const QString &text)
{
    static const QRegularExpression qrc(uR"(qrc:/Orvane/([A-Za-z0-9_./]+\.qml))"_s);
    static const QRegularExpression literal(uR"(["']([A-Za-z0-9_./]*[A-Za-z0-9_]\.qml)["'])"_s);
    QList<Reference> out;
    const auto exists = [](const QString &path) { return moduleFiles().contains(path); };
    for (auto m = qrc.globalMatch(text); m.hasNext();) {
        const QString path = QDir::cleanPath(m.next().captured(1));
        out.append({sourcePath, u"qrc:/Orvane/"_s + path, exists(path) ? path : QString()});
    }
    const bool qml = sourcePath.endsWith(u".qml"_s);
    const QString folder = QFileInfo(sourcePath).path();
    for (auto m = literal.globalMatch(text); m.hasNext();) {
        const QString written = m.next().captured(1);
        if (written.startsWith(u"qrc:"_s) || written.contains(u"Orvane/"_s))
            continue;
        QString target;
        // A QML file resolves its paths against its own folder; a C++ file
        // (and a QML file that joins a folder to a path) against one of the
        // module's folders.
        if (qml) {
            const QString relative = QDir::cleanPath(folder + u"/"_s + written);
            if (exists(relative))
                target = relative;
        }
        if (target.isEmpty() && !written.startsWith(u"../"_s)) {
            const QString tail = written.startsWith(u'/') ? written : u"/"_s + written;
            for (const QString &file : moduleFiles()) {
                if (QString(u"/"_s + file).endsWith(tail)) {
                    target = file;
                    break;
                }
            }
        }
        out.append({sourcePath, written, target});
    }
    return out;
}

QList<Reference> referencesInTheApplication()
{
    const QString app = sourceDir() + u"/app/"_s;
    QList<Reference> out;
    QDirIterator it(app, {u"*.qml"_s, u"*.cpp"_s, u"*.h"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        out += referencesIn(path.mid(app.size()), QString::fromUtf8(file.readAll()));
    }
    return out;
}

} // namespace

TEST(QmlPageAddresses, aMisspeltOrMissingPageIsFound)
{
    NavigatorHarness h;
    struct Case {
        const char *source;
        const char *text;
        bool found;
    };
    const Case cases[] = {
        {"screens/board_screen/cards/board_card_actions.cpp",
         R"(QUrl(u"qrc:/Orvane/screens/issue_watchers_screen/view/WatchersScreen.qml"_s))", true},
        {"screens/board_screen/cards/board_card_actions.cpp",
         R"(QUrl(u"qrc:/Orvane/screens/issue_details_screen/view/WatchersScreen.qml"_s))", false},
        {"screens/board_screen/cards/board_card_actions.cpp",
         R"(QUrl(u"qrc:/Orvane/screens/issue_watchers_screen/view/WatcherScreen.qml"_s))", false},
        {"screens/settings_screen/view/SettingsScreen.qml", R"(Qt.resolvedUrl("EditProfile.qml"))", true},
        {"screens/settings_screen/view/SettingsScreen.qml", R"(Qt.resolvedUrl("EditProfil.qml"))", false},
        {"screens/settings_screen/view/SettingsScreen.qml",
         R"(Qt.resolvedUrl("../../home_screen/view/HomeScreen.qml"))", true},
        {"screens/settings_screen/view/SettingsScreen.qml",
         R"(Qt.resolvedUrl("../home_screen/view/HomeScreen.qml"))", false},
        {"main/main_common.cpp", R"(kScreens + u"home_screen/view/HomeScreen.qml"_s)", true},
        {"main/main_common.cpp", R"(kScreens + u"home_screens/view/HomeScreen.qml"_s)", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const QList<Reference> refs = referencesIn(QString::fromLatin1(c.source), QString::fromUtf8(c.text));
        ASSERT_EQ(refs.size(), 1);
        EXPECT_EQ(!refs.first().target.isEmpty(), c.found);
    }
}

TEST(QmlPageAddresses, everyPageTheCodeNamesCompilesFromTheModule)
{
    NavigatorHarness h;
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    ASSERT_FALSE(moduleFiles().isEmpty());
    const QList<Reference> refs = referencesInTheApplication();
    ASSERT_GT(refs.size(), 100) << "the collector finds the pages the code names";
    std::set<QString> targets;
    for (const Reference &r : refs) {
        EXPECT_FALSE(r.target.isEmpty()) << r.where.toStdString() << " names " << r.text.toStdString()
                                         << ", which is not a file of the QML module";
        if (!r.target.isEmpty())
            targets.insert(r.target);
    }
    for (const QString &target : targets) {
        QQmlComponent component(h.view->engine(), QUrl(u"qrc:/Orvane/"_s + target), QQmlComponent::PreferSynchronous);
        EXPECT_TRUE(component.isReady()) << target.toStdString() << ": " << component.errorString().toStdString();
    }
}

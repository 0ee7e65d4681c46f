// The include arrows of the application library run one way: the lower
// layers never include a screen (a screen builds on them, not the other way
// round), and nothing includes the composition root app/main, which wires
// every area together.

#include "tests/support/test_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kLowerLayers{u"app/network"_s, u"app/core"_s, u"app/core_widgets"_s, u"app/app_util"_s,
                               u"app/local_data"_s};

// The screen includes still waiting for their records to move to a lower
// folder, as "file -> included file". The list only shrinks: an entry that no
// longer occurs fails the test too, so it is taken out with its move.
const QSet<QString> kWaitingToMove{};

// Every "file -> included file" of a file under one of `folders` (but not
// under `outside`) whose include names a file under `target`.
QSet<QString> includesOf(const QString &root, const QStringList &folders, const QString &target,
                         const QString &outside = {})
{
    const QRegularExpression include(uR"(^\s*#\s*include\s*["<]()"_s + QRegularExpression::escape(target)
                                     + uR"(/[^">]+)[">])"_s);
    QSet<QString> found;
    for (const QString &folder : folders) {
        QDirIterator files(root + u'/' + folder, {u"*.h"_s, u"*.cpp"_s, u"*.hpp"_s, u"*.inc"_s}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            const QString relative = path.mid(root.size() + 1);
            if (!outside.isEmpty() && relative.startsWith(outside + u'/'))
                continue;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                ADD_FAILURE() << "cannot read " << path.toStdString();
                continue;
            }
            while (!file.atEnd()) {
                const QRegularExpressionMatch m = include.match(QString::fromUtf8(file.readLine()));
                if (m.hasMatch())
                    found.insert(relative + u" -> "_s + m.captured(1));
            }
        }
    }
    return found;
}

// Every "file -> included file" of a lower layer that names a screen file.
QSet<QString> screenIncludes(const QString &root) { return includesOf(root, kLowerLayers, u"app/screens"_s); }

// Every "file -> included file" of app/ outside app/main that names a file of app/main.
QSet<QString> compositionRootIncludes(const QString &root)
{
    return includesOf(root, {u"app"_s}, u"app/main"_s, u"app/main"_s);
}

} // namespace

TEST(Layering, LowerLayersIncludeNoScreenFile)
{
    const QSet<QString> found = screenIncludes(orvane::test::sourceDir());
    for (const QString &entry : found)
        EXPECT_TRUE(kWaitingToMove.contains(entry)) << "a lower layer includes a screen file: " << entry.toStdString();
    for (const QString &entry : kWaitingToMove)
        EXPECT_TRUE(found.contains(entry)) << "no longer included, take it off the waiting list: "
                                           << entry.toStdString();
}

TEST(Layering, NothingBelowTheCompositionRootIncludesIt)
{
    const QSet<QString> found = compositionRootIncludes(orvane::test::sourceDir());
    for (const QString &entry : found)
        ADD_FAILURE() << "a file below app/main includes it: " << entry.toStdString();
}

// The scans themselves: a screen include in a lower layer is found, one in a
// screen or a comment is not; an include of app/main is found anywhere under
// app/ but in app/main itself.
TEST(Layering, ScansFindOnlyIncludesAgainstTheArrows)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const auto write = [&](const QString &path, const QByteArray &text) {
        QDir().mkpath(QFileInfo(root.filePath(path)).path());
        QFile f(root.filePath(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    write(u"app/network/a.h"_s, "#include \"app/screens/x/view/page.h\"\n#include \"app/core/json/json.h\"\n");
    write(u"app/core_widgets/deep/b.cpp"_s, "  #  include <app/screens/y/bloc/y.h>\n// #include \"app/screens/z.h\"\n");
    write(u"app/screens/x/bloc/c.cpp"_s, "#include \"app/screens/x/view/page.h\"\n");
    EXPECT_EQ(screenIncludes(root.path()),
              (QSet<QString>{u"app/network/a.h -> app/screens/x/view/page.h"_s,
                             u"app/core_widgets/deep/b.cpp -> app/screens/y/bloc/y.h"_s}));

    write(u"app/screens/x/view/d.cpp"_s, "#include \"app/main/main_common.h\"\n");
    write(u"app/core/e.h"_s, "#include <app/main/navigator.h>\n#include \"app/mainly/x.h\"\n");
    write(u"app/main/f.cpp"_s, "#include \"app/main/main_common.h\"\n");
    write(u"app/maintenance/g.cpp"_s, "#include \"app/main/main_common.h\"\n");
    EXPECT_EQ(compositionRootIncludes(root.path()),
              (QSet<QString>{u"app/screens/x/view/d.cpp -> app/main/main_common.h"_s,
                             u"app/core/e.h -> app/main/navigator.h"_s,
                             u"app/maintenance/g.cpp -> app/main/main_common.h"_s}));
}

// The lower layers of the application library never include a screen: a
// screen builds on them, not the other way round.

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

// Every "file -> included file" of a lower layer that names a screen file.
QSet<QString> screenIncludes(const QString &root)
{
    static const QRegularExpression include(uR"(^\s*#\s*include\s*["<](app/screens/[^">]+)[">])"_s);
    QSet<QString> found;
    for (const QString &layer : kLowerLayers) {
        QDirIterator files(root + u'/' + layer, {u"*.h"_s, u"*.cpp"_s, u"*.hpp"_s, u"*.inc"_s}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                ADD_FAILURE() << "cannot read " << path.toStdString();
                continue;
            }
            const QString relative = path.mid(root.size() + 1);
            while (!file.atEnd()) {
                const QRegularExpressionMatch m = include.match(QString::fromUtf8(file.readLine()));
                if (m.hasMatch())
                    found.insert(relative + u" -> "_s + m.captured(1));
            }
        }
    }
    return found;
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

// The scan itself: a screen include in a lower layer is found, one in a
// screen or a comment is not.
TEST(Layering, ScanFindsScreenIncludesOfLowerLayersOnly)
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
}

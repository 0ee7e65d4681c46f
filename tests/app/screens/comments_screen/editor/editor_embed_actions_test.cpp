// What the editor's embeds do: a local video opens with the desktop's
// application for it (never a program), a web one through the URL launcher's
// rules; a picture that does not load says why.

#include "app/app_util/attachment_download/attachment_download.h"
#include "app/screens/comments_screen/view/comment_tool_bar/editor/editor_rules_qml.h"
#include "tests/support/test_support.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace editor_embed_actions_test {

using namespace orvane;
using namespace orvane::test;
using namespace orvane::rich_text::editor;
using namespace Qt::Literals::StringLiterals;

namespace {

// The path is resolved only after open() has created the file, because canonicalFilePath() gives
// an empty string for one that does not exist. The bytes are flushed when f goes out of scope, so
// the file is complete once the caller has its path.
QString write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return QFileInfo(path).canonicalFilePath();
}

TEST(EditorEmbedActions, aLocalVideoOpensWithTheDesktopsApplication)
{
    QTemporaryDir dir;
    const QString clip = write(dir.path() + u"/clip.mp4"_s, "video");
    const QString script = write(dir.path() + u"/clip.sh"_s, "#!/bin/sh");
    QStringList opened;
    // Stands in for the desktop: it records each path and reports success, so no application
    // starts during the test.
    FileOpener::setOpenerForTests([&](const QUrl &url) {
        opened << url.toLocalFile();
        return true;
    });
    EditorRules rules;
    struct Case {
        const char *name;
        QString source;
        bool opens;
    };
    // Each refused row has a single reason: clip.sh exists but is a script, and gone.mp4 has a
    // video's ending but was never written.
    const QList<Case> cases{{"a video file", clip, true},
                            {"a program", script, false},
                            {"a missing file", dir.path() + u"/gone.mp4"_s, false}};
    for (const Case &c : cases) {
        // Without this, the clip opened by the first row would still be listed when the refused
        // rows are compared.
        opened.clear();
        EXPECT_EQ(rules.openVideo(c.source), c.opens) << c.name;
        // Compares the whole list, so an accepted source must reach the opener exactly once and a
        // refused one not at all.
        EXPECT_EQ(opened, c.opens ? QStringList{c.source} : QStringList()) << c.name;
    }
    // The recorder refers to the local list opened, so it must be taken out before that list is
    // destroyed.
    FileOpener::setOpenerForTests({});
}

TEST(EditorEmbedActions, aPictureThatDoesNotLoadTellsWhy)
{
    QTemporaryDir dir;
    const QString notAPicture = write(dir.path() + u"/notes.png"_s, "plain text");
    QImage red(4, 4, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels until it is filled.
    red.fill(Qt::red);
    const QString picture = dir.path() + u"/red.png"_s;
    ASSERT_TRUE(red.save(picture));
    struct Case {
        const char *name;
        QVariantMap source;
        bool fails;
    };
    const QList<Case> cases{
        {"a picture", QVariantMap{{u"kind"_s, u"file"_s}, {u"source"_s, picture}}, false},
        {"a missing file", QVariantMap{{u"kind"_s, u"file"_s}, {u"source"_s, QString(dir.path() + u"/gone.png"_s)}}, true},
        {"no picture inside", QVariantMap{{u"kind"_s, u"file"_s}, {u"source"_s, notAPicture}}, true},
        {"broken data", QVariantMap{{u"kind"_s, u"base64"_s}, {u"source"_s, u"bm90IGEgcGljdHVyZQ=="_s}}, true},
    };
    for (const Case &c : cases) {
        const QString error = runTask(EditorRules::imageErrorOf(c.source), std::chrono::seconds(5));
        // An empty error means the picture loaded, so red.png must give an empty string and the
        // other rows some text.
        EXPECT_EQ(error.isEmpty(), !c.fails) << c.name << ": " << error.toStdString();
        // The reason, never the source it was asked for.
        EXPECT_FALSE(error.contains(c.source.value(u"source"_s).toString())) << c.name;
    }
}

} // namespace

} // namespace editor_embed_actions_test

// The comment composer on the Data Center demo site: the issue page's
// Comments tab shows the thread and the software composer; a typed comment
// is posted through the comments bloc and the thread reloads; an older
// comment is edited in place and saved; and a service-desk thread (pushed as
// a page of its own) shows the service-desk composer with its send menu.

#include "app/app_util/navigation/app_navigator.h"
#include "app/update_manager/update_manager.h"
#include "tests/e2e/support/app_harness.h"
#include "tests/e2e/support/app_profile.h"
#include "tests/e2e/support/demo_site.h"
#include "tests/e2e/support/issue_steps.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::e2e;
using namespace Qt::Literals::StringLiterals;

namespace {


QList<QQuickItem *> composerDescendants(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> out;
    for (QQuickItem *child : root->childItems()) {
        if (child->objectName() == name && child->isVisible())
            out.append(child);
        out.append(composerDescendants(child, name));
    }
    return out;
}

QQuickItem *first(QQuickItem *root, const QString &name)
{
    const auto found = composerDescendants(root, name);
    return found.isEmpty() ? nullptr : found.first();
}

void composerClickItem(E2eDriver &d, QQuickItem *item)
{
    ASSERT_NE(item, nullptr);
    d.click(item);
}

// Clicks the editor inside `root` and types with key events: at the start of
// what it holds when `atStart` (Ctrl+Home first), else where the click put
// the cursor. Returns once the editor holds the typed letters.
void typeInto(E2eDriver &d, QQuickView *view, QQuickItem *root, const QString &text, bool atStart = false)
{
    ASSERT_NE(root, nullptr);
    QQuickItem *edit = first(root, u"quillTextEdit"_s);
    ASSERT_NE(edit, nullptr);
    d.click(edit);
    ASSERT_TRUE(d.waitUntil([&] { return edit->hasActiveFocus(); }, 2000)) << "a click does not focus the editor";
    if (atStart)
        d.pressKey(Qt::Key_Home, Qt::ControlModifier);
    const int before = edit->property("length").toInt();
    for (const QChar c : text)
        QTest::keyClick(view, char(c.unicode()));
    ASSERT_TRUE(d.waitUntil([&] { return edit->property("length").toInt() >= before + text.size(); }, 2000))
        << "the editor did not take the typed text";
}

// Whether a comment body under `root` (rich text or Markdown) shows `words`.
bool bodyShows(QQuickItem *root, const QString &words)
{
    if (!root)
        return false;
    for (QQuickItem *t : composerDescendants(root, u"commentHtml"_s) + composerDescendants(root, u"markdownText"_s))
        if (t->property("text").toString().contains(words))
            return true;
    return false;
}

} // namespace

TEST(ComposerE2eTest, postsEditsAndShowsBothComposers)
{
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    profile.apply();
    updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    AppHarness app;
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    openIssueByTaps(d, u"DEMO-2"_s);
    showIssueTab(d, 1);
    d.waitFor(u"comment_10401"_s, 15000);
    QQuickItem *composer = d.waitFor(u"commentComposer"_s, 15000);
    // The software page once the issue has told its project type.
    if (!d.waitUntil([&] { return first(composer, u"softwareToolbarPage"_s) != nullptr; }, 15000))
        d.saveScreenshot(u"no-software-page"_s);
    ASSERT_NE(first(composer, u"softwareToolbarPage"_s), nullptr);
    d.waitUntilStill();
    d.saveScreenshot(u"software-composer"_s);

    // Post a comment.
    typeInto(d, app.view(), composer, u"Looks good."_s);
    composerClickItem(d, first(composer, u"toolbarSend"_s));
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : site.jira().requests())
            if (r.method == u"POST" && r.path == u"/rest/api/2/issue/DEMO-2/comment"_s)
                return true;
        return false;
    }, 15000));
    QJsonObject posted;
    int loads = 0;
    ASSERT_TRUE(d.waitUntil([&] {
        loads = 0;
        for (const auto &r : site.jira().requests()) {
            if (r.method == u"POST" && r.path == u"/rest/api/2/issue/DEMO-2/comment"_s)
                posted = QJsonDocument::fromJson(r.body).object();
            loads += r.method == u"GET" && r.path == u"/rest/api/2/issue/DEMO-2/comment"_s;
        }
        return loads >= 2;
    }, 15000));
    EXPECT_TRUE(posted.value(u"body"_s).toString().startsWith(u"Looks good."_s));
    // Unrestricted: the visibility that names no group or role.
    EXPECT_EQ(posted.value(u"visibility"_s).toObject(),
              (QJsonObject{{u"role"_s, u"default"_s}, {u"value"_s, u"All Users"_s}}));
    composer = d.waitFor(u"commentComposer"_s, 15000);
    // The editor was cleared once the comment was added.
    ASSERT_TRUE(d.waitUntil([&] {
        QQuickItem *edit = first(composer, u"quillTextEdit"_s);
        return edit && edit->property("length").toInt() <= 1;
    }, 5000));

    // The thread shows the new comment, and the site holds it.
    const auto siteBodies = [&] {
        QStringList bodies;
        for (const auto &c : site.read(u"/rest/api/2/issue/DEMO-2/comment"_s).object().value("comments").toArray())
            bodies << c.toObject().value("body").toString();
        return bodies;
    };
    EXPECT_TRUE(d.waitUntil([&] { return bodyShows(d.find(u"commentsPage"_s), u"Looks good."_s); }, 15000))
        << "the thread does not show the comment";
    EXPECT_TRUE(siteBodies().filter(u"Looks good."_s).size() == 1) << siteBodies().join(u" | "_s).toStdString();

    // Edit the older comment in place.
    QQuickItem *older = d.waitFor(u"comment_10400"_s, 15000);
    d.scrollIntoView(u"comment_10400"_s);
    composerClickItem(d, first(older, u"commentMenuButton"_s));
    d.chooseMenuEntry(u"Edit"_s);
    QQuickItem *editScreen = d.waitFor(u"editCommentScreen"_s, 15000);
    // The editor takes the comment's place in the thread: the wheel brings it into view.
    d.scrollIntoView(u"editCommentScreen"_s);
    editScreen = d.waitFor(u"editCommentScreen"_s);
    d.waitUntilStill();
    d.saveScreenshot(u"edit-comment"_s);
    ASSERT_NE(first(editScreen, u"toolbarSave"_s), nullptr);
    EXPECT_EQ(first(editScreen, u"toolbarSend"_s), nullptr);
    typeInto(d, app.view(), editScreen, u"Edited: "_s, true);
    composerClickItem(d, first(editScreen, u"toolbarSave"_s));
    QJsonObject edited;
    ASSERT_TRUE(d.waitUntil([&] {
        for (const auto &r : site.jira().requests())
            if (r.method == u"PUT" && r.path == u"/rest/api/2/issue/DEMO-2/comment/10400"_s)
                edited = QJsonDocument::fromJson(r.body).object();
        return !edited.isEmpty();
    }, 15000));
    EXPECT_TRUE(edited.value(u"body"_s).toString().startsWith(u"Edited: I can reproduce it on "_s) &&
                edited.value(u"body"_s).toString().contains(u"staging"_s))
        << edited.value(u"body"_s).toString().toStdString();
    EXPECT_TRUE(d.waitGone(u"editCommentScreen"_s, 15000));
    // The site holds the edited text, and the thread shows it in the comment's place.
    EXPECT_TRUE(siteBodies().filter(u"Edited: I can reproduce it on "_s).size() == 1) << siteBodies().join(u" | "_s).toStdString();
    EXPECT_TRUE(d.waitUntil([&] { return bodyShows(d.find(u"comment_10400"_s), u"Edited: "_s); }, 15000))
        << "the thread does not show the edited comment";

    // The back arrow asks while an edit is on its way: once the site's answer is in, the view holds none.
    EXPECT_TRUE(d.waitUntil([&] { return !AppNavigator::instance()->holdsChangesOf(d.find(u"issueDetailsScreen"_s)); },
                            15000))
        << "the saved edit is no unsaved input";

    // The service-desk composer: the thread of a service-desk request, found by its key.
    closeIssue(d);
    openIssueByTaps(d, u"DEMO-7"_s);
    showIssueTab(d, 1);
    QQuickItem *desk = d.waitFor(u"commentsPage"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] { return first(desk, u"serviceDeskToolbarPage"_s) != nullptr; }, 15000));
    QQuickItem *deskComposer = first(desk, u"commentComposer"_s);
    typeInto(d, app.view(), deskComposer, u"We are on it."_s);
    composerClickItem(d, first(deskComposer, u"toolbarSend"_s));
    d.waitFor(u"sendInternalNote"_s, 5000);
    d.waitUntilStill();
    d.saveScreenshot(u"service-desk-composer"_s);
    EXPECT_NE(d.find(u"sendReplyToCustomer"_s), nullptr);
}

TEST(ComposerE2eTest, aPastedPictureBecomesAnAttachmentOfTheIssueThatTheCommentShows)
{
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    profile.apply();
    updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    // The site keeps what is uploaded: its answer names the new attachment.
    QImage picture(120, 80, QImage::Format_RGB32);
    picture.fill(QColor(230, 120, 20));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const QString content = site.url() + u"/secure/attachment/10310/image-20261216.png"_s;
    const QByteArray uploaded = QJsonDocument(QJsonArray{QJsonObject{
        {u"self"_s, QString(site.url() + u"/rest/api/2/attachment/10310"_s)}, {u"id"_s, u"10310"_s},
        {u"filename"_s, u"image-20261216.png"_s}, {u"mimeType"_s, u"image/png"_s}, {u"size"_s, png.size()},
        {u"content"_s, content}}}).toJson(QJsonDocument::Compact);
    fake::Route upload = fake::Route::json(u"POST"_s, u"/rest/api/2/issue/DEMO-2/attachments"_s, 200, uploaded);
    fake::Route file = fake::Route::json(u"GET"_s, u"/secure/attachment/10310/image-20261216.png"_s, 200, png);
    file.headers = {{u"Content-Type"_s, u"image/png"_s}};
    const QList<fake::Route> base = QList<fake::Route>{upload, file} + site.routes();
    site.jira().setRoutes(base);

    AppHarness app;
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);
    openIssueByTaps(d, u"DEMO-2"_s);
    showIssueTab(d, 1);
    d.waitFor(u"comment_10401"_s, 15000);
    QQuickItem *composer = d.waitFor(u"commentComposer"_s, 15000);
    ASSERT_TRUE(d.waitUntil([&] { return first(composer, u"softwareToolbarPage"_s) != nullptr; }, 15000));
    d.waitUntilStill();

    typeInto(d, app.view(), composer, u"Screenshot "_s);
    QGuiApplication::clipboard()->setImage(picture);
    QTest::keyClick(app.view(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(d.waitUntil([&] { return first(composer, u"imageEmbed"_s) != nullptr; }, 5000));
    d.waitUntilStill();
    d.saveScreenshot(u"composer-pasted-picture"_s);

    // Once the comment is posted the thread holds it, as Jira renders it.
    QList<fake::Route> after = base;
    for (fake::Route &r : after) {
        if (r.method != u"GET"_s || r.path != u"/rest/api/2/issue/DEMO-2/comment"_s)
            continue;
        QByteArray raw = r.body;
        if (raw.isEmpty() && !r.bodyFile.isEmpty()) {
            QFile f(r.bodyFile);
            if (f.open(QIODevice::ReadOnly))
                raw = f.readAll();
        }
        QJsonObject thread = QJsonDocument::fromJson(QByteArray(raw).replace("{{site}}", site.url().toUtf8())).object();
        QJsonArray comments = thread.value(u"comments"_s).toArray();
        QJsonObject added = comments.last().toObject();
        added.insert(u"id"_s, u"10402"_s);
        added.insert(u"body"_s, u"Screenshot !image-20261216.png|thumbnail!"_s);
        added.insert(u"renderedBody"_s, QString(u"<p>Screenshot <span class=\"image-wrap\"><img src=\""_s + content +
                                                u"\" height=\"80\" width=\"120\" /></span></p>"_s));
        comments.append(added);
        thread.insert(u"comments"_s, comments);
        thread.insert(u"total"_s, comments.size());
        r.body = QJsonDocument(thread).toJson(QJsonDocument::Compact);
        r.bodyFile.clear();
    }
    site.jira().setRoutes(after);

    // The picture goes first; the comment names the attachment as Jira did.
    const auto posts = [&] {
        QList<fake::RecordedRequest> out;
        for (const auto &r : site.jira().requests())
            if (r.method == u"POST"_s && (r.path == u"/rest/api/2/issue/DEMO-2/comment"_s ||
                                          r.path == u"/rest/api/2/issue/DEMO-2/attachments"_s))
                out << r;
        return out;
    };
    composerClickItem(d, first(composer, u"toolbarSend"_s));
    ASSERT_TRUE(d.waitUntil([&] { return posts().size() == 2; }, 15000));
    const auto sent = posts();
    EXPECT_EQ(sent.at(0).path, u"/rest/api/2/issue/DEMO-2/attachments"_s) << "the picture goes first";
    EXPECT_TRUE(sent.at(0).body.contains("name=\"file\"; filename=\"pasted_"));
    const QString body = QJsonDocument::fromJson(sent.at(1).body).object().value(u"body"_s).toString();
    EXPECT_TRUE(body.startsWith(u"Screenshot"_s)) << body.toStdString();
    EXPECT_TRUE(body.contains(u"!image-20261216.png|thumbnail!"_s)) << body.toStdString();
    EXPECT_FALSE(body.contains(u"pasted_"_s)) << body.toStdString();

    QQuickItem *shown = d.waitFor(u"comment_10402"_s, 20000);
    ASSERT_TRUE(d.waitUntil([&] {
        shown = d.find(u"comment_10402"_s);
        QQuickItem *image = shown ? first(shown, u"markdownImage"_s) : nullptr;
        return image && image->property("status").toInt() == 1; // Image.Ready
    }, 20000));
    d.waitUntilStill();
    d.saveScreenshot(u"comment-with-pasted-picture"_s);
}

TEST(ComposerE2eTest, theVisibilityMenuOpensInsideTheWindowAndEscapeClosesIt)
{
    PictureOrigin pictures;
    DemoSite site{DemoShape::DataCenter, pictures};
    AppProfile profile;
    profile.apply();
    updates::UpdateManager::instance()->environment().storageBase = QUrl(pictures.url());
    profile.seedAccount(QCoreApplication::applicationFilePath(), site.signedInAccount());

    AppHarness app;
    app.start();
    E2eDriver &d = app.driver();
    d.waitForScreen(u"homeScreen"_s);

    for (const QSize size : {QSize(1280, 720), QSize(500, 800)}) {
        app.view()->resize(size);
        // Wide, the issue shows beside the home list; narrow, it is pushed.
        openIssueByTaps(d, u"DEMO-2"_s);
        showIssueTab(d, 1);
        d.waitFor(u"commentComposer"_s, 15000);
        auto visibilityButton = [&]() -> QQuickItem * {
            QQuickItem *composer = d.find(u"commentComposer"_s);
            return composer ? first(composer, u"visibilityButton"_s) : nullptr;
        };
        ASSERT_TRUE(d.waitUntil([&] { return visibilityButton() != nullptr; }, 15000));
        d.waitUntilStill();
        QQuickItem *button = visibilityButton();
        ASSERT_NE(button, nullptr);
        QObject *menu = button->findChild<QObject *>(u"visibilityMenu"_s);
        ASSERT_NE(menu, nullptr);

        d.click(button);
        ASSERT_TRUE(d.waitUntil([&] { return menu->property("opened").toBool(); }, 3000));
        auto *content = menu->property("contentItem").value<QQuickItem *>();
        ASSERT_NE(content, nullptr);
        const QRectF shown = content->mapRectToScene(QRectF(0, 0, content->width(), content->height()));
        const QString name = u"visibility-menu-"_s + QString::number(size.width());
        EXPECT_GE(shown.top(), 0) << name.toStdString();
        EXPECT_LE(shown.bottom(), size.height()) << name.toStdString();
        EXPECT_GE(shown.left(), 0) << name.toStdString();
        EXPECT_LE(shown.right(), size.width()) << name.toStdString();
        d.saveScreenshot(name);

        // Escape closes the menu and leaves the page where it was.
        d.pressKey(Qt::Key_Escape);
        EXPECT_TRUE(d.waitUntil([&] { return !menu->property("visible").toBool(); }, 3000)) << name.toStdString();
        d.waitUntilStill();
        EXPECT_NE(d.find(u"issueDetailsScreen"_s), nullptr) << name.toStdString();

        if (d.find(u"backButton"_s)) {
            d.click(u"backButton"_s);
            d.waitGone(u"issueDetailsScreen"_s, 5000);
        } else {
            showIssueTab(d, 0);
        }
        d.waitForScreen(u"homeScreen"_s);
        d.waitGone(u"commentComposer"_s, 5000);
    }
}

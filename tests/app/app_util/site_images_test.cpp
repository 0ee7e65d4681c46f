// Site pictures against two local fake Jira sites (two ports): which requests
// carry the account's credential, the avatar size, the circle crop, and the
// image-and-text row's SVG retry, drawn offscreen. The rendered rows are
// written to $ORVANE_RENDER_DIR when it is set.

#include "app/app_localization/app_localization.h"
#include "app/app_localization/asset_bundle.h"
#include "app/app_util/site_image_provider.h"
#include "app/bloc/app_bloc_values.h"
#include "app/core_widgets/icons/icon_image_providers.h"
#include "app/core_widgets/screen_util/screen_util.h"
#include "app/local_data/preference_store.h"
#include "app/network/app_service/active_account.h"
#include "app/theme_manager/app_fonts.h"
#include "app/theme_manager/controls_style.h"
#include "app/theme_manager/theme_manager.h"

#include "tests/fake_jira/fake_jira.h"
#include "tests/support/test_support.h"

#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QAbstractNetworkCache>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

#include <gtest/gtest.h>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using orvane::fake::FakeJira;
using orvane::fake::Route;

namespace {

const QString kSiteImagesAssets = (orvane::test::sourceDir() + QStringLiteral("/assets"));
// The rectangle fills the whole picture. A drawn icon is therefore red in the middle, and a corner
// that is not red shows that the circle crop was applied.
const QByteArray kSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><rect width="24" height="24" fill="#ff0000"/></svg>)";

QString renderDir()
{
    const QString dir = qEnvironmentVariableIsSet("ORVANE_RENDER_DIR") ? qEnvironmentVariable("ORVANE_RENDER_DIR")
                                                                       : test::testRoot() + u"/render"_s;
    QDir().mkpath(dir);
    return dir;
}

// Returns the path and not the image, because the fake site serves a picture's body from a file.
QString writePng(const QString &name, QColor color)
{
    QImage image(48, 48, QImage::Format_ARGB32);
    image.fill(color);
    const QString path = test::testRoot() + u'/' + name;
    image.save(path, "PNG");
    return path;
}

Route picture(const QString &path, const QString &file)
{
    Route r;
    r.path = path;
    r.bodyFile = file;
    r.headers = {{u"Content-Type"_s, u"image/png"_s}};
    return r;
}

Route svgPicture(const QString &path)
{
    Route r;
    r.path = path;
    r.body = kSvg;
    r.headers = {{u"Content-Type"_s, u"image/svg+xml"_s}};
    return r;
}

// The current account belongs to `site`, while `other` is a second server on its own port and so a
// different origin. Each test looks at the requests the two servers recorded to see which
// credential was sent where.
class SiteImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Every test starts with an empty picture cache.
        if (auto *cache = SiteImageProvider::networkManager()->cache())
            cache->clear();
        const QString png = writePng(u"avatar.png"_s, QColor(0x2f, 0x81, 0xbb));
        // This route sends the loader from the account's own site to the other server, using an
        // absolute address. It lets a test check what happens to the credential when a redirect
        // changes the origin.
        Route redirect;
        redirect.path = u"/moved"_s;
        redirect.status = 302;
        redirect.headers = {{u"Location"_s, other.httpUrl() + u"/elsewhere.png"_s}};
        site.setRoutes({picture(u"/secure/useravatar"_s, png), picture(u"/own.png"_s, png),
                        svgPicture(u"/icons/bug.svg"_s), redirect});
        other.setRoutes({picture(u"/elsewhere.png"_s, png), picture(u"/avatar.png"_s, png)});

        network::ActiveAccount account;
        account.baseUrl = site.httpUrl();
        account.authenticationType = u"generate_token"_s;
        // The tests expect this string unchanged as the value of the authorization header, scheme
        // word included.
        account.authentication = u"Basic c2l0ZS1h"_s;
        network::CurrentAccount::set(account);
    }
    // The current account and the resolver are static settings shared by the whole process.
    // Without this reset, the next test would start with this one's resolver.
    void TearDown() override
    {
        network::CurrentAccount::set(std::nullopt);
        SiteImageProvider::setAccountResolver({});
    }

    // For loads that should succeed: a missing image is recorded as a failure together with the
    // loader's own error text. Tests that expect a failure call SiteImageProvider::load directly,
    // since this helper would fail them.
    static std::optional<QImage> load(SiteImageRequest request, QSize size = QSize(20, 20))
    {
        QString error;
        auto image = test::runTask(SiteImageProvider::load(std::move(request), size, &error));
        if (!image)
            ADD_FAILURE() << error.toStdString();
        return image;
    }

    FakeJira site;
    FakeJira other;
};

TEST_F(SiteImagesTest, theCredentialGoesOnlyToTheAccountsOrigin)
{
    struct Case {
        QString url;
        // This is the server where the request ends up, not the one the address names. In the
        // redirect case the address is on `site`, but the request to check arrives at `other`.
        FakeJira *server;
        QString path;
        // nullopt means that the header must be absent, which is different from a header with an
        // empty value.
        std::optional<QString> authorization;
    };
    const Case cases[] = {
        {site.httpUrl() + u"/own.png"_s, &site, u"/own.png"_s, u"Basic c2l0ZS1h"_s},
        {other.httpUrl() + u"/avatar.png"_s, &other, u"/avatar.png"_s, std::nullopt},
        // A redirect that leaves the site drops the credential.
        {site.httpUrl() + u"/moved"_s, &other, u"/elsewhere.png"_s, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // Both records are emptied so that last() belongs to this case. Each case also uses its
        // own address, so a picture cached by an earlier case cannot answer without a request.
        site.clearRequests();
        other.clearRequests();
        SiteImageRequest request;
        request.url = QUrl(c.url);
        ASSERT_TRUE(load(request));
        const auto requests = c.server->requests();
        ASSERT_FALSE(requests.isEmpty());
        EXPECT_EQ(requests.last().path, c.path);
        EXPECT_EQ(requests.last().header(u"authorization"_s), c.authorization);
        EXPECT_FALSE(requests.last().hasHeader(u"cookie"_s));
    }
}

TEST_F(SiteImagesTest, anAccountRowsPictureCarriesThatRowsCredential)
{
    network::ActiveAccount rowAccount;
    rowAccount.baseUrl = other.httpUrl();
    rowAccount.authenticationType = u"Cookie"_s;
    rowAccount.authentication = u"JSESSIONID=b"_s;
    // The outer lambda is no coroutine: it calls an inner one that captures nothing and takes the
    // account and id by value. Parameters are copied into the coroutine's frame and live as long
    // as it does, whereas captures would be read through a lambda object that may be gone when the
    // task resumes.
    SiteImageProvider::setAccountResolver([rowAccount](qint64 id) -> QCoro::Task<std::optional<network::ActiveAccount>> {
        return [](network::ActiveAccount a, qint64 id) -> QCoro::Task<std::optional<network::ActiveAccount>> {
            if (id == 7)
                co_return a;
            co_return std::nullopt;
        }(rowAccount, id);
    });

    SiteImageRequest request;
    request.url = QUrl(other.httpUrl() + u"/avatar.png"_s);
    // The id 7 is the only one the resolver knows; it answers nullopt for others. The picture's
    // address is on the row account's own site, so that account's cookie should go with it.
    request.accountId = 7;
    ASSERT_TRUE(load(request));
    ASSERT_FALSE(other.requests().isEmpty());
    EXPECT_EQ(other.requests().last().header(u"cookie"_s), u"JSESSIONID=b"_s);
    // A current account with an authorization value is set during this request, so the absent
    // header shows that the row's account replaces it and is not added to it.
    EXPECT_FALSE(other.requests().last().hasHeader(u"authorization"_s));

    // The current account's site gets nothing for that row.
    request.url = QUrl(site.httpUrl() + u"/own.png"_s);
    ASSERT_TRUE(load(request));
    // The request still names row 7, so the current account's authorization stays out although the
    // address is on its site. The row's cookie stays out as well, because that account belongs to
    // `other`.
    EXPECT_FALSE(site.requests().last().hasHeader(u"authorization"_s));
    EXPECT_FALSE(site.requests().last().hasHeader(u"cookie"_s));
}

TEST_F(SiteImagesTest, failuresAreReportedNotDrawn)
{
    SiteImageRequest request;
    request.url = QUrl(site.httpUrl() + u"/missing.png"_s);
    QString error;
    EXPECT_FALSE(test::runTask(SiteImageProvider::load(request, QSize(20, 20), &error)));
    EXPECT_EQ(error, u"status 404"_s);

    // SVG markup is no bitmap: the bitmap load fails, the SVG load draws it.
    request.url = QUrl(site.httpUrl() + u"/icons/bug.svg"_s);
    EXPECT_FALSE(test::runTask(SiteImageProvider::load(request, QSize(20, 20), &error)));
    // The address is the same as in the failed load above; only the flag differs, so the flag
    // alone decides whether the markup is drawn.
    request.svg = true;
    request.circle = true;
    const auto drawn = load(request);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(drawn->size(), QSize(20, 20));
    EXPECT_EQ(QColor(drawn->pixel(10, 10)), QColor(Qt::red));
    // In a 20 by 20 picture the circle has a radius of 10 around the middle. The corner is about
    // 14 away from it, so it must be fully transparent.
    EXPECT_EQ(qAlpha(drawn->pixel(0, 0)), 0) << "clipped to a circle";
}

TEST_F(SiteImagesTest, providerAddressesRoundTripAndRefuseOthers)
{
    SiteImageRequest request;
    // The query holds several parameters with ? and & signs, so the comparison below also shows
    // that these survive the way into an id and back.
    request.url = QUrl(u"https://jira.example.com/secure/useravatar?size=xxxlarge&avatarId=1&format=png"_s);
    request.circle = true;
    request.svg = true;
    request.accountId = 12;
    const auto decoded = SiteImageProvider::decodeId(SiteImageProvider::encodeId(request));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->url, request.url);
    EXPECT_TRUE(decoded->circle && decoded->svg);
    EXPECT_EQ(decoded->accountId, 12);

    // The ids fail for different reasons. The first lacks its third part, the second starts with
    // another word than `circle`, and the third names an account that is neither `current` nor a
    // number. The last two have an unacceptable third part.
    for (const QString &id : {u"circle/current"_s, u"round/current/aHR0cDovL2E"_s, u"circle/x/aHR0cDovL2E"_s,
                              u"circle/current/!!"_s,
                              // file:///etc/passwd
                              u"circle/current/ZmlsZTovLy9ldGMvcGFzc3dk"_s})
        EXPECT_FALSE(SiteImageProvider::decodeId(id)) << id.toStdString();

    // With true, the size becomes xxxlarge and format=png is added at the end. With false, the
    // address comes back unchanged, even its xsmall size.
    EXPECT_EQ(SiteImageProvider::loadUrl(u"https://s/secure/useravatar?size=xsmall&avatarId=1"_s, true),
              u"https://s/secure/useravatar?size=xxxlarge&avatarId=1&format=png"_s);
    EXPECT_EQ(SiteImageProvider::loadUrl(u"https://s/a.svg?size=xsmall"_s, false), u"https://s/a.svg?size=xsmall"_s);
}

// ---- the row, drawn ----

class ImageTextRowRenderTest : public SiteImagesTest
{
protected:
    void SetUp() override
    {
        // The base class comes first: it sets up the fake sites and the current account that the
        // rows need once their QML is loaded.
        SiteImagesTest::SetUp();
        AssetBundle::setRoot(kSiteImagesAssets);
        local_data::PreferenceStore::reload();
        theme::ThemeManager::instance().configure(FlavorType::desktop);
        theme::AppFonts::load(kSiteImagesAssets);
        static const bool styled = (theme::ControlsStyle::apply(), true);
        Q_UNUSED(styled);
        localization::AppLocalization::reload();
        // The window size and the reference size are both 375 by 815, so sizes in the QML are not
        // scaled. The width checks further down, such as 8 + 24 + 8, depend on this.
        screen::ScreenUtil::init(375, 815, QSizeF(375, 815), 1, 0);
    }
    void TearDown() override
    {
        // Reset here and not at the end of the test, so that it also happens when an ASSERT leaves
        // the test early.
        AppBlocValues::setIsRightToLeft(false);
        SiteImagesTest::TearDown();
    }

    // Returns as soon as the window is shown, without waiting for pictures; callers poll ready()
    // before they look at the result. The caller owns the view, and items found in it are valid
    // only while it lives.
    std::unique_ptr<QQuickView> show(const QString &qml)
    {
        const QString file = test::testRoot() + u"/rows.qml"_s;
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(qml.toUtf8());
        f.close();
        auto view = std::make_unique<QQuickView>();
        view->engine()->addImportPath(u"qrc:/"_s);
        icons::registerIconProviders(view->engine());
        view->setResizeMode(QQuickView::SizeRootObjectToView);
        view->resize(375, 300);
        view->setSource(QUrl::fromLocalFile(file));
        for (const auto &e : view->errors())
            ADD_FAILURE() << e.toString().toStdString();
        view->show();
        return view;
    }
    static QQuickItem *find(QQuickView &view, const char *name)
    {
        // This walks the QObject tree, not the visual one. That is enough here because the rows
        // are written out in the QML and not created by a repeater.
        return view.rootObject()->findChild<QQuickItem *>(QString::fromLatin1(name));
    }
    // Gives false, not a crash, when the row is missing or has no picture yet, so it can be polled
    // while the window is still loading.
    static bool ready(QQuickView &view, const char *row)
    {
        QQuickItem *item = find(view, row);
        QObject *picture = item ? item->property("picture").value<QObject *>() : nullptr;
        return picture && picture->property("status").toInt() == 1; // Image.Ready
    }
};

TEST_F(ImageTextRowRenderTest, rowsDrawSitePicturesAndRetryAsSvg)
{
    const QString a = site.httpUrl();
    const QString b = other.httpUrl();
    auto view = show(uR"QML(
import QtQuick
import Orvane
Rectangle {
    color: "white"
    Column {
        x: 16; y: 16; width: 343; spacing: 12
        ImageTextRow { objectName: "avatar"; width: 343; iconSize: 24; label: "Mia Krause (avatar from the site, xsmall asked as xxxlarge)"; imageUrl: "%1/secure/useravatar?size=xsmall&avatarId=10122" }
        ImageTextRow { objectName: "svgIcon"; width: 343; iconSize: 24; label: "Bug (an SVG icon: the PNG form fails, the SVG retry draws it)"; imageUrl: "%1/icons/bug.svg" }
        ImageTextRow { objectName: "foreign"; width: 343; iconSize: 24; label: "Avatar on another host, loaded without the credential"; imageUrl: "%2/avatar.png" }
        ImageTextRow { objectName: "inline"; width: 343; label: "Inline SVG, tinted"; svgString: "projectsSVG"; svgIconColor: "#2F81BB" }
        ImageTextRow { objectName: "plain"; width: 343; label: "Only a label: no picture, no gap" }
        ImageTextRow { objectName: "long"; width: 343; iconSize: 24; maxLableLines: 1; lableTextOverflow: Text.ElideRight; label: "A label far too long for one line ends with an ellipsis"; imageUrl: "%1/own.png" }
    }
}
)QML"_s.arg(a, b));
    // Only the four rows with an imageUrl are waited for. The svgIcon row becomes ready on its
    // second try, so this wait also covers the failed first request.
    ASSERT_TRUE(test::waitUntil([&] {
        return ready(*view, "avatar") && ready(*view, "svgIcon") && ready(*view, "foreign") && ready(*view, "long");
    }));
    test::spin(100);
    const QImage shot = view->grabWindow();
    shot.save(renderDir() + u"/image_text_rows.png"_s);

    // The avatar was asked in the larger size, after the PNG normalisation.
    bool avatarAsked = false;
    int bugRequests = 0;
    // The checks inside the loop run only for requests that were made. The flag and the counter,
    // tested after it, make sure that the expected requests happened at all.
    for (const auto &r : site.requests()) {
        if (r.path == u"/secure/useravatar"_s) {
            avatarAsked = true;
            EXPECT_EQ(r.query, u"size=xxxlarge&avatarId=10122&format=png"_s);
            EXPECT_EQ(r.header(u"authorization"_s), u"Basic c2l0ZS1h"_s);
        }
        if (r.path == u"/icons/bug.svg"_s) {
            // First the PNG form, then the URL as given.
            EXPECT_EQ(r.query, bugRequests == 0 ? u"format=png"_s : QString());
            ++bugRequests;
        }
    }
    EXPECT_TRUE(avatarAsked);
    // Exactly two requests: one would mean that there was no retry, and three that the row keeps
    // asking after the SVG has loaded.
    EXPECT_EQ(bugRequests, 2);
    for (const auto &r : other.requests())
        EXPECT_FALSE(r.hasHeader(u"authorization"_s));

    // The SVG retry is drawn: red in the middle of the picture, round.
    QQuickItem *svgPicture = find(*view, "svgIcon")->property("picture").value<QQuickItem *>();
    const QPointF centre = svgPicture->mapToScene(QPointF(12, 12));
    EXPECT_EQ(QColor(shot.pixel(centre.toPoint())), QColor(Qt::red));
    // The icon is 24 wide, so its circle has a radius of 12. This point lies about 16 from the
    // centre, outside the circle, where the white page must show through.
    const QPointF corner = svgPicture->mapToScene(QPointF(0.5, 0.5));
    EXPECT_EQ(QColor(shot.pixel(corner.toPoint())), QColor(Qt::white));

    // A row without a picture starts its label at the row's edge.
    EXPECT_EQ(find(*view, "plain")->property("text").value<QQuickItem *>()->x(), 0);
    EXPECT_TRUE(find(*view, "long")->property("text").value<QQuickItem *>()->property("truncated").toBool());
}

TEST_F(ImageTextRowRenderTest, rightToLeftPutsTheGapOnBothSidesOfASitePicture)
{
    // Set before the QML is loaded, so the rows are built right to left from the start.
    AppBlocValues::setIsRightToLeft(true);
    auto view = show(uR"QML(
import QtQuick
import Orvane
Rectangle {
    color: "white"
    LayoutMirroring.enabled: true
    LayoutMirroring.childrenInherit: true
    Column {
        x: 16; y: 16; width: 343; spacing: 12
        ImageTextRow { objectName: "avatar"; width: 343; iconSize: 24; label: "صورة"; imageUrl: "%1/own.png" }
        ImageTextRow { objectName: "inline"; width: 343; iconSize: 24; label: "رمز"; svgString: "projectsSVG" }
    }
}
)QML"_s.arg(site.httpUrl()));
    // Only the site picture is waited for. The inline row fetches nothing from the site, and just
    // the width of its box is checked.
    ASSERT_TRUE(test::waitUntil([&] { return ready(*view, "avatar"); }));
    QQuickItem *avatar = find(*view, "avatar");
    QQuickItem *box = avatar->findChild<QQuickItem *>(u"pictureBox"_s);
    // A gap of 8 on each side of the 24 wide icon gives 40. The inline row below has one gap only,
    // which gives 32.
    EXPECT_EQ(box->width(), 8 + 24 + 8);
    // The picture sits on the right, the label to its left, right-aligned.
    QQuickItem *label = avatar->property("text").value<QQuickItem *>();
    EXPECT_GT(box->x(), label->x());
    EXPECT_EQ(label->property("horizontalAlignment").toInt(), int(Qt::AlignRight));
    // An inline SVG keeps its one gap on its right.
    EXPECT_EQ(find(*view, "inline")->findChild<QQuickItem *>(u"pictureBox"_s)->width(), 24 + 8);
    view->grabWindow().save(renderDir() + u"/image_text_rows_rtl.png"_s);
}

} // namespace

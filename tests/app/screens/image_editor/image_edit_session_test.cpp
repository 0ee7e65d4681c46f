// The image editor's picture operations on a small four-colour picture.

#include "app/screens/image_editor/image_edit_session.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QSignalSpy>

namespace image_edit_session_test {

using namespace orvane::image_editor;
using namespace Qt::Literals::StringLiterals;

namespace {

// 40 x 20: red top-left, blue top-right, green bottom-left, white bottom-right.
QImage quadrants()
{
    QImage image(40, 20, QImage::Format_ARGB32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixelColor(x, y, y < 10 ? (x < 20 ? Qt::red : Qt::blue) : (x < 20 ? Qt::green : Qt::white));
    return image;
}

QByteArray encoded(const QImage &image, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QColor at(const ImageEditSession &s, int x, int y) { return s.image().pixelColor(x, y); }

void expectNear(const QColor &actual, const QColor &expected, int tolerance = 2)
{
    EXPECT_NEAR(actual.red(), expected.red(), tolerance) << actual.name().toStdString();
    EXPECT_NEAR(actual.green(), expected.green(), tolerance) << actual.name().toStdString();
    EXPECT_NEAR(actual.blue(), expected.blue(), tolerance) << actual.name().toStdString();
}

class ImageEditSessionTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(session.load(encoded(quadrants()))); }
    ImageEditSession session;
};

} // namespace

TEST(ImageEditSessionLoad, unreadableBytesKeepNothingAndSayWhy)
{
    ImageEditSession session;
    for (const QByteArray &bytes : {QByteArray(), QByteArray("not a picture")}) {
        EXPECT_FALSE(session.load(bytes));
        EXPECT_FALSE(session.loaded());
        EXPECT_FALSE(session.error().isEmpty());
        EXPECT_TRUE(session.toJpeg().isEmpty());
        EXPECT_FALSE(session.rotate(1));
        EXPECT_FALSE(session.canUndo());
    }
    EXPECT_TRUE(session.load(encoded(quadrants(), "JPEG")));
    EXPECT_TRUE(session.error().isEmpty());
    EXPECT_EQ(session.imageSize(), QSize(40, 20));
}

TEST_F(ImageEditSessionTest, geometryToolsMoveThePixels)
{
    struct Case {
        const char *name;
        std::function<bool(ImageEditSession &)> apply;
        QSize size;
        QPoint probe;
        QColor colour;
    };
    const QList<Case> cases{
        {"crop", [](auto &s) { return s.crop(QRectF(20, 10, 20, 10)); }, {20, 10}, {0, 0}, Qt::white},
        {"crop reaching outside", [](auto &s) { return s.crop(QRectF(30, -5, 50, 10)); }, {10, 5}, {0, 0}, Qt::blue},
        {"rotate clockwise", [](auto &s) { return s.rotate(1); }, {20, 40}, {0, 0}, Qt::green},
        {"rotate anticlockwise", [](auto &s) { return s.rotate(-1); }, {20, 40}, {0, 0}, Qt::blue},
        {"rotate half", [](auto &s) { return s.rotate(2); }, {40, 20}, {0, 0}, Qt::white},
        {"flip horizontally", [](auto &s) { return s.flip(true); }, {40, 20}, {0, 0}, Qt::blue},
        {"flip vertically", [](auto &s) { return s.flip(false); }, {40, 20}, {0, 0}, Qt::green},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(session.load(encoded(quadrants())));
        ASSERT_TRUE(c.apply(session));
        EXPECT_EQ(session.imageSize(), c.size);
        expectNear(at(session, c.probe.x(), c.probe.y()), c.colour);
        EXPECT_TRUE(session.canUndo());
    }
    // Nothing to do is no step.
    ASSERT_TRUE(session.load(encoded(quadrants())));
    EXPECT_FALSE(session.rotate(4));
    EXPECT_FALSE(session.crop(QRectF(50, 50, 10, 10)));
    EXPECT_FALSE(session.crop(QRectF(0, 0, 40, 20)));
    EXPECT_FALSE(session.canUndo());
}

TEST_F(ImageEditSessionTest, ratiosFitTheLargestCentredRectangle)
{
    const QRectF whole(0, 0, 40, 20);
    EXPECT_EQ(session.fitRatio(whole, u"1:1"_s), QRectF(10, 0, 20, 20));
    EXPECT_EQ(session.fitRatio(whole, u"4:3"_s).size(), QSizeF(20.0 * 4 / 3, 20));
    EXPECT_EQ(session.fitRatio(QRectF(0, 0, 16, 20), u"16:9"_s), QRectF(0, 10 - 4.5, 16, 9));
    // Free, or a ratio that is no ratio, only clips to the picture.
    EXPECT_EQ(session.fitRatio(QRectF(-5, 5, 20, 30), u"free"_s), QRectF(0, 5, 15, 15));
    EXPECT_EQ(session.fitRatio(QRectF(0, 0, 10, 10), u"0:3"_s), QRectF(0, 0, 10, 10));
    EXPECT_EQ(ImageEditSession::cropRatios(),
              QStringList({u"free"_s, u"1:1"_s, u"4:3"_s, u"5:4"_s, u"7:5"_s, u"16:9"_s}));
    EXPECT_EQ(ImageEditSession::brushColors().size(), 8);
}

TEST_F(ImageEditSessionTest, blurMixesOnlyTheChosenArea)
{
    ASSERT_TRUE(session.blur(QRectF(0, 0, 40, 10), 4));
    // The red-blue seam mixes, the bottom half is untouched.
    const QColor seam = at(session, 19, 5);
    EXPECT_GT(seam.red(), 60);
    EXPECT_GT(seam.blue(), 60);
    EXPECT_EQ(at(session, 19, 15), QColor(Qt::green));
    EXPECT_EQ(at(session, 20, 10), QColor(Qt::white));
    // An empty area blurs the whole picture.
    ASSERT_TRUE(session.blur(QRectF(), 4));
    EXPECT_NE(at(session, 19, 15), QColor(Qt::green));
    EXPECT_FALSE(session.blur(QRectF(), 0));
}

TEST_F(ImageEditSessionTest, brushTextAndEmojiPaintOnThePicture)
{
    const QVariantList line{QVariantMap{{u"x"_s, 2.0}, {u"y"_s, 15.0}}, QPointF(38, 15)};
    ASSERT_TRUE(session.drawStroke(line, QColor(u"#3F51B5"_s), 3));
    expectNear(at(session, 10, 15), QColor(u"#3F51B5"_s));
    expectNear(at(session, 10, 18), QColor(Qt::green));
    EXPECT_FALSE(session.drawStroke({}, Qt::black, 3));

    const QImage before = session.image();
    ASSERT_TRUE(session.addText(u"Hi"_s, QPointF(0, 0), Qt::black, 12));
    EXPECT_NE(session.image(), before);
    EXPECT_FALSE(session.addText(u"   "_s, QPointF(0, 0), Qt::black, 12));

    const QImage beforeEmoji = session.image();
    ASSERT_TRUE(session.addEmoji(u"👍"_s, QPointF(20, 0), 14));
    EXPECT_NE(session.image(), beforeEmoji);
}

TEST_F(ImageEditSessionTest, filtersRecolourEveryPixel)
{
    struct Case {
        QString filter;
        QColor fromRed;
    };
    const QList<Case> cases{
        {u"grayscale"_s, QColor(qGray(255, 0, 0), qGray(255, 0, 0), qGray(255, 0, 0))},
        {u"invert"_s, QColor(0, 255, 255)},
        {u"sepia"_s, QColor(100, 88, 69)},
        {u"warm"_s, QColor(255, 0, 0)},
        {u"cool"_s, QColor(225, 0, 30)},
        {u"bright"_s, QColor(255, 40, 40)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filter.toStdString());
        ASSERT_TRUE(session.load(encoded(quadrants())));
        ASSERT_TRUE(session.applyFilter(c.filter));
        expectNear(at(session, 0, 0), c.fromRed);
    }
    EXPECT_FALSE(session.applyFilter(u"unknown"_s));
}

TEST_F(ImageEditSessionTest, undoStepsBackAndKeepsABoundedHistory)
{
    const QImage original = session.image();
    QSignalSpy changed(&session, &ImageEditSession::changed);
    ASSERT_TRUE(session.rotate(1));
    ASSERT_TRUE(session.applyFilter(u"invert"_s));
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.imageSize(), QSize(20, 40));
    ASSERT_TRUE(session.undo());
    EXPECT_EQ(session.image(), original);
    EXPECT_FALSE(session.undo());
    EXPECT_EQ(changed.count(), 4);

    for (int i = 0; i < ImageEditSession::kUndoDepth + 5; ++i)
        session.flip(true);
    int steps = 0;
    while (session.undo())
        ++steps;
    EXPECT_EQ(steps, ImageEditSession::kUndoDepth);
}

TEST_F(ImageEditSessionTest, jpegLaysTransparencyOnWhite)
{
    QImage clear(8, 6, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    ASSERT_TRUE(session.load(encoded(clear)));
    const QByteArray jpeg = session.toJpeg();
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8"));
    const QImage back = QImage::fromData(jpeg, "JPEG");
    EXPECT_EQ(back.size(), QSize(8, 6));
    expectNear(back.pixelColor(3, 3), Qt::white, 3);
}

} // namespace image_edit_session_test

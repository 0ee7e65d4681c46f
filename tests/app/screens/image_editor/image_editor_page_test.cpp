// The image editor page on the navigator: tools change the picture, Done
// returns it as JPEG, the back button returns nothing.

#include "app/app_util/navigation/app_navigator.h"
#include "tests/app/app_util/navigation/navigator_harness.h"

#include <gtest/gtest.h>

#include <QBuffer>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

const QUrl kEditor(u"qrc:/Orvane/screens/image_editor/view/ImageEditorPage.qml"_s);

QByteArray imageEditorPagePicture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(u"#4CAF50"_s));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class ImageEditorPageTest : public ::testing::Test
{
protected:
    void drag(QQuickItem *item, QPointF from, QPointF to)
    {
        QQuickView *view = h.view.get();
        const QPoint a = item->mapToScene(from).toPoint();
        const QPoint b = item->mapToScene(to).toPoint();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 8; ++i)
            QTest::mouseMove(view, a + (b - a) * i / 8, 10);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, b, 10);
        spin(50);
    }
    QRectF pictureRect() { return h.item(u"imageEditorCanvas"_s)->property("pictureRect").toRectF(); }

    NavigatorHarness h;
};

} // namespace

TEST_F(ImageEditorPageTest, rotateCropAndBrushThenDoneReturnsTheJpeg)
{
    ASSERT_TRUE(h.error.isEmpty()) << h.error.toStdString();
    Pending<QVariant> result(h.navigator()->push(kEditor, {{u"imageBytes"_s, imageEditorPagePicture(QSize(300, 200))}}));
    ASSERT_TRUE(h.waitForItem(u"imageEditorCanvas"_s));
    ASSERT_TRUE(h.waitIdle());
    h.save(u"image_editor"_s);

    h.click(h.item(u"imageEditorTool_rotate"_s));
    ASSERT_TRUE(h.waitForItem(u"imageEditorRotateRight"_s));
    h.click(h.item(u"imageEditorRotateRight"_s));

    // A 1:1 crop dragged across the whole picture keeps a square.
    h.click(h.item(u"imageEditorTool_crop"_s));
    h.click(h.item(u"imageEditorRatio_1:1"_s));
    QQuickItem *canvas = h.item(u"imageEditorCanvas"_s);
    QRectF shown = pictureRect();
    drag(canvas, shown.topLeft() + QPointF(1, 1), shown.bottomRight() - QPointF(1, 1));
    ASSERT_TRUE(h.waitForItem(u"imageEditorSelection"_s));
    h.save(u"image_editor_crop"_s);
    h.click(h.item(u"imageEditorApplyCrop"_s));

    h.click(h.item(u"imageEditorTool_brush"_s));
    h.click(h.item(u"imageEditorColor0"_s));
    shown = pictureRect();
    drag(canvas, QPointF(shown.left() + 5, shown.center().y()), QPointF(shown.right() - 5, shown.center().y()));
    h.save(u"image_editor_brush"_s);

    h.click(h.item(u"imageEditorDone"_s));
    ASSERT_TRUE(waitUntil([&] { return result.done(); }));
    ASSERT_EQ(result.value().typeId(), QMetaType::QByteArray);
    const QImage out = QImage::fromData(result.value().toByteArray(), "JPEG");
    ASSERT_FALSE(out.isNull());
    EXPECT_NEAR(out.width(), out.height(), 2);
    EXPECT_LE(out.width(), 200);
    // The black stroke across the middle.
    EXPECT_LT(out.pixelColor(out.width() / 2, out.height() / 2).lightness(), 60);
    EXPECT_GT(out.pixelColor(out.width() / 2, 5).lightness(), 60);
}

TEST_F(ImageEditorPageTest, backReturnsNothingAndAnUnreadablePictureCannotBeSaved)
{
    Pending<QVariant> left(h.navigator()->push(kEditor, {{u"imageBytes"_s, imageEditorPagePicture(QSize(80, 60))}}));
    ASSERT_TRUE(h.waitForItem(u"imageEditorCancel"_s));
    ASSERT_TRUE(h.waitIdle());
    h.click(h.item(u"imageEditorTool_filter"_s));
    h.click(h.item(u"imageEditorFilter_invert"_s));
    h.click(h.item(u"imageEditorCancel"_s));
    ASSERT_TRUE(waitUntil([&] { return left.done(); }));
    EXPECT_FALSE(left.value().isValid());

    ASSERT_TRUE(h.waitIdle());
    Pending<QVariant> broken(h.navigator()->push(kEditor, {{u"imageBytes"_s, QByteArray("no picture")}}));
    ASSERT_TRUE(h.waitForItem(u"imageEditorError"_s));
    ASSERT_TRUE(h.waitIdle());
    h.save(u"image_editor_unreadable"_s);
    EXPECT_FALSE(h.item(u"imageEditorDone"_s)->isEnabled());
    h.click(h.item(u"imageEditorDone"_s));
    spin(100);
    EXPECT_FALSE(broken.done());
    h.click(h.item(u"imageEditorCancel"_s));
    ASSERT_TRUE(waitUntil([&] { return broken.done(); }));
    EXPECT_FALSE(broken.value().isValid());
}

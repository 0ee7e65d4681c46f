#pragma once

// Reserves an embed's size in the text layout; the embed's view is a QML item
// laid over that space, so nothing is drawn here.

#include <QObject>
#include <QTextObjectInterface>

namespace orvane::rich_text::editor {

class RichTextController;

class EmbedObjectHandler : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)

public:
    explicit EmbedObjectHandler(const RichTextController *controller) : m_controller(controller) {}

    QSizeF intrinsicSize(QTextDocument *doc, int posInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *, const QRectF &, QTextDocument *, int, const QTextFormat &) override {}

private:
    const RichTextController *m_controller;
};

} // namespace orvane::rich_text::editor

#pragma once

// The tiles an issue's attachments are shown as, in the issue view's section
// and in the gallery page: at most nine (the ninth a "N +" tile when there
// are more), each with its preview.

#include "app/network/responses/issue_parts.h"

#include <QList>
#include <QString>
#include <QVariantList>

namespace orvane::issue_details {

using responses::issue_parts::Attachment;

struct AttachmentTiles {
    static int tileCount(int attachments) { return attachments > 9 ? 9 : attachments; }
    // "N +" for the ninth place when there are more than nine, else empty.
    static QString moreText(int attachments);
    // The asset picture of a file's kind, or empty.
    static QString kindPicture(const QString &mimeType, const QString &contentUrl, const QString &fileName);
    // [{kind: "attachment" | "more", index, id, filename, sizeText, mimeType,
    //   preview: "image" | "video" | "kind" | "icon", imageSource, kindPicture, play, text}]
    static QVariantList tilesFor(const QList<Attachment> &attachments);
};

} // namespace orvane::issue_details

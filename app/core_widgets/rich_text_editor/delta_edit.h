#pragma once

// Position-based edits of a delta document: slices, splices and attribute
// changes over a range. Positions count as in the document (an embed is one).

#include "app/app_util/rich_text/delta.h"

#include <QSet>
#include <QString>
#include <QVariantMap>

namespace orvane::rich_text::editor {

// The operations covering [from, to).
Delta sliceDelta(const Delta &delta, qsizetype from, qsizetype to);
// `delta` with [from, to) replaced by `replacement`.
Delta spliceDelta(const Delta &delta, qsizetype from, qsizetype to, const Delta &replacement);

// Attributes that belong to a line and sit on the "\n" that ends it.
bool isLineAttribute(const QString &key);

// The attributes of the character at `position` (empty past the end).
QVariantMap attributesAt(const Delta &delta, qsizetype position);
// The operation holding `position`, or null.
const DeltaOp *opAt(const Delta &delta, qsizetype position);

// The style of a selection: for a collapsed one, the inline attributes of the
// character before it (none at a line start or after an embed) and the line
// attributes of its line; for a range, the attributes every text character
// and every touched line share.
QVariantMap selectionStyle(const Delta &delta, qsizetype start, qsizetype end);
// Every distinct attribute map present in the selection, in order (for a
// collapsed selection, the operation before it).
QList<QVariantMap> selectionStyles(const Delta &delta, qsizetype start, qsizetype end);

// The range [start, end) of the run around `position` whose characters all
// carry `key` with the value at `position`; empty when it carries none.
std::pair<qsizetype, qsizetype> attributeRunAt(const Delta &delta, qsizetype position, const QString &key);

// A delta ends with "\n"; one that does not gets it.
Delta withFinalNewline(Delta delta);

} // namespace orvane::rich_text::editor

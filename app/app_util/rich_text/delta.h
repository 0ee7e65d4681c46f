#pragma once

// The rich-text editor's document: an ordered list of insert operations, each
// a text run or a one-position embed, with an attribute map. Positions and
// lengths count UTF-16 code units; an embed counts one. Character attributes
// sit on text runs; line attributes ("list", "blockquote", "header") sit on
// the "\n" that ends the line.

#include "app/core/either.h"
#include "app/core/json/json.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <variant>

namespace orvane::rich_text {

// What an embed occupies in the document's plain text.
inline constexpr char16_t kEmbedCharacter = 0xFFFC;

// Embed type keys.
namespace embed_type {
inline const QString kMention = QStringLiteral("assignee");
inline const QString kDocument = QStringLiteral("docx");
inline const QString kVoice = QStringLiteral("voice");
inline const QString kImage = QStringLiteral("image");
inline const QString kVideo = QStringLiteral("video");
// What the editor cannot show (a rule, a panel, a macro it does not know, a
// table it cannot edit), kept as its wiki markup and written back as it was.
inline const QString kMarkup = QStringLiteral("markup");
} // namespace embed_type

// One embed: its type key and its data (a text, or for a mention the user's
// record as a map).
struct Embed {
    QString type;
    QVariant data;

    QString dataText() const { return data.toString(); }
    QVariantMap dataMap() const { return data.toMap(); }
    bool dataIsMap() const { return data.typeId() == QMetaType::QVariantMap; }
    friend bool operator==(const Embed &a, const Embed &b) { return a.type == b.type && a.data == b.data; }
};

struct DeltaOp {
    std::variant<QString, Embed> insert;
    QVariantMap attributes;

    bool isText() const { return std::holds_alternative<QString>(insert); }
    bool isEmbed() const { return !isText(); }
    const QString &text() const { return std::get<QString>(insert); }
    const Embed &embed() const { return std::get<Embed>(insert); }
    qsizetype length() const { return isText() ? text().size() : 1; }
    friend bool operator==(const DeltaOp &a, const DeltaOp &b)
    {
        return a.insert == b.insert && a.attributes == b.attributes;
    }
};

class Delta
{
public:
    Delta() = default;

    const QList<DeltaOp> &ops() const { return m_ops; }
    bool isEmpty() const { return m_ops.isEmpty(); }

    // Appends an operation: an empty text is skipped, and a text whose
    // attributes equal those of a text just before it joins that text.
    Delta &push(DeltaOp op);
    Delta &insert(const QString &text, const QVariantMap &attributes = {});
    Delta &insert(const Embed &embed, const QVariantMap &attributes = {});
    // Appends every operation of `other` by push, so the seam merges.
    Delta &concat(const Delta &other);
    // Drops blanks and tabs at the end of the last operation when it is a
    // text (and the operation when nothing is left of it).
    void trimTrailingBlanks();

    qsizetype length() const;
    // Texts as they are, each embed as U+FFFC.
    QString toPlainText() const;

    // [{"insert": "text" | {"type": data}, "attributes": {...}}, ...]
    json::JsonValue toJson() const;
    QByteArray toJsonBytes() const { return toJson().serialize(); }
    // Operations without "insert" are skipped; an insert that is neither a
    // text nor a one-entry object, or attributes that are not an object, fail
    // naming the operation.
    static Delta fromJson(const json::Node &list);
    static Either<json::JsonError, Delta> parse(QByteArrayView bytes);

    friend bool operator==(const Delta &a, const Delta &b) { return a.m_ops == b.m_ops; }

private:
    QList<DeltaOp> m_ops;
};

} // namespace orvane::rich_text

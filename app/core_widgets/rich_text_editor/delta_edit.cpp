#include "app/core_widgets/rich_text_editor/delta_edit.h"

using namespace Qt::Literals::StringLiterals;

namespace orvane::rich_text::editor {

Delta sliceDelta(const Delta &delta, qsizetype from, qsizetype to)
{
    Delta out;
    qsizetype at = 0;
    for (const DeltaOp &op : delta.ops()) {
        const qsizetype len = op.length();
        const qsizetype start = at;
        at += len;
        if (at <= from)
            continue;
        if (start >= to)
            break;
        if (op.isEmbed()) {
            out.push(op);
            continue;
        }
        const qsizetype a = std::max(from, start) - start;
        const qsizetype b = std::min(to, at) - start;
        out.push(DeltaOp{op.text().mid(a, b - a), op.attributes});
    }
    return out;
}

Delta spliceDelta(const Delta &delta, qsizetype from, qsizetype to, const Delta &replacement)
{
    Delta out;
    qsizetype at = 0;
    bool inserted = false;
    for (const DeltaOp &op : delta.ops()) {
        const qsizetype len = op.length();
        const qsizetype start = at;
        at += len;
        if (at <= from) {
            out.push(op);
            continue;
        }
        if (!inserted && start >= from) {
            out.concat(replacement);
            inserted = true;
        }
        if (op.isEmbed()) {
            if (start >= to)
                out.push(op);
            continue;
        }
        // The parts of a text before `from` and after `to`.
        if (start < from)
            out.push(DeltaOp{op.text().left(from - start), op.attributes});
        if (!inserted) {
            out.concat(replacement);
            inserted = true;
        }
        if (at > to)
            out.push(DeltaOp{op.text().mid(std::max(to, start) - start), op.attributes});
    }
    if (!inserted)
        out.concat(replacement);
    return out;
}

bool isLineAttribute(const QString &key)
{
    static const QSet<QString> keys{u"header"_s,    u"list"_s,  u"blockquote"_s, u"code-block"_s,
                                    u"indent"_s,    u"align"_s, u"direction"_s,  u"table"_s,
                                    u"heading-read"_s};
    return keys.contains(key);
}

const DeltaOp *opAt(const Delta &delta, qsizetype position)
{
    qsizetype at = 0;
    for (const DeltaOp &op : delta.ops()) {
        if (position < at + op.length())
            return &op;
        at += op.length();
    }
    return nullptr;
}

QVariantMap attributesAt(const Delta &delta, qsizetype position)
{
    const DeltaOp *op = opAt(delta, position);
    return op ? op->attributes : QVariantMap();
}

namespace {

QVariantMap inlineOnly(const QVariantMap &attributes)
{
    QVariantMap out;
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        if (!isLineAttribute(it.key()))
            out.insert(it.key(), it.value());
    }
    return out;
}

QVariantMap lineOnly(const QVariantMap &attributes)
{
    QVariantMap out;
    for (auto it = attributes.begin(); it != attributes.end(); ++it) {
        if (isLineAttribute(it.key()))
            out.insert(it.key(), it.value());
    }
    return out;
}

QVariantMap intersect(const QVariantMap &a, const QVariantMap &b)
{
    QVariantMap out;
    for (auto it = a.begin(); it != a.end(); ++it) {
        if (b.contains(it.key()) && b.value(it.key()) == it.value())
            out.insert(it.key(), it.value());
    }
    return out;
}

// The position of the "\n" that ends the line holding `position`.
qsizetype lineEnd(const QString &plain, qsizetype position)
{
    const qsizetype nl = plain.indexOf(u'\n', position);
    return nl < 0 ? plain.size() - 1 : nl;
}

} // namespace

QVariantMap selectionStyle(const Delta &delta, qsizetype start, qsizetype end)
{
    const QString plain = delta.toPlainText();
    if (plain.isEmpty())
        return {};
    start = std::clamp<qsizetype>(start, 0, plain.size() - 1);
    end = std::clamp<qsizetype>(end, start, plain.size() - 1);
    QVariantMap style;
    if (start == end) {
        if (start > 0 && plain[start - 1] != u'\n') {
            const DeltaOp *op = opAt(delta, start - 1);
            if (op && op->isText())
                style = inlineOnly(op->attributes);
        }
        style.insert(lineOnly(attributesAt(delta, lineEnd(plain, start))));
        return style;
    }
    std::optional<QVariantMap> inlineStyle;
    qsizetype at = 0;
    for (const DeltaOp &op : delta.ops()) {
        const qsizetype len = op.length();
        if (at + len > start && at < end && op.isText()) {
            // Only characters other than line ends carry inline attributes.
            const QString part = op.text().mid(std::max(start, at) - at, std::min(end, at + len) - std::max(start, at));
            if (part != QString(part.size(), u'\n'))
                inlineStyle = inlineStyle ? intersect(*inlineStyle, inlineOnly(op.attributes))
                                          : inlineOnly(op.attributes);
        }
        at += len;
        if (at >= end)
            break;
    }
    std::optional<QVariantMap> lineStyle;
    for (qsizetype p = start;;) {
        const qsizetype nl = lineEnd(plain, p);
        const QVariantMap attrs = lineOnly(attributesAt(delta, nl));
        lineStyle = lineStyle ? intersect(*lineStyle, attrs) : attrs;
        if (nl >= end || nl >= plain.size() - 1)
            break;
        p = nl + 1;
    }
    style = inlineStyle.value_or(QVariantMap());
    style.insert(lineStyle.value_or(QVariantMap()));
    return style;
}

QList<QVariantMap> selectionStyles(const Delta &delta, qsizetype start, qsizetype end)
{
    QList<QVariantMap> out;
    if (start == end && start > 0)
        start -= 1;
    qsizetype at = 0;
    for (const DeltaOp &op : delta.ops()) {
        const qsizetype len = op.length();
        if (at + len > start && at < std::max(end, start + 1) && !out.contains(op.attributes))
            out.append(op.attributes);
        at += len;
        if (at >= std::max(end, start + 1))
            break;
    }
    return out;
}

std::pair<qsizetype, qsizetype> attributeRunAt(const Delta &delta, qsizetype position, const QString &key)
{
    // Ops of one run sit next to each other; find the op at the position,
    // then grow over neighbours with the same value.
    const QList<DeltaOp> &ops = delta.ops();
    qsizetype at = 0;
    qsizetype index = -1;
    QList<qsizetype> starts;
    starts.reserve(ops.size());
    for (qsizetype i = 0; i < ops.size(); ++i) {
        starts.append(at);
        if (index < 0 && position < at + ops[i].length())
            index = i;
        at += ops[i].length();
    }
    if (index < 0 || !ops[index].attributes.contains(key))
        return {position, position};
    const QVariant value = ops[index].attributes.value(key);
    qsizetype first = index;
    qsizetype last = index;
    while (first > 0 && ops[first - 1].attributes.value(key) == value && ops[first - 1].attributes.contains(key))
        --first;
    while (last + 1 < ops.size() && ops[last + 1].attributes.value(key) == value
           && ops[last + 1].attributes.contains(key))
        ++last;
    return {starts[first], starts[last] + ops[last].length()};
}

Delta withFinalNewline(Delta delta)
{
    const QString plain = delta.toPlainText();
    if (!plain.endsWith(u'\n'))
        delta.insert(u"\n"_s);
    return delta;
}

} // namespace orvane::rich_text::editor

#include "app/screens/asset_management/object_details_screen/activity_tab/bloc/object_activity_text.h"

#include "app/app_localization/app_localization.h"
#include "app/app_localization/date_forms.h"

#include <QDateTime>

using namespace Qt::Literals::StringLiterals;

namespace orvane::asset_management::object_activity {

namespace {

QVariantList listOf(const QVariantMap &node, const QString &key) { return node.value(key).toList(); }
QVariantMap attrsOf(const QVariantMap &node) { return node.value(u"attrs"_s).toMap(); }
QString typeOf(const QVariantMap &node) { return node.value(u"type"_s).toString(); }

// A whole number of the attributes, or `fallback` when missing or not a number.
qint64 intAttr(const QVariantMap &node, const QString &key, qint64 fallback)
{
    const QVariant v = attrsOf(node).value(key);
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok && v.isValid() && !v.isNull() ? n : fallback;
}

// The inline content of a list item (its paragraphs; other blocks give nothing).
QString itemContent(const QVariantMap &item) { return parseParagraph(listOf(item, u"content"_s)); }

} // namespace

ActivityTexts ActivityTexts::localized()
{
    const auto l = localization::AppLocalization::current();
    ActivityTexts t;
    t.updatedThe = l->text(u"updatedThe"_s, t.updatedThe);
    t.attribute = l->text(u"attribute"_s, t.attribute);
    t.added = l->text(u"added"_s, t.added);
    t.anAttachment = l->text(u"anAttachment"_s, t.anAttachment);
    t.toThisObject = l->text(u"toThisObject"_s, t.toThisObject);
    t.created = l->text(u"created"_s, t.created);
    t.thisObject = l->text(u"thisObject"_s, t.thisObject);
    t.none = l->text(u"none"_s, t.none);
    t.createdOn = l->text(u"createdOn"_s, t.createdOn);
    t.commented = l->text(u"commented"_s, t.commented);
    return t;
}

QString applyMark(const QString &markType)
{
    if (markType == u"code")
        return u"`"_s;
    if (markType == u"strong")
        return u"**"_s;
    if (markType == u"em")
        return u"_"_s;
    if (markType == u"strike")
        return u"~~"_s;
    return {};
}

QString parseText(const QVariantMap &node)
{
    QString text = node.value(u"text"_s).toString();
    for (const QVariant &m : listOf(node, u"marks"_s)) {
        const QVariantMap mark = m.toMap();
        text = text.trimmed();
        if (typeOf(mark) == u"link") {
            text = u"["_s + text + u"]("_s + attrsOf(mark).value(u"href"_s).toString() + u")"_s;
        } else {
            const QString d = applyMark(typeOf(mark));
            text = d + text + d;
        }
    }
    return text + u' ';
}

QString parseParagraph(const QVariantList &nodes)
{
    QString out;
    for (const QVariant &n : nodes) {
        const QVariantMap node = n.toMap();
        const QString type = typeOf(node);
        if (type == u"text")
            out += parseText(node);
        else if (type == u"paragraph")
            out += parseParagraph(listOf(node, u"content"_s));
    }
    return out + u'\n';
}

QString parseHeading(qint64 level, const QVariantList &nodes)
{
    QString out = u"\n"_s + QString(qMax<qint64>(level, 0), u'#') + u' ';
    for (const QVariant &n : nodes) {
        const QVariantMap node = n.toMap();
        if (typeOf(node) == u"text")
            out += parseText(node);
    }
    return out + u'\n';
}

QString parseOrderedList(qint64 first, const QVariantList &items)
{
    QString out;
    qint64 number = first;
    for (const QVariant &item : items)
        out += u' ' + QString::number(number++) + u". "_s + itemContent(item.toMap());
    return out;
}

QString parseCodeBlock(const QString &language, const QVariantList &nodes)
{
    QString out = u"```"_s + language + u'\n';
    for (const QVariant &n : nodes)
        out += n.toMap().value(u"text"_s).toString() + u'\n';
    return out + u"```\n"_s;
}

QString parseDocContent(const QVariantList &nodes)
{
    QString out;
    for (const QVariant &n : nodes) {
        const QVariantMap node = n.toMap();
        const QString type = typeOf(node);
        const QVariantList content = listOf(node, u"content"_s);
        if (type == u"paragraph") {
            out += parseParagraph(content);
        } else if (type == u"heading") {
            out += parseHeading(intAttr(node, u"level"_s, 0), content);
        } else if (type == u"bulletList") {
            for (const QVariant &item : content)
                out += u" • "_s + itemContent(item.toMap());
        } else if (type == u"orderedList") {
            out += parseOrderedList(intAttr(node, u"order"_s, 1), content);
        } else if (type == u"codeBlock") {
            out += parseCodeBlock(attrsOf(node).value(u"language"_s).toString(), content);
        } else if (type == u"blockquote") {
            for (const QVariant &c : content) {
                const QVariantMap child = c.toMap();
                out += u"> "_s + (typeOf(child) == u"paragraph" ? parseParagraph(listOf(child, u"content"_s))
                                                               : u"\n"_s);
            }
        }
        // Rules, panels, tables, media, expands, task and decision lists: nothing.
    }
    return out;
}

QString parseCommentActivity(const Activities &activity)
{
    const CommentActivity *comment = activity.comment();
    if (!comment || !comment->body || !comment->body->content)
        return {};
    QVariantList nodes;
    for (const auto &n : *comment->body->content)
        nodes << n.toVariant();
    return parseDocContent(nodes);
}

QString parseHistoryActivity(const Activities &activity, const ActivityTexts &texts)
{
    const HistoryActivity *history = activity.history();
    if (!history)
        return {};
    const auto nonEmpty = [](const std::optional<QString> &v) { return v && !v->isEmpty(); };
    const QString attribute = history->affectedAttribute.value_or(QString());
    QString verb;
    QString noun;
    if (nonEmpty(history->oldValue)) {
        verb = texts.updatedThe;
        noun = texts.attribute;
    } else if (nonEmpty(history->newValue)) {
        verb = texts.added;
        noun = attribute.isEmpty() ? texts.anAttachment : texts.toThisObject;
    } else {
        verb = texts.created;
        noun = texts.thisObject;
    }
    QString out = u"\t"_s + verb + u' ' + attribute + u' ' + noun;
    if (history->oldValue && nonEmpty(history->newValue))
        out += u'\n' + (history->oldValue->isEmpty() ? texts.none : *history->oldValue) + u" → "_s +
               *history->newValue;
    return out;
}

QDateTime parseCreated(const QString &isoTime)
{
    QDateTime t = QDateTime::fromString(isoTime, Qt::ISODateWithMs);
    if (!t.isValid() && isoTime.size() > 5) {
        // Jira writes the offset without a colon ("+0000").
        const QChar sign = isoTime[isoTime.size() - 5];
        if (sign == u'+' || sign == u'-') {
            QString fixed = isoTime;
            fixed.insert(fixed.size() - 2, u':');
            t = QDateTime::fromString(fixed, Qt::ISODateWithMs);
        }
    }
    return t;
}

QString createdOnText(const QString &isoTime, const QString &separator, const QString &localeName,
                      const ActivityTexts &texts)
{
    const QDateTime t = parseCreated(isoTime);
    if (!t.isValid())
        return texts.createdOn;
    const QLocale locale = localeName.isEmpty() ? localization::languageLocale() : localization::localeOfLanguage(localeName);
    return texts.createdOn + separator + localization::dateTimeText(t.toLocalTime(), locale);
}

json::JsonValue commentDocument(const QString &text)
{
    json::ObjectWriter textNode;
    textNode.add("type", u"text"_s).add("text", text);
    json::ArrayWriter inline_;
    inline_.push(std::move(textNode));
    json::ObjectWriter paragraph;
    paragraph.add("type", u"paragraph"_s).add("content", std::move(inline_));
    json::ArrayWriter blocks;
    blocks.push(std::move(paragraph));
    json::ObjectWriter doc;
    doc.add("version", qint64(1)).add("type", u"doc"_s).add("content", std::move(blocks));
    return std::move(doc).build();
}

} // namespace orvane::asset_management::object_activity

#include "tests/support/rich_text_fixture.h"

#include "app/screens/comments_screen/rich_text/wiki_markup_converter.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include "tests/support/test_paths.h"

using namespace Qt::Literals::StringLiterals;
using namespace orvane::rich_text;

namespace orvane::test {

namespace {

QMap<QString, QString> pairs(const QString &text)
{
    QMap<QString, QString> out;
    for (const QString &item : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = item.lastIndexOf(u'=');
        if (eq > 0)
            out.insert(item.left(eq).trimmed(), item.mid(eq + 1).trimmed());
    }
    return out;
}

bool mediaRun(const DeltaOp &op)
{
    return op.isText() && (op.attributes.contains(u"file"_s) || op.attributes.contains(u"videoData"_s));
}

} // namespace

QList<RichTextFixture> loadRichTextFixtures()
{
    QList<RichTextFixture> out;
    const QDir dir((orvane::test::fixturesDir() + QStringLiteral("/rich_text")));
    for (const QString &name : dir.entryList({u"*.txt"_s}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        RichTextFixture f;
        f.file = name;
        QString current;
        QString body;
        auto close = [&]() {
            if (current.isEmpty())
                return;
            if (body.endsWith(u'\n'))
                body.chop(1);
            f.sections.insert(current, body);
            body.clear();
        };
        for (const QString &line : text.split(u'\n')) {
            if (line.startsWith(u"=== "_s)) {
                close();
                current = line.mid(4).trimmed();
                continue;
            }
            if (!current.isEmpty()) {
                body += line + u'\n';
                continue;
            }
            const QString key = line.section(u':', 0, 0).trimmed();
            const QString value = line.section(u':', 1).trimmed();
            if (key == u"reference"_s)
                f.reference = value;
            else if (key == u"site"_s)
                f.site.isCloud = value == u"cloud"_s;
            else if (key == u"base"_s)
                f.site.baseUrl = value;
            else if (key == u"users"_s)
                f.site.users = pairs(value);
            else if (key == u"attachments"_s)
                f.site.attachments = pairs(value);
            else if (key == u"issue"_s)
                f.site.issueKey = value;
        }
        // The text after the last section marker ends with the file's own line feed.
        if (body.endsWith(u'\n'))
            body.chop(1);
        close();
        out.append(f);
    }
    return out;
}

QString visibleText(const Delta &delta, bool isCloud)
{
    QString out;
    for (const DeltaOp &op : delta.ops()) {
        if (mediaRun(op)) {
            const QString name = op.attributes.value(u"file"_s, op.attributes.value(u"videoData"_s)).toString();
            out += u" ^"_s + name.trimmed() + u' ';
        } else if (op.isText()) {
            out += op.text();
        } else if (op.embed().type == embed_type::kMention) {
            out += u" @"_s + embedPlainText(op.embed(), isCloud) + u' ';
        } else if (op.embed().type == embed_type::kImage) {
            out += u" !"_s + op.attributes.value(u"name"_s).toString() + u' ';
        } else {
            QString name = op.attributes.value(u"audio"_s).toString();
            if (name.isEmpty())
                name = op.embed().dataText().section(u'/', -1).replace(u"%20"_s, u" "_s);
            out += u" ^"_s + name + u' ';
        }
    }
    static const QRegularExpression blanks(u"\\s+"_s);
    return out.replace(blanks, u" "_s).trimmed();
}

QStringList characterMarks(const Delta &delta)
{
    QStringList out;
    for (const DeltaOp &op : delta.ops()) {
        if (!op.isText() || mediaRun(op))
            continue;
        const QVariantMap &a = op.attributes;
        QStringList marks;
        if (a.value(u"bold"_s).toBool())
            marks << u"b"_s;
        if (a.value(u"italic"_s).toBool())
            marks << u"i"_s;
        if (a.value(u"underline"_s).toBool())
            marks << u"u"_s;
        if (a.value(u"strike"_s).toBool())
            marks << u"s"_s;
        const QString colour = WikiMarkupConverter::jiraColour(a.value(u"color"_s).toString()).toLower();
        if (!colour.isEmpty() && colour != WikiMarkupConverter::kDefaultColour)
            marks << u"c="_s + colour;
        if (a.contains(u"link"_s))
            marks << u"l="_s + a.value(u"link"_s).toString();
        const QString tag = marks.join(u',');
        for (const QChar c : op.text())
            if (!c.isSpace())
                out << QString(c) + u'|' + tag;
    }
    return out;
}

} // namespace orvane::test

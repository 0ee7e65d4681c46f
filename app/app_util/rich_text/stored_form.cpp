#include "app/app_util/rich_text/stored_form.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane::rich_text {

namespace {

// One line of a text, or a part of one: a block mark written on the line of
// the text it opens or closes ("{code:java}x = 1;", "{quote}words{quote}")
// stands apart, so that it lines up with the same block written with the
// mark on a line of its own. A part joined to the one before it is written
// on the same line again.
struct Line {
    QString text;
    bool joined = false;
    friend bool operator==(const Line &a, const Line &b) { return a.text == b.text; }
};

QList<Line> linesOf(const QString &text)
{
    static const QRegularExpression opener(u"^(\\{(?:code(?::[^}\\n]*)?|noformat|quote)\\})(.+)$"_s);
    static const QRegularExpression closer(u"^(.+?)(\\{quote\\})$"_s);
    QList<Line> out;
    for (const QString &line : text.split(u'\n')) {
        QString rest = line;
        bool joined = false;
        if (const auto m = opener.match(rest); m.hasMatch()) {
            out.append({m.captured(1), false});
            rest = m.captured(2);
            joined = true;
        }
        if (const auto m = closer.match(rest); m.hasMatch() && !m.captured(1).endsWith(u'\\')) {
            out.append({m.captured(1), joined});
            out.append({m.captured(2), true});
            continue;
        }
        out.append({rest, joined});
    }
    return out;
}

QString textOf(const QList<Line> &lines)
{
    QString out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0 && !lines[i].joined)
            out += u'\n';
        out += lines[i].text;
    }
    return out;
}

bool blank(const Line &line) { return !line.joined && line.text.trimmed().isEmpty(); }

} // namespace

QString keepStoredForm(const QString &stored, const QString &asRead, const QString &edited)
{
    if (edited == asRead)
        return stored;
    const QList<Line> s = linesOf(stored);
    const QList<Line> r = linesOf(asRead);
    const QList<Line> e = linesOf(edited);
    const qsizetype ns = s.size();
    const qsizetype nr = r.size();
    const qsizetype ne = e.size();

    // The lines the edit left alone at the start and at the end.
    qsizetype same = 0;
    while (same < nr && same < ne && r[same] == e[same])
        ++same;
    qsizetype sameEnd = 0;
    while (sameEnd < nr - same && sameEnd < ne - same && r[nr - 1 - sameEnd] == e[ne - 1 - sameEnd])
        ++sameEnd;

    // Of those, the ones the stored text holds as they were read: each
    // non-empty line equal to the stored one, empty lines aside.
    qsizetype readHead = 0;    // lines of `asRead` covered from the start
    qsizetype storedHead = 0;  // lines of `stored` they stand for
    for (qsizetype i = 0, j = 0;;) {
        while (i < same && blank(r[i]))
            ++i;
        while (j < ns && blank(s[j]))
            ++j;
        if (i >= same || j >= ns || r[i] != s[j])
            break;
        readHead = ++i;
        storedHead = ++j;
    }
    qsizetype readTail = nr;   // first line of `asRead` covered up to the end
    qsizetype storedTail = ns;
    for (qsizetype i = nr, j = ns;;) {
        while (i > nr - sameEnd && i > readHead && blank(r[i - 1]))
            --i;
        while (j > storedHead && blank(s[j - 1]))
            --j;
        if (i <= nr - sameEnd || i <= readHead || j <= storedHead || r[i - 1] != s[j - 1])
            break;
        readTail = --i;
        storedTail = --j;
    }

    // The edited lines between, without the empty lines at their edges, and
    // the empty lines at the edges of what they replace, as read and as stored.
    struct Edges {
        qsizetype from;
        qsizetype to;
        qsizetype before = 0;
        qsizetype after = 0;
    };
    auto edges = [](const QList<Line> &lines, qsizetype from, qsizetype to) {
        Edges out{from, to};
        while (out.from < out.to && blank(lines[out.from])) {
            ++out.from;
            ++out.before;
        }
        while (out.to > out.from && blank(lines[out.to - 1])) {
            --out.to;
            ++out.after;
        }
        return out;
    };
    const Edges ed = edges(e, readHead, ne - (nr - readTail));
    const Edges rd = edges(r, readHead, readTail);
    const Edges st = edges(s, storedHead, storedTail);

    QList<Line> out = s.mid(0, storedHead);
    // Where the edit keeps the separation the reader saw, the stored text's
    // empty lines stand (none where it had none); where it changes it, the
    // edit's count does.
    auto separate = [&](qsizetype editedCount, qsizetype readCount, qsizetype storedCount, qsizetype storedAt) {
        if (editedCount == readCount) {
            out.append(s.mid(storedAt, storedCount));
            return;
        }
        if (editedCount > 0 && storedCount > 0) {
            out.append(s.mid(storedAt, storedCount));
            return;
        }
        for (qsizetype k = 0; k < editedCount; ++k)
            out.append(Line{});
    };
    if (ed.from < ed.to) {
        const qsizetype kept = out.size();
        separate(ed.before, rd.before, st.before, storedHead);
        QList<Line> middle = e.mid(ed.from, ed.to - ed.from);
        // Right after the stored part, the edit's first line begins where the
        // stored text's did: on the line of a block mark, or on its own.
        if (out.size() == kept && kept > 0)
            middle.first().joined = storedHead < ns && s[storedHead].joined;
        out.append(middle);
        separate(ed.after, rd.after, st.after, st.to);
    } else if (rd.from >= rd.to && st.from >= st.to) {
        // Only empty lines between, and still so.
        separate(ed.before, rd.before, st.before, storedHead);
    } else {
        // What stood between was taken out: the two kept parts are set apart
        // as the edit sets them.
        separate(ed.before, -1, std::max(st.before, st.after), st.before > 0 ? storedHead : st.to);
    }
    out.append(s.mid(storedTail));
    return textOf(out);
}

} // namespace orvane::rich_text

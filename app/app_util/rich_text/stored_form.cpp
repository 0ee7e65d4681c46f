#include "app/app_util/rich_text/stored_form.h"

#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvane::rich_text {

// (A namespace of its own: the unity build puts this file beside the other
// converters, whose anonymous helpers share names with these.)
namespace stored_form_lines {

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

// A line as a reader sees it: without the marks that only give it its
// form ("*x*" and "{*}{color:#172b4d}x{color}{*}" read the same) and without
// blanks.
QString seen(const QString &line)
{
    static const QRegularExpression colour(u"\\{color(?::[^}]*)?\\}"_s);
    static const QRegularExpression braced(u"\\{[*_+\\-^~]\\}"_s);
    static const QRegularExpression marks(u"[*_+\\-^~\\\\\\s]"_s);
    return QString(line).remove(colour).remove(braced).remove(marks);
}

// The pairs of equal non-empty lines of `a` and `b` (equal as `key` gives
// them), in order, as many as there can be; none when the texts are too long
// to compare line by line.
QList<std::pair<qsizetype, qsizetype>> commonLines(const QList<Line> &a, const QList<Line> &b, bool asSeen = false)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    QList<std::pair<qsizetype, qsizetype>> out;
    if (n * m > 4'000'000)
        return out;
    QStringList ka;
    QStringList kb;
    for (const Line &line : a)
        ka.append(asSeen ? seen(line.text) : line.text);
    for (const Line &line : b)
        kb.append(asSeen ? seen(line.text) : line.text);
    std::vector<int> table(size_t((n + 1) * (m + 1)), 0);
    auto at = [&](qsizetype i, qsizetype j) -> int & { return table[size_t(i * (m + 1) + j)]; };
    for (qsizetype i = n - 1; i >= 0; --i)
        for (qsizetype j = m - 1; j >= 0; --j)
            at(i, j) = ka[i] == kb[j] && !blank(a[i]) ? at(i + 1, j + 1) + 1 : std::max(at(i + 1, j), at(i, j + 1));
    for (qsizetype i = 0, j = 0; i < n && j < m;) {
        if (ka[i] == kb[j] && !blank(a[i])) {
            out.append({i, j});
            ++i;
            ++j;
        } else if (at(i + 1, j) >= at(i, j + 1)) {
            ++i;
        } else {
            ++j;
        }
    }
    return out;
}

struct Edges {
    qsizetype from;
    qsizetype to;
    qsizetype before = 0;
    qsizetype after = 0;
};

// A part of a text without the empty lines at its edges, and how many there were.
Edges edges(const QList<Line> &lines, qsizetype from, qsizetype to)
{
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
}

} // namespace stored_form_lines

QString keepStoredForm(const QString &stored, const QString &asRead, const QString &edited)
{
    using namespace stored_form_lines;
    // Named too: another converter of the unity batch has a Line of its own.
    using stored_form_lines::Line;
    if (edited == asRead)
        return stored;
    const QList<Line> s = linesOf(stored);
    const QList<Line> r = linesOf(asRead);
    const QList<Line> e = linesOf(edited);

    // The lines the edit left alone that the stored text holds as they read:
    // each ties a line of the edit to a line of the stored text, which is
    // written in its place.
    QList<qsizetype> storedOf(r.size(), -1);
    // (Read as a reader sees them: a line the editor writes in its own form
    // still ties to the stored one.)
    for (const auto &[i, j] : commonLines(r, s, true))
        storedOf[i] = j;
    struct Anchor {
        qsizetype read;
        qsizetype edit;
        qsizetype store;
    };
    QList<Anchor> anchors;
    for (const auto &[i, k] : commonLines(r, e))
        if (storedOf[i] >= 0)
            anchors.append({i, k, storedOf[i]});
    anchors.append({r.size(), e.size(), s.size()});

    QList<Line> out;
    bool lastFromStored = false;
    auto appendStored = [&](qsizetype from, qsizetype count) {
        if (count <= 0)
            return;
        out.append(s.mid(from, count));
        lastFromStored = true;
    };
    auto appendEmpty = [&](qsizetype count) {
        for (qsizetype k = 0; k < count; ++k)
            out.append(Line{});
        if (count > 0)
            lastFromStored = false;
    };
    // Where the edit keeps the separation the reader saw, the stored text's
    // empty lines stand (none where it had none); where it changes it, the
    // edit's count does.
    auto separate = [&](qsizetype editedCount, qsizetype readCount, qsizetype storedCount, qsizetype storedAt) {
        if (editedCount == readCount)
            appendStored(storedAt, storedCount);
        else
            appendEmpty(editedCount);
    };

    Anchor previous{-1, -1, -1};
    for (const Anchor &anchor : std::as_const(anchors)) {
        const qsizetype rFrom = previous.read + 1;
        const qsizetype eFrom = previous.edit + 1;
        const qsizetype sFrom = previous.store + 1;
        const bool untouched = anchor.edit - eFrom == anchor.read - rFrom
            && std::equal(e.cbegin() + eFrom, e.cbegin() + anchor.edit, r.cbegin() + rFrom);
        if (untouched) {
            // Left as read: as stored, whatever form the stored text gives it.
            appendStored(sFrom, anchor.store - sFrom);
        } else {
            const Edges ed = edges(e, eFrom, anchor.edit);
            const Edges rd = edges(r, rFrom, anchor.read);
            const Edges st = edges(s, sFrom, anchor.store);
            if (ed.from < ed.to) {
                const bool afterStored = lastFromStored && out.size() > 0;
                const qsizetype before = out.size();
                separate(ed.before, rd.before, st.before, sFrom);
                QList<Line> middle = e.mid(ed.from, ed.to - ed.from);
                // Right after a block mark the editor writes on the line of the
                // text it opens (as read and as edited), the edited line stands
                // on a line of its own where the stored text's did.
                static const QRegularExpression opener(u"^\\{(?:code(?::[^}\\n]*)?|noformat|quote)\\}$"_s);
                if (afterStored && out.size() == before && middle.first().joined && opener.match(out.last().text).hasMatch()
                    && rFrom < r.size() && r[rFrom].joined && middle.first().text != u"{quote}"_s)
                    middle.first().joined = sFrom < s.size() && s[sFrom].joined;
                out.append(middle);
                lastFromStored = false;
                separate(ed.after, rd.after, st.after, st.to);
            } else if (rd.from >= rd.to && st.from >= st.to) {
                // Only empty lines between, and still so.
                separate(ed.before, rd.before, st.before, sFrom);
            } else {
                // What stood between was taken out: the parts around it are set
                // apart as the edit sets them.
                separate(ed.before, -1, std::max(st.before, st.after), st.before > 0 ? sFrom : st.to);
            }
        }
        if (anchor.store < s.size()) {
            appendStored(anchor.store, 1);
            // Whether it goes on the line before it: as stored where the edit
            // keeps the line as read, else as the edit has it.
            if (e[anchor.edit].joined != r[anchor.read].joined)
                out.last().joined = e[anchor.edit].joined;
        }
        previous = anchor;
    }
    return textOf(out);
}

} // namespace orvane::rich_text

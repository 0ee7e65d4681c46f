#include "tests/e2e/support/screen_facts.h"

#include "tests/e2e/support/item_search.h"

#include <QTextDocumentFragment>

using namespace Qt::Literals::StringLiterals;

namespace orvane::e2e {

namespace {

// Every visible item below `root` whose objectName starts with `prefix`, depth first.
void visibleStartingWith(QQuickItem *root, const QString &prefix, QList<QQuickItem *> &out)
{
    if (!root)
        return;
    for (QQuickItem *child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName().startsWith(prefix))
            out.append(child);
        visibleStartingWith(child, prefix, out);
    }
}

// The text an item shows: a rich-text one (Text.RichText, TextEdit.RichText)
// holds HTML, read as the words it draws; a Markdown view its source.
QString shownText(QQuickItem *item)
{
    const QString text = item->property("text").toString();
    constexpr int richText = 1;
    if (item->property("textFormat").toInt() == richText)
        return QTextDocumentFragment::fromHtml(text).toPlainText();
    return text;
}

} // namespace

QStringList shownComments(QQuickItem *root)
{
    QList<QQuickItem *> rows;
    visibleStartingWith(root, u"comment_"_s, rows);
    QStringList out;
    for (QQuickItem *row : rows) {
        // The thread's rows carry their comment's id; other items of that prefix do not.
        if (!row->property("commentId").isValid() || row->property("isEditing").toBool())
            continue;
        QStringList parts;
        for (const QString &name : {u"commentMarkdown"_s, u"commentHtml"_s})
            for (QQuickItem *part : orvane::test::visibleNamed(row, name))
                parts << shownText(part);
        out << parts.join(u'\n');
    }
    return out;
}

bool waitForShownComment(E2eDriver &driver, const QString &text, int ms)
{
    return driver.waitUntil([&] {
        for (const QString &comment : shownComments(driver.find(u"commentsPage"_s)))
            if (comment.contains(text))
                return true;
        return false;
    }, ms);
}

QString shownSectionValue(E2eDriver &driver, const QString &fieldId)
{
    QQuickItem *section = driver.find(u"section_"_s + fieldId);
    if (!section)
        return {};
    QStringList names;
    for (int i = 0;; ++i) {
        QQuickItem *name = orvane::test::descendant(section, u"userName_%1_%2"_s.arg(fieldId).arg(i));
        if (!name)
            break;
        names << name->property("text").toString();
    }
    if (!names.isEmpty())
        return names.join(u", "_s);
    if (QQuickItem *icon = orvane::test::descendant(section, u"iconText_"_s + fieldId))
        return icon->property("text").toString();
    if (QQuickItem *empty = orvane::test::descendant(section, u"emptyText_"_s + fieldId))
        return empty->property("text").toString();
    // Time tracking: each measure's label ("Logged 1d 2h"), or "No time tracking".
    QStringList measures;
    for (int i = 0;; ++i) {
        QQuickItem *measure = orvane::test::descendant(section, u"measure_%1"_s.arg(i));
        if (!measure)
            break;
        for (QQuickItem *child : measure->childItems())
            if (child->isVisible() && child->property("text").isValid())
                measures << child->property("text").toString();
    }
    if (!measures.isEmpty())
        return measures.join(u'\n');
    if (QQuickItem *none = orvane::test::descendant(section, u"noTimeTracking_"_s + fieldId))
        return none->property("text").toString();
    // A text section (summary, description): its rendered blocks, its plain
    // body, or "No Description"; never its header.
    QList<QQuickItem *> blocks;
    visibleStartingWith(section, u"descriptionBlock"_s, blocks);
    for (const QString &name : {u"sectionBody"_s, u"noDescription"_s})
        blocks.append(orvane::test::visibleNamed(section, name));
    QStringList texts;
    for (QQuickItem *block : blocks)
        texts << shownText(block);
    return texts.join(u'\n');
}

QString shownCardCount(E2eDriver &driver, const QString &key, const QString &counter)
{
    QQuickItem *card = driver.find(u"issueCard_"_s + key);
    if (!card)
        return u"(no card)"_s;
    QQuickItem *count = orvane::test::descendant(card, counter);
    return count ? count->property("text").toString() : u"(no counter)"_s;
}

QString shownCardStatus(E2eDriver &driver, const QString &key)
{
    QQuickItem *card = driver.find(u"issueCard_"_s + key);
    if (!card)
        return u"(no card)"_s;
    QQuickItem *chip = orvane::test::descendant(card, u"issueStatusChip"_s);
    for (QQuickItem *child : chip ? chip->childItems() : QList<QQuickItem *>())
        if (child->isVisible() && child->property("text").isValid())
            return child->property("text").toString();
    return u"(no status)"_s;
}

} // namespace orvane::e2e

// An edit of a stored text gives back the stored text with the edited lines
// alone replaced: the lines around them and the empty lines between blocks
// stay as stored, and every line of the edit is in the result.

#include "app/app_util/rich_text/stored_form.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include <random>

namespace stored_form_test {

using namespace Qt::Literals::StringLiterals;
using orvane::rich_text::keepStoredForm;

namespace {

struct Case {
    const char *name;
    QString stored;
    QString asRead;   // the markup the editor writes for the text as read
    QString edited;   // the markup it writes after the edit
    QString expected;
};

// The non-empty lines, each block mark on a line of its own (both forms of
// a block read the same).
QStringList nonEmptyLines(QString text)
{
    static const QRegularExpression opener(u"^(\\{(?:code(?::[^}\\n]*)?|noformat|quote)\\})(?=.)"_s,
                                           QRegularExpression::MultilineOption);
    static const QRegularExpression closer(u"(?<=.)(\\{quote\\})$"_s, QRegularExpression::MultilineOption);
    text.replace(opener, u"\\1\n"_s).replace(closer, u"\n\\1"_s);
    QStringList out;
    for (const QString &line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            out.append(line);
    return out;
}

} // namespace

TEST(StoredForm, AnEditChangesOnlyTheEditedLines)
{
    const QString description = u"# one\n# two\n\n||Step||Owner||\n|Build|Ann|\n\nNotes here\n\nLast line"_s;
    const QString descriptionAsRead = u"# one\n# two\n||Step||Owner||\n|Build|Ann|\nNotes here\nLast line"_s;
    const QList<Case> cases = {
        {"unchanged: the stored text itself", u"Fix *this*\n\n\n* item\n"_s, u"Fix {*}this{*}\n* item"_s,
         u"Fix {*}this{*}\n* item"_s, u"Fix *this*\n\n\n* item\n"_s},
        {"one word of a paragraph between a table and a line", description, descriptionAsRead,
         QString(descriptionAsRead).replace(u"Notes"_s, u"Zebra"_s), QString(description).replace(u"Notes"_s, u"Zebra"_s)},
        {"one word of the first item", description, descriptionAsRead,
         QString(descriptionAsRead).replace(u"one"_s, u"Zebra"_s), QString(description).replace(u"one"_s, u"Zebra"_s)},
        {"one word of the last line", description, descriptionAsRead,
         QString(descriptionAsRead).replace(u"Last"_s, u"Zebra"_s), QString(description).replace(u"Last"_s, u"Zebra"_s)},
        {"a line the editor writes its own way, left alone, stays as stored",
         u"Title *x*\n\nbody text\n\n* item"_s, u"Title {*}x{*}\n\nbody text\n* item"_s,
         u"Title {*}x{*}\n\nbody Zebra\n* item"_s, u"Title *x*\n\nbody Zebra\n\n* item"_s},
        {"an edited line is written as the editor writes it", u"Title *x*\n\nbody"_s, u"Title {*}x{*}\nbody"_s,
         u"Title {*}Zebra{*}\nbody"_s, u"Title {*}Zebra{*}\n\nbody"_s},
        {"a line added to a paragraph joins it (no empty line is added)", u"para one\n\nnext"_s,
         u"para one\n\nnext"_s, u"para one\nmore\n\nnext"_s, u"para one\nmore\n\nnext"_s},
        {"a paragraph added after another is set apart", u"para one\nnext"_s, u"para one\nnext"_s,
         u"para one\n\nnew\nnext"_s, u"para one\n\nnew\nnext"_s},
        {"a paragraph taken out: the parts around it set apart as the edit sets them", u"a\n\n\nb\n\nc"_s,
         u"a\n\nb\n\nc"_s, u"a\n\nc"_s, u"a\n\nc"_s},
        {"text typed at the end", u"a\n\n* item\n"_s, u"a\n\n* item"_s, u"a\n\n* item\n\nmore"_s,
         u"a\n\n* item\n\nmore"_s},
        {"everything replaced", u"old\n\ntext"_s, u"old\n\ntext"_s, u"new words"_s, u"new words"_s},
        {"the same line twice: each kept in its place", u"same\n\nother\n\nsame"_s, u"same\nother\nsame"_s,
         u"same\nZebra\nsame"_s, u"same\n\nZebra\n\nsame"_s},
        {"a code block and a quote written with their marks on lines of their own line up with the editor's form",
         u"Run:\n{code:java}\nmake all;\n{code}\n{quote}\nwise words\n{quote}\nlast"_s,
         u"Run:\n{code:java}make all;\n{code}\n{quote}wise words{quote}\nlast"_s,
         u"Run:\n{code:java}make all;\n{code}\n{quote}wise words{quote}\nZebra"_s,
         u"Run:\n{code:java}\nmake all;\n{code}\n{quote}\nwise words\n{quote}\nZebra"_s},
        {"a line of code edited keeps the block's form", u"{code:java}\nmake all;\nrun;\n{code}"_s,
         u"{code:java}make all;\nrun;\n{code}"_s, u"{code:java}make Zebra;\nrun;\n{code}"_s,
         u"{code:java}\nmake Zebra;\nrun;\n{code}"_s},
        {"a stored line the reader did not show stays where the edit does not reach",
         u"a\n{cheese}\nb"_s, u"a\nb"_s, u"a\nb\nc"_s, u"a\n{cheese}\nb\nc"_s},
        {"two edits apart: each changes its line alone", description, descriptionAsRead,
         QString(descriptionAsRead).replace(u"two"_s, u"Zebra"_s).replace(u"Last"_s, u"Zebra"_s),
         QString(description).replace(u"two"_s, u"Zebra"_s).replace(u"Last"_s, u"Zebra"_s)},
        {"a line the reader wrote in another form, left alone, stays as stored between two edits",
         u"first\n\nTitle *x*\n\nlast"_s, u"first\nTitle {*}x{*}\nlast"_s, u"Zebra\nTitle {*}x{*}\nZebra"_s,
         u"Zebra\n\nTitle *x*\n\nZebra"_s},
    };
    for (const Case &c : cases) {
        const QString out = keepStoredForm(c.stored, c.asRead, c.edited);
        EXPECT_EQ(out.toStdString(), c.expected.toStdString()) << c.name;
        if (c.edited != c.asRead && nonEmptyLines(c.stored) == nonEmptyLines(c.asRead)) {
            // Where the reader saw every line as stored, the result holds the
            // edit's lines: only empty lines come from the stored text.
            EXPECT_EQ(nonEmptyLines(out), nonEmptyLines(c.edited)) << c.name;
        }
    }
}

// Texts of a few lines drawn from a small stock (repeats, empty lines, block
// marks on a line of their own and not): the merge never fails, an unchanged
// edit gives the stored text, and where the stored text reads exactly as the
// editor writes it, the result is the edit itself.
TEST(StoredForm, DrawnTextsKeepTheRules)
{
    const QStringList stock = {u""_s, u""_s, u"a"_s, u"b"_s, u"a"_s, u"*x*"_s, u"{*}x{*}"_s, u"{code:java}"_s, u"{code}"_s,
                               u"{code:java}y"_s, u"{quote}q{quote}"_s, u"{quote}"_s, u"q"_s, u"# one"_s, u"|c|d|"_s};
    std::mt19937 random(5);
    auto text = [&] {
        QStringList lines;
        const int n = std::uniform_int_distribution<int>(0, 7)(random);
        for (int i = 0; i < n; ++i)
            lines.append(stock[std::uniform_int_distribution<int>(0, int(stock.size()) - 1)(random)]);
        return lines.join(u'\n');
    };
    for (int n = 0; n < 5000; ++n) {
        const QString stored = text();
        const QString asRead = text();
        const QString edited = text();
        const std::string where = "stored:\n" + stored.toStdString() + "\nread:\n" + asRead.toStdString() + "\nedited:\n"
            + edited.toStdString();
        ASSERT_EQ(keepStoredForm(stored, asRead, asRead).toStdString(), stored.toStdString()) << where;
        ASSERT_EQ(keepStoredForm(asRead, asRead, edited).toStdString(), edited.toStdString()) << where;
        (void)keepStoredForm(stored, asRead, edited);
    }
}

} // namespace stored_form_test

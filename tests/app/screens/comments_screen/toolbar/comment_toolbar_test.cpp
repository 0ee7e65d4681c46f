// The toolbar choice, the page decisions (send controls, flags, the
// visibility notice, the field's debounced hand-back) and the insert
// buttons' edits of the document.

#include "app/app_util/common_functions.h"
#include "app/app_util/debounce_clock.h"
#include "app/screens/comments_screen/view/comment_tool_bar/buttons/toolbar_insert_actions.h"
#include "app/core_widgets/rich_text_editor/comment_toolbar_manager.h"
#include "app/screens/comments_screen/view/comment_tool_bar/comment_toolbar_page_controller.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace comment_toolbar_test {

using namespace orvane;
using namespace orvane::comments;
using namespace orvane::rich_text;
using namespace Qt::Literals::StringLiterals;
using orvane::rich_text::editor::RichTextController;

namespace {

// Holds at most one callback and never fires by itself. A new schedule() replaces the pending one,
// so a burst of edits ends as one firing, and the test decides when the pause is over.
class CommentToolbarManualClock : public DebounceClock
{
public:
    void schedule(int delayMs, std::function<void()> fire) override
    {
        lastDelay = delayMs;
        pending = std::move(fire);
        ++schedules;
    }
    void cancel() override { pending = {}; }
    // Takes the callback out before running it, so one that schedules again while it runs keeps
    // its new entry, and a further elapse() with nothing scheduled does nothing.
    void elapse()
    {
        auto fire = std::exchange(pending, {});
        if (fire)
            fire();
    }
    std::function<void()> pending;
    int lastDelay = 0;
    // Counts calls to schedule(), not firings. Neither cancel() nor elapse() lowers it, so zero
    // means that no send was ever put on the clock.
    int schedules = 0;
};

// Adds the line break that closes the document, so callers pass the text without it: "hi" is
// stored as "hi\n", three characters long, and its last caret position is 2, the length less one.
void setText(RichTextController &c, const QString &text)
{
    Delta d;
    d.insert(text + u"\n"_s);
    c.setDocument(d);
}

// Copies the recorded arguments into a plain list, so that one comparison checks the number of
// sends, their order and their values.
QList<QVariantList> sent(const QSignalSpy &spy)
{
    QList<QVariantList> out;
    for (const auto &call : spy)
        out.append(call);
    return out;
}

} // namespace

TEST(ToolbarChoiceTest, projectTypeKeysAndTheIndexThreshold)
{
    // Keys match exactly, case included: "Service_Desk" and "SOFTWARE" fall through to the
    // description toolbar, as the empty key does.
    const std::pair<QString, ToolBarOption> keys[] = {
        {u"service_desk"_s, ToolBarOption::ServiceDesk}, {u"software"_s, ToolBarOption::Software},
        {u"business"_s, ToolBarOption::Software},        {u"product_discovery"_s, ToolBarOption::Description},
        {u"description"_s, ToolBarOption::Description},  {u""_s, ToolBarOption::Description},
        {u"Service_Desk"_s, ToolBarOption::Description}, {u"SOFTWARE"_s, ToolBarOption::Description},
    };
    for (const auto &[key, option] : keys)
        EXPECT_EQ(fromStringToEnum(key), option) << key.toStdString();
    EXPECT_EQ(toolBarOptionText(ToolBarOption::ServiceDesk), u"ToolBarOption.ServiceDesk"_s);

    // Indexes out of range still give a page: -1 is taken like 0 and 7 like 2. Comparing the file
    // name alone keeps the check free of the folder the page lies in.
    const auto page = [](int i) { return CommentToolbarManager::pageForIndex(i).fileName(); };
    EXPECT_EQ(page(0), u"ServiceDeskAddToolbar.qml"_s);
    EXPECT_EQ(page(-1), u"ServiceDeskAddToolbar.qml"_s);
    EXPECT_EQ(page(1), u"SoftwareAddToolbar.qml"_s);
    EXPECT_EQ(page(2), u"DescriptionToolbar.qml"_s);
    EXPECT_EQ(page(7), u"DescriptionToolbar.qml"_s);
    // An absent project type is the description toolbar.
    EXPECT_EQ(CommentToolbarManager::instance()->optionFor(QVariant()), int(ToolBarOption::Description));
    EXPECT_EQ(CommentToolbarManager::instance()->optionFor(u"service_desk"_s), int(ToolBarOption::ServiceDesk));
    // A composer always sends: a type whose toolbar is the description one takes the software one.
    for (const QVariant &type : {QVariant(), QVariant(u"product_discovery"_s), QVariant(u"software"_s)})
        EXPECT_EQ(CommentToolbarManager::instance()->composerOptionFor(type), int(ToolBarOption::Software)) << type.toString().toStdString();
    EXPECT_EQ(CommentToolbarManager::instance()->composerOptionFor(u"service_desk"_s), int(ToolBarOption::ServiceDesk));
}

TEST(ToolbarPageTest, controlsAndSendArgumentsPerPageAndMode)
{
    // One row per page and mode. A desk page sends true as the third argument and passes the
    // argument of send() on as the fourth; a software page sends false for both, whatever send()
    // was given; a description page sends nothing.
    struct Case {
        const char *name;
        ToolBarOption option;
        bool hasField;
        bool transition;
        bool isEdit;
        // An unset value and an empty string are different here. On the software page the unset
        // one is sent as "All Users" and the empty one stays empty; on the desk page the unset one
        // is sent as an empty string.
        QVariant visibility;
        // At most one of the three is true in a row. A desk field off a transition and the
        // description pages show none of them.
        bool sendButton, cancelSave, replySwitch;
        // send(true) then send(false): the arguments, or none.
        QList<QVariantList> calls;
    };
    // Unformatted text comes out as itself, without the color wrapper that the bold text gets in
    // the debounce test below.
    const QString markup = u"hi"_s;
    const Case cases[] = {
        {"desk comment", ToolBarOption::ServiceDesk, false, false, false, QVariant(), true, false, false,
         {{markup, u""_s, true, true}, {markup, u""_s, true, false}}},
        {"desk comment with a role", ToolBarOption::ServiceDesk, false, false, false, u"Developers"_s, true, false,
         false, {{markup, u"Developers"_s, true, true}, {markup, u"Developers"_s, true, false}}},
        {"desk edit", ToolBarOption::ServiceDesk, false, false, true, QVariant(), false, true, false,
         {{markup, u""_s, true, true}, {markup, u""_s, true, false}}},
        {"desk transition field", ToolBarOption::ServiceDesk, true, true, false, QVariant(), false, false, true,
         {{markup, u""_s, true, true}, {markup, u""_s, true, false}}},
        {"desk other field", ToolBarOption::ServiceDesk, true, false, false, QVariant(), false, false, false,
         {{markup, u""_s, true, true}, {markup, u""_s, true, false}}},
        {"software, no role", ToolBarOption::Software, false, false, false, QVariant(), true, false, false,
         {{markup, u"All Users"_s, false, false}, {markup, u"All Users"_s, false, false}}},
        {"software, empty role", ToolBarOption::Software, false, false, false, u""_s, true, false, false,
         {{markup, u""_s, false, false}, {markup, u""_s, false, false}}},
        {"software edit", ToolBarOption::Software, false, false, true, u"Developers"_s, false, true, false,
         {{markup, u"Developers"_s, false, false}, {markup, u"Developers"_s, false, false}}},
        {"description", ToolBarOption::Description, false, false, false, QVariant(), false, false, false, {}},
        {"description edit", ToolBarOption::Description, false, false, true, QVariant(), false, false, false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each row so that no flag carries over, and declared before the page,
        // which is given its address, so that it is destroyed after the page.
        RichTextController editor;
        setText(editor, u"hi"_s);
        CommentToolbarPageController page;
        // With the manual clock no debounced send can fire in between, so the spy sees just the
        // two explicit calls.
        page.setClock(std::make_unique<CommentToolbarManualClock>());
        page.setOption(int(c.option));
        page.setController(&editor);
        page.setHasField(c.hasField);
        page.setFieldOnTransition(c.transition);
        page.setIsEdit(c.isEdit);
        page.setVisibilityValue(c.visibility);
        EXPECT_EQ(page.showSendButton(), c.sendButton);
        EXPECT_EQ(page.showCancelSave(), c.cancelSave);
        EXPECT_EQ(page.showReplySwitch(), c.replySwitch);
        // Attached after the setters, so anything emitted during the setup would not be counted.
        QSignalSpy spy(&page, &CommentToolbarPageController::sendData);
        page.send(true);
        page.send(false);
        EXPECT_EQ(sent(spy), c.calls);
    }
}

// The emptiness check belongs to the desk page: send() there emits nothing for an untouched
// editor, while the software page emits once for the same state. canSend() follows the live
// document, as it turns true after setText() without the controller being set again.
TEST(ToolbarPageTest, anEmptyDeskDocumentSendsNothingWhileSoftwareSendsIt)
{
    RichTextController editor;
    CommentToolbarPageController desk;
    desk.setOption(int(ToolBarOption::ServiceDesk));
    desk.setController(&editor);
    EXPECT_FALSE(desk.canSend());
    QSignalSpy deskSpy(&desk, &CommentToolbarPageController::sendData);
    desk.send(true);
    EXPECT_EQ(deskSpy.count(), 0);
    setText(editor, u" "_s); // a blank is content to the page; the composer refuses it
    EXPECT_TRUE(desk.canSend());

    RichTextController empty;
    CommentToolbarPageController software;
    software.setOption(int(ToolBarOption::Software));
    software.setController(&empty);
    QSignalSpy softwareSpy(&software, &CommentToolbarPageController::sendData);
    software.send();
    EXPECT_EQ(softwareSpy.count(), 1);
}

// The notice needs all of these at once: the software page, the focus, and a role that is neither
// empty nor "All Users". Otherwise it is an empty string.
TEST(ToolbarPageTest, theRestrictedNoticeShowsAChosenRoleOnlyWhileFocused)
{
    struct Case {
        QVariant visibility;
        bool focused;
        QString notice;
    };
    const Case cases[] = {
        {QVariant(), true, u""_s},           {u"All Users"_s, true, u""_s}, {u""_s, true, u""_s},
        {u"Developers"_s, false, u""_s},     {u"Developers"_s, true, u"Developers"_s},
    };
    for (const auto &c : cases) {
        CommentToolbarPageController page;
        page.setOption(int(ToolBarOption::Software));
        page.setVisibilityValue(c.visibility);
        page.setFocused(c.focused);
        EXPECT_EQ(page.restrictedTo(), c.notice) << c.visibility.toString().toStdString();
    }
    // The same role and focus as in the last row above, yet no notice on the desk page, although
    // that page does send the role along with a comment.
    CommentToolbarPageController desk;
    desk.setOption(int(ToolBarOption::ServiceDesk));
    desk.setVisibilityValue(u"Developers"_s);
    desk.setFocused(true);
    EXPECT_EQ(desk.restrictedTo(), u""_s);
}

TEST(ToolbarPageTest, aDeskFieldHandsBackWikiMarkupOnceAfterThePause)
{
    RichTextController editor;
    CommentToolbarPageController page;
    auto clock = std::make_unique<CommentToolbarManualClock>();
    // The page takes ownership of the clock, so this plain pointer is kept to drive it. It is good
    // only while the page holds that clock.
    CommentToolbarManualClock *time = clock.get();
    page.setClock(std::move(clock));
    page.setOption(int(ToolBarOption::ServiceDesk));
    page.setHasField(true);
    page.setFieldOnTransition(true);
    page.setController(&editor);
    QSignalSpy spy(&page, &CommentToolbarPageController::sendData);

    // Three edits, the last one a format change over both characters, all within one pause:
    // nothing goes out until the clock elapses.
    editor.replaceTextAt(0, 0, u"a"_s);
    editor.replaceTextAt(1, 0, u"b"_s);
    editor.formatText(0, 2, u"bold"_s, true);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(time->lastDelay, 500);
    time->elapse();
    ASSERT_EQ(spy.count(), 1);
    // The hand-back carries the document as it stands after the last edit, "ab" in bold, and not
    // one step per edit. The color is part of the expected markup although the test sets none.
    EXPECT_EQ(spy.at(0), (QVariantList{u"{*}{color:#172b4d}ab{color}{*}"_s, u""_s, true, true}));
    time->elapse(); // nothing pending any more
    EXPECT_EQ(spy.count(), 1);

    // An internal note: the flag goes the other way.
    page.setFieldInternal(true);
    editor.replaceTextAt(2, 0, u"c"_s);
    time->elapse();
    ASSERT_EQ(spy.count(), 2);
    // Index 3 is the fourth argument, which was true for this same field before it became
    // internal.
    EXPECT_EQ(spy.at(1).at(3).toBool(), false);

    // A comment page (no field) never sends by itself.
    RichTextController other;
    CommentToolbarPageController comment;
    auto commentClock = std::make_unique<CommentToolbarManualClock>();
    CommentToolbarManualClock *commentTime = commentClock.get();
    comment.setClock(std::move(commentClock));
    comment.setOption(int(ToolBarOption::ServiceDesk));
    comment.setController(&other);
    other.replaceTextAt(0, 0, u"x"_s);
    // Checks the clock and not just the signal: as nothing was scheduled, no passing of time could
    // make this page send.
    EXPECT_EQ(commentTime->schedules, 0);
}

TEST(ToolbarInsertTest, attachmentKindsSizesAndCaret)
{
    // The kind comes from the extension, in lower case only: "a.JPG" and "a.MP4" count as
    // documents. The last path has no dot, so its "jpg" is a name and not an extension.
    const std::pair<const char *, AttachmentKind> kinds[] = {
        {"/t/a.jpg", AttachmentKind::Image},   {"/t/a.jpeg", AttachmentKind::Image},
        {"/t/a.png", AttachmentKind::Image},   {"/t/a.gif", AttachmentKind::Image},
        {"/t/a.svg", AttachmentKind::Image},   {"/t/a.JPG", AttachmentKind::Document},
        {"/t/a.mp4", AttachmentKind::Video},   {"/t/a.MP4", AttachmentKind::Document},
        {"/t/a.aac", AttachmentKind::Voice},   {"/t/a.pdf", AttachmentKind::Document},
        {"/t/jpg", AttachmentKind::Document},
    };
    for (const auto &[path, kind] : kinds)
        EXPECT_EQ(attachmentKind(QString::fromUtf8(path)), kind) << path;

    // A file URL becomes a local path with its blank kept, a plain path passes unchanged, and a
    // drive letter loses the slash in front of it.
    EXPECT_EQ(embedPathOf(u"file:///tmp/a b.png"_s), u"/tmp/a b.png"_s);
    EXPECT_EQ(embedPathOf(u"/tmp/a.png"_s), u"/tmp/a.png"_s);
    EXPECT_EQ(embedPathOf(u"file:///C:/Users/a.png"_s), u"C:/Users/a.png"_s);

    struct Case {
        QString path;
        // Matters for the image rows, where the fixed size is added only in a form. The voice rows
        // carry their size either way, and the document row has none even in a form.
        bool inForm;
        QString type;
        QString style;  // "" when none
        bool caretAtEnd; // else just before the new embed
    };
    const Case cases[] = {
        {u"/t/a.png"_s, false, u"image"_s, u""_s, true},
        {u"/t/a.png"_s, true, u"image"_s, u"width: 200.0; height: 200.0; "_s, true},
        {u"/t/a.mp4"_s, false, u"video"_s, u"width: 200.0; height: 200.0; "_s, true},
        {u"/t/a.aac"_s, false, u"voice"_s, u"width: 100.0; height: 100.0; "_s, false},
        {u"/t/a.aac"_s, true, u"voice"_s, u"width: 100.0; height: 100.0; "_s, false},
        {u"/t/a.JPG"_s, true, u"docx"_s, u""_s, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString() + (c.inForm ? " form" : " comment"));
        RichTextController editor;
        setText(editor, u"abcd"_s); // "abcd\n"
        // A caret in the middle splits the text into "ab", the embed and "cd\n", which is why the
        // embed is looked for at index 1.
        editor.updateSelection(2, 2);
        insertAttachment(editor, c.path, c.inForm);
        const auto &ops = editor.document().ops();
        ASSERT_GE(ops.size(), 2);
        const DeltaOp &embed = ops.at(1);
        ASSERT_TRUE(embed.isEmbed());
        EXPECT_EQ(embed.embed().type, c.type);
        EXPECT_EQ(embed.embed().dataText(), c.path);
        EXPECT_EQ(embed.attributes.value(u"style"_s).toString(), c.style);
        // An embed counts as one character, so "abcd\n" grows from 5 to 6 and the end is 5. The
        // caret goes there, past "cd", and not just behind the embed at 3; for a voice file it
        // stays at 2.
        const int end = editor.documentLength() - 1;
        EXPECT_EQ(editor.baseOffset(), c.caretAtEnd ? end : 2);
        EXPECT_EQ(editor.plainText(), u"ab\uFFFCcd\n"_s);
    }
}

TEST(ToolbarInsertTest, mentionAndDeviceSpecs)
{
    RichTextController editor;
    setText(editor, u"xaby"_s);
    // The selection covers "ab", which the sign replaces. The caret then stands at 3, the end of
    // "x@y", and not right after the sign at 2.
    editor.updateSelection(1, 3);
    insertAtSign(editor);
    EXPECT_EQ(editor.plainText(), u"x@y\n"_s);
    EXPECT_EQ(editor.baseOffset(), 3);

    // The block brings its own closing line break, so an editor that holds it shows that break and
    // then the document's own.
    const QString block = u"A: Device Specs\n    1- OS Name: linux\n"_s;
    // In an empty editor the block comes alone; unticking takes it out again.
    RichTextController empty;
    DeviceSpecsToggle toggle;
    toggle.setBlock(block);
    toggle.setController(&empty);
    EXPECT_FALSE(toggle.checked());
    toggle.setChecked(true);
    EXPECT_TRUE(toggle.checked());
    EXPECT_EQ(empty.plainText(), block + u"\n"_s);
    EXPECT_EQ(empty.baseOffset(), empty.documentLength() - 1);
    toggle.setChecked(false);
    EXPECT_EQ(empty.plainText(), u"\n"_s);
    EXPECT_FALSE(toggle.checked());

    // After text, two line breaks first; both go again on unticking.
    RichTextController text;
    setText(text, u"hi"_s);
    text.updateSelection(2, 2);
    DeviceSpecsToggle second;
    second.setBlock(block);
    second.setController(&text);
    second.setChecked(true);
    // The caret stood at the end of "hi", so the order is text, two breaks, block, closing break.
    // Unticking has to take out the two breaks with the block to get back to "hi\n".
    EXPECT_EQ(text.plainText(), u"hi\n\n"_s + block + u"\n"_s);
    second.setChecked(false);
    EXPECT_EQ(text.plainText(), u"hi\n"_s);

    // Text typed before the block moves it: unticking then leaves it alone.
    RichTextController moved;
    DeviceSpecsToggle third;
    third.setBlock(block);
    third.setController(&moved);
    third.setChecked(true);
    // Shifts the block from position 0 to 2, so it no longer stands where the toggle put it.
    moved.replaceTextAt(0, 0, u"zz"_s);
    third.setChecked(false);
    EXPECT_EQ(moved.plainText(), u"zz"_s + block + u"\n"_s);
    // Still ticked, because the block is still in the text: the box shows what the document holds
    // and not the last click.
    EXPECT_TRUE(third.checked());

    // The block typed by hand ticks the box; unticking does nothing.
    RichTextController typed;
    setText(typed, block);
    DeviceSpecsToggle fourth;
    fourth.setBlock(block);
    fourth.setController(&typed);
    // Ticked without any setChecked(true): the toggle finds the block in the document it is given.
    // It did not insert this one, so it does not remove it either.
    EXPECT_TRUE(fourth.checked());
    fourth.setChecked(false);
    EXPECT_EQ(typed.plainText(), block + u"\n"_s);
}

TEST(ToolbarInsertTest, cannedTemplatesAreFilledSafely)
{
    CannedIssueValues values;
    // The outer blanks are trimmed. The rest is encoded twice over in different ways:
    // percent-encoded in the link's address, where the apostrophe becomes %27, and HTML-escaped in
    // the visible name, where only the ampersand changes.
    values.reporterName = u"  Ann O'Neil & Co  "_s;
    values.summary = u"<img src=x onerror=alert(1)> broken"_s;
    // A placeholder inside a value is filled too, so this ends as "see SD-7", while the bracketed
    // name stays plain text.
    values.description = u"[~admin] see ${issue.key}"_s;
    values.status = u"Open"_s;
    const QString filled = fillCannedTemplate(
        u"<p>Hi ${issue.reporter.name}, ${issue.key}: ${issue.summary} / ${issue.description} (${request.status}, "
        "${issue.resolution})</p>"_s,
        values, u"SD-7"_s);
    // The resolution was never set, so its placeholder leaves nothing behind and the brackets read
    // "(Open, )". The tag in the summary arrives escaped, as text.
    EXPECT_EQ(filled, u"<p>Hi <a href=\"/secure/ViewProfile.jspa?name=Ann%20O%27Neil%20%26%20Co\" >Ann O'Neil &amp; "
                      "Co</a>, SD-7: &lt;img src=x onerror=alert(1)&gt; broken / [~admin] see SD-7 (Open, )</p>"_s);

    // Inserted at the selection: the reporter is a mention, the summary text.
    RichTextController editor;
    setText(editor, u"before after"_s);
    // Positions 7 to 12 are the word "after", which the response replaces; "before " stays in
    // front of it.
    editor.updateSelection(7, 12);
    insertCannedResponse(editor, filled);
    const Delta &doc = editor.document();
    ASSERT_FALSE(doc.isEmpty());
    EXPECT_TRUE(doc.ops().first().isText());
    EXPECT_TRUE(doc.ops().first().text().startsWith(u"before Hi "_s));
    bool mention = false;
    // The profile link comes back as an embed of type "assignee", with the name decoded from its
    // encoded form to "Ann O'Neil & Co".
    for (const auto &op : doc.ops())
        if (op.isEmbed() && op.embed().type == u"assignee"_s) {
            mention = true;
            EXPECT_EQ(op.embed().dataMap().value(u"name"_s).toString(), u"Ann O'Neil & Co"_s);
        }
    EXPECT_TRUE(mention);
    // The escaped tag is decoded to the characters it stands for and remains text in the editor.
    EXPECT_TRUE(editor.plainText().contains(u"<img src=x onerror=alert(1)> broken"_s));
    EXPECT_FALSE(editor.plainText().contains(u"after"_s));
    EXPECT_EQ(editor.baseOffset(), editor.documentLength() - 1);

    // An empty response inserts a line break.
    RichTextController blank;
    insertCannedResponse(blank, QString());
    // One break is the inserted one, the other closes the document.
    EXPECT_EQ(blank.plainText(), u"\n\n"_s);
}

} // namespace comment_toolbar_test

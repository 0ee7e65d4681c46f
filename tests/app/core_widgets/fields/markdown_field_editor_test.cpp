// The rich-text field's panel logic: one debounced write-back per pause with
// one update to the form, the stored values, the caret kept, the blank
// document, the transition rules by toolbar, and the attachment button's
// form path that appends to the form's attachment field.

#include "app/core_widgets/fields/functions/field_form.h"
#include "app/core_widgets/fields/functions/field_model_handle.h"
#include "app/core_widgets/fields/models/attachment_field_model.h"
#include "app/core_widgets/fields/models/markdown_field_model.h"
#include "app/core_widgets/fields/widgets/markdown_field_editor.h"
#include "app/screens/comments_screen/view/comment_tool_bar/buttons/toolbar_insert_actions.h"
#include "app/core_widgets/rich_text_editor/rich_text_controller.h"
#include "app/app_util/rich_text/html_to_delta.h"
#include "tests/support/rich_text_fixture.h"

#include <QRegularExpression>
#include <QCoreApplication>

#include <gtest/gtest.h>

namespace markdown_field_editor_test {

using namespace orvane;
using namespace orvane::fields;
using namespace Qt::Literals::StringLiterals;
using orvane::rich_text::editor::RichTextController;

namespace {

class MarkdownFieldEditorManualClock : public comments::DebounceClock
{
public:
    void schedule(int delayMs, std::function<void()> fire) override
    {
        lastDelay = delayMs;
        pending = std::move(fire);
    }
    void cancel() override { pending = {}; }
    void elapse()
    {
        auto fire = std::exchange(pending, {});
        if (fire)
            fire();
    }
    std::function<void()> pending;
    int lastDelay = 0;
};

class MarkdownFieldEditorRecordingForm : public QObject, public FieldForm
{
public:
    struct Update {
        int position;
        FieldModelPtr model;
    };
    QList<Update> updates;
    FieldModelList fields;

    void updateField(int position, FieldModelPtr model) override { updates.append({position, std::move(model)}); }
    FieldModelList fieldList() const override { return fields; }
    std::optional<QString> projectId() const override { return std::nullopt; }
    std::optional<QString> issueTypeId() const override { return std::nullopt; }
    std::optional<QString> issueKey() const override { return u"SD-3"_s; }
    void relayout() override {}
};

struct Panel {
    explicit Panel(ScreensEnum screen, QVariant projectType = {})
    {
        model = std::make_shared<MarkdownFieldModel>(u"description"_s, u"Description"_s);
        model->setScreensType(screen);
        handle = std::make_unique<FieldModelHandle>(model);
        scope.setForm(screen, &form);
        auto c = std::make_unique<MarkdownFieldEditorManualClock>();
        clock = c.get();
        editor.setClock(std::move(c));
        editor.setProjectType(projectType);
        editor.setPosition(4);
        editor.setFormScope(&scope);
        editor.setModel(handle.get());
    }
    RichTextController &text() { return *editor.controller(); }
    QString server() const { return model->getServerValue() ? model->getServerValue()->node().toText() : u"<none>"_s; }

    std::shared_ptr<MarkdownFieldModel> model;
    std::unique_ptr<FieldModelHandle> handle;
    MarkdownFieldEditorRecordingForm form;
    FieldFormScope scope;
    MarkdownFieldEditorManualClock *clock = nullptr;
    MarkdownFieldEditor editor;
};

} // namespace

TEST(MarkdownFieldEditorTest, oneWriteBackAfterThePauseWithOneUpdate)
{
    Panel p(ScreensEnum::CreateScreen);
    EXPECT_EQ(p.editor.toolbarProjectType(), u"description"_s);
    p.text().replaceTextAt(0, 0, u"Hel"_s);
    p.text().replaceTextAt(3, 0, u"lo"_s);
    EXPECT_TRUE(p.form.updates.isEmpty());
    EXPECT_EQ(p.server(), u"<none>"_s);
    EXPECT_EQ(p.clock->lastDelay, 1000);
    p.text().updateSelection(3, 3);
    p.clock->elapse();

    ASSERT_EQ(p.form.updates.size(), 1);
    EXPECT_EQ(p.form.updates.first().position, 4);
    EXPECT_EQ(p.form.updates.first().model, p.model);
    EXPECT_EQ(p.server(), u"Hello"_s) << "the document's closing line feed is no line of its own";
    EXPECT_EQ(p.model->textEditingController->text().trimmed(), u"Hello"_s);
    ASSERT_TRUE(p.model->storedDelta);
    EXPECT_EQ(p.editor.documentJson().toString(), QString::fromUtf8(p.text().document().toJsonBytes()));
    EXPECT_TRUE(p.model->isUpdated());
    p.clock->elapse();
    EXPECT_EQ(p.form.updates.size(), 1);

    // The form's rebuild puts the document back and the caret at the start;
    // the caret returns to where it stood.
    p.text().setDeltaJson(p.editor.documentJson().toString());
    QCoreApplication::processEvents();
    EXPECT_EQ(p.text().baseOffset(), 3);

    // Emptied by the user: the empty text, so a required field is caught.
    p.text().replaceTextAt(0, 5, u"  "_s);
    p.clock->elapse();
    EXPECT_EQ(p.server(), u""_s);
    EXPECT_EQ(p.form.updates.size(), 2);
}

// The edit form with a recorded description: the panel's loading of it is no
// edit, so the form keeps the text as Jira gave it; typing writes back.
TEST(MarkdownFieldEditorTest, aPrefilledTextLoadedUnchangedKeepsItsServerValue)
{
    const QList<test::RichTextFixture> fixtures = test::loadRichTextFixtures();
    ASSERT_FALSE(fixtures.isEmpty());
    for (const test::RichTextFixture &f : fixtures) {
        SCOPED_TRACE(f.file.toStdString());
        Panel p(ScreensEnum::EditScreen);
        const QString wiki = f.has(u"wiki"_s) ? f.section(u"wiki"_s) : u"as recorded"_s;
        p.model->setServerValue(json::JsonValue::fromText(wiki));
        p.model->storedDelta = rich_text::HtmlToDelta(f.context()).convert(f.section(u"html"_s)).toJson();
        // What the toolbar does with the panel's document when it is built.
        p.text().setDeltaJson(p.editor.documentJson().toString());
        QCoreApplication::processEvents();
        EXPECT_FALSE(p.clock->pending) << "a write-back was started by loading the text";
        p.model->writeBackPending({p.model});
        EXPECT_EQ(p.server(), wiki);
        EXPECT_TRUE(p.form.updates.isEmpty());

        p.text().replaceTextAt(0, 0, u"New "_s);
        ASSERT_TRUE(p.clock->pending);
        p.clock->elapse();
        // (before a picture of its own paragraph the blank typed after it is not written)
        EXPECT_TRUE(p.server().contains(QRegularExpression(u"New[ \n]"_s))) << p.server().toStdString();
    }
}

// A form sent before the pause ends: the waiting edit is written back then,
// once, and the clock's later turn writes nothing more.
TEST(MarkdownFieldEditorTest, aFormSentWithinThePauseWritesTheWaitingEditBackFirst)
{
    Panel p(ScreensEnum::CreateScreen);
    const FieldModelList fields{std::make_shared<MarkdownFieldModel>(u"environment"_s, u"Environment"_s), p.model};
    MarkdownFieldModel::writeBackPending(fields);
    EXPECT_TRUE(p.form.updates.isEmpty()) << "nothing waits: nothing is written";

    p.text().replaceTextAt(0, 0, u"Ask Dana"_s);
    EXPECT_EQ(p.server(), u"<none>"_s);
    MarkdownFieldModel::writeBackPending(fields);
    EXPECT_EQ(p.server(), u"Ask Dana"_s);
    ASSERT_EQ(p.form.updates.size(), 1);
    p.clock->elapse();
    MarkdownFieldModel::writeBackPending(fields);
    EXPECT_EQ(p.form.updates.size(), 1);

    // A panel that is gone leaves nothing to run.
    p.text().replaceTextAt(0, 0, u"Please "_s);
    p.editor.setModel(nullptr);
    MarkdownFieldModel::writeBackPending(fields);
    EXPECT_EQ(p.form.updates.size(), 1);
    EXPECT_FALSE(p.model->pendingWriteBack);

    // A write-back that rebuilds the very list being walked (the edit form's save does) runs once and leaves
    // the rebuilt list as it is.
    FieldModelList form{std::make_shared<MarkdownFieldModel>(u"environment"_s, u"Environment"_s), p.model};
    int ran = 0;
    p.model->pendingWriteBack = [&] {
        ++ran;
        form = FieldModelList{std::make_shared<MarkdownFieldModel>(u"summary"_s, u"Summary"_s)};
        for (int i = 0; i < 64; ++i)
            form.append(std::make_shared<MarkdownFieldModel>(u"f%1"_s.arg(i), u"F"_s));
    };
    MarkdownFieldModel::writeBackPending(form);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(form.size(), 65);
    EXPECT_EQ(form.first()->fieldId(), u"summary"_s);
}

TEST(MarkdownFieldEditorTest, transitionCommentsFollowTheirToolbar)
{
    // The description toolbar on a transition writes back on change.
    {
        Panel p(ScreensEnum::TransitionFieldsScreens, u"product_discovery"_s);
        EXPECT_TRUE(p.editor.writesBackOnChange());
        EXPECT_EQ(p.editor.attachIssueKey(), u"SD-3"_s);
        p.text().replaceTextAt(0, 0, u"why"_s);
        p.clock->elapse();
        EXPECT_EQ(p.server(), u"why"_s);
        EXPECT_EQ(p.form.updates.size(), 1);
    }
    // The software toolbar stores only what its send hands over, as internal.
    {
        Panel p(ScreensEnum::TransitionFieldsScreens, u"software"_s);
        EXPECT_FALSE(p.editor.writesBackOnChange());
        p.text().replaceTextAt(0, 0, u"typed"_s);
        p.clock->elapse();
        EXPECT_EQ(p.server(), u"<none>"_s);
        EXPECT_TRUE(p.form.updates.isEmpty());
        p.editor.sendData(u"typed"_s, u""_s, false, false);
        EXPECT_EQ(p.server(), u"typed"_s);
        EXPECT_TRUE(p.model->isInternal.value_or(false));
        EXPECT_EQ(p.form.updates.size(), 1);
    }
    // The service-desk toolbar: its hand-back stores the text; the switch sets the flag.
    {
        Panel p(ScreensEnum::TransitionFieldsScreens, u"service_desk"_s);
        EXPECT_FALSE(p.editor.writesBackOnChange());
        p.text().replaceTextAt(0, 0, u"reply"_s);
        p.editor.sendData(u"reply"_s, u""_s, true, true);
        EXPECT_EQ(p.server(), u"reply"_s);
        EXPECT_FALSE(p.model->isInternal.value_or(false));
        p.editor.replyToCustomerChanged(false);
        EXPECT_TRUE(p.editor.fieldInternal());
        p.editor.replyToCustomerChanged(true);
        EXPECT_FALSE(p.editor.fieldInternal());
    }
}

TEST(MarkdownFieldEditorTest, theFormPathAppendsToTheAttachmentFieldAndEmbeds)
{
    Panel p(ScreensEnum::CreateScreen);
    auto attachment = std::make_shared<AttachmentFieldModel>(u"attachment"_s);
    p.form.fields = {std::make_shared<MarkdownFieldModel>(u"summary"_s, u"S"_s), attachment, p.model};
    comments::ToolbarInsertActions actions;
    EXPECT_TRUE(actions.attachToForm(&p.text(), p.handle.get(), &p.scope, {u"/tmp/shot.png"_s, u"/tmp/log.txt"_s}));
    ASSERT_EQ(attachment->items().size(), 2);
    EXPECT_EQ(fieldItemJson(attachment->items().at(0))->node().optValue("data")->node().toText(), u"/tmp/shot.png"_s);
    ASSERT_FALSE(p.form.updates.isEmpty());
    EXPECT_EQ(p.form.updates.first().position, 1);
    EXPECT_EQ(p.form.updates.first().model, attachment);
    // The picture at once with the form's size style; then the document.
    const auto &ops = p.text().document().ops();
    ASSERT_GE(ops.size(), 2);
    EXPECT_EQ(ops.at(0).embed().type, u"image"_s);
    EXPECT_EQ(ops.at(0).attributes.value(u"style"_s).toString(), u"width: 200.0; height: 200.0; "_s);
    EXPECT_EQ(ops.at(1).embed().type, u"docx"_s);
}

} // namespace markdown_field_editor_test

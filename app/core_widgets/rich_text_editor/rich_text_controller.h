#pragma once

// The rich-text editor's controller. The delta document lives here and is the
// truth; the controller writes it into a QTextDocument (the TextEdit's, or
// one of its own until a view is attached) and turns every change of that
// document (typing, input-method commits, undo and redo, pastes, its own
// edits) back into delta operations, so both stay equal.
//
// In the document, inline attributes become character formats and line
// attributes block formats (heading level, lists as QTextList, quotes as an
// indented block); each also keeps the delta's own attribute map as a format
// property, which is what is read back. An embed is one U+FFFC character with
// an object format whose handler reserves the embed view's size; the views
// themselves are QML items laid over the editor at each entry of `embeds`.
//
// Positions and lengths count as in the delta: UTF-16 code units, an embed
// one, a line end one.

#include "app/app_util/rich_text/delta.h"

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QRectF>
#include <QTextCharFormat>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class QTextDocument;
class QTextCursor;
class QTextBlock;

namespace orvane::rich_text::editor {

class EmbedObjectHandler;

class RichTextController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The TextEdit's document; the controller writes its delta into it when set.
    Q_PROPERTY(QQuickTextDocument *textDocument READ textDocument WRITE setTextDocument NOTIFY textDocumentChanged)
    Q_PROPERTY(int baseOffset READ baseOffset NOTIFY selectionChanged)
    Q_PROPERTY(int extentOffset READ extentOffset NOTIFY selectionChanged)
    Q_PROPERTY(int selectionStart READ selectionStart NOTIFY selectionChanged)
    Q_PROPERTY(int selectionEnd READ selectionEnd NOTIFY selectionChanged)
    // Plain text: texts as they are, each embed as U+FFFC, each line followed by "\n".
    Q_PROPERTY(QString plainText READ plainText NOTIFY changed)
    Q_PROPERTY(int documentLength READ documentLength NOTIFY changed)
    // True when the document holds nothing but blank text.
    Q_PROPERTY(bool isBlank READ isBlank NOTIFY changed)
    // One map per embed: position, type, data, attributes, and rect (x, y,
    // width, height in the document's coordinates).
    Q_PROPERTY(QVariantList embeds READ embeds NOTIFY embedsChanged)
    // One map per quote run: top and bottom (document coordinates).
    Q_PROPERTY(QVariantList quoteBars READ quoteBars NOTIFY embedsChanged)
    Q_PROPERTY(QVariantMap selectionStyle READ selectionStyleMap NOTIFY selectionStyleChanged)
    // Inline attributes toggled from the toolbar at a collapsed caret; the
    // next text typed there gets them.
    Q_PROPERTY(QVariantMap toggledStyle READ toggledStyle NOTIFY selectionStyleChanged)
    // The next change should not ask for the on-screen keyboard.
    Q_PROPERTY(bool skipRequestKeyboard READ skipRequestKeyboard WRITE setSkipRequestKeyboard NOTIFY
                   skipRequestKeyboardChanged)
    // The width embeds that fill a line (voice notes) take.
    Q_PROPERTY(qreal embedAreaWidth READ embedAreaWidth WRITE setEmbedAreaWidth NOTIFY embedAreaWidthChanged)
    // Whether mention chips and plain texts follow the Cloud form; read from
    // the current account unless set.
    // Whether YouTube videos play in an embedded player (a web engine runs);
    // without one they show as links.
    Q_PROPERTY(bool videoPlayers READ videoPlayers WRITE setVideoPlayers NOTIFY videoPlayersChanged)
    Q_PROPERTY(bool isCloud READ isCloud WRITE setIsCloud NOTIFY isCloudChanged)

public:
    explicit RichTextController(QObject *parent = nullptr);
    ~RichTextController() override;

    // ---- document ----
    const Delta &document() const { return m_delta; }
    // Replaces the whole document (the undo history starts anew); the caret
    // goes to the start.
    void setDocument(const Delta &delta);
    Q_INVOKABLE QString deltaJson() const;
    // False (and nothing changed) when the text is no delta.
    Q_INVOKABLE bool setDeltaJson(const QString &json);
    Q_INVOKABLE void clear();
    QString plainText() const;
    int documentLength() const { return int(m_delta.length()); }
    bool isBlank() const;

    QQuickTextDocument *textDocument() const { return m_quickDocument; }
    void setTextDocument(QQuickTextDocument *document);
    // The document the controller writes into (its own until a view is attached).
    QTextDocument *qtDocument() const { return m_doc; }

    // ---- selection ----
    int baseOffset() const { return m_base; }
    int extentOffset() const { return m_extent; }
    int selectionStart() const { return std::min(m_base, m_extent); }
    int selectionEnd() const { return std::max(m_base, m_extent); }
    // The selection's base offset and its extent minus its base.
    Q_INVOKABLE int index() const { return m_base; }
    Q_INVOKABLE int length() const { return m_extent - m_base; }
    // Moves the selection from code; the view follows through selectionRequested.
    Q_INVOKABLE void updateSelection(int base, int extent);
    // The view reports its selection (start, end and where the cursor is).
    Q_INVOKABLE void viewSelectionChanged(int start, int end, int cursorPosition);

    // ---- editing ----
    // Replaces [index, index + length) with a text, a delta or one embed; the
    // selection is then (base, extent) when given, else it follows the edit.
    void replace(int index, int length, const Delta &insert, std::optional<std::pair<int, int>> selection = {});
    void replaceText(int index, int length, const QString &text, std::optional<std::pair<int, int>> selection = {});
    void replaceEmbed(int index, int length, const Embed &embed, const QVariantMap &attributes = {},
                      std::optional<std::pair<int, int>> selection = {});
    Q_INVOKABLE void replaceTextAt(int index, int length, const QString &text) { replaceText(index, length, text); }
    // Sets (or with an invalid / null value removes) one attribute over a
    // range: inline attributes on the range's characters, line attributes on
    // every line the range touches. An inline attribute at a collapsed caret
    // is toggled for the next insert instead.
    void formatText(int index, int length, const QString &key, const QVariant &value);
    Q_INVOKABLE void formatSelection(const QString &key, const QVariant &value);
    // The style of the selection with the toggled attributes over it.
    QVariantMap selectionStyleMap() const;
    // Every distinct attribute map in the selection.
    QList<QVariantMap> selectionStyles() const;
    QVariantMap toggledStyle() const { return m_toggled; }
    // Takes one toggled attribute out of the map (the header dropdown consumes "header").
    Q_INVOKABLE QVariant takeToggled(const QString &key);

    // Inserts an image / a video over the selection; the caret then stands after it.
    Q_INVOKABLE void insertImageBlock(const QString &source);
    Q_INVOKABLE void insertVideoBlock(const QString &source);
    // The "style" of the first style in the selection that has one; empty otherwise.
    Q_INVOKABLE QString getImageStyleString() const;

    // ---- mentions ----
    // The "@" and query before the caret: {atPosition, query}, or an empty map
    // when the suggestion list must close.
    Q_INVOKABLE QVariantMap mentionTriggerAtCaret() const;
    // Replaces the "@" before the caret and the query with a mention of the
    // user; false (nothing changed) when no "@" precedes the caret.
    Q_INVOKABLE bool insertMention(const QVariantMap &user);

    // ---- links ----
    // The "link" of the selection's style; empty without one.
    Q_INVOKABLE QString linkAtSelection() const;
    // {text, link} the link dialog opens with.
    Q_INVOKABLE QVariantMap linkDialogInitialValues() const;
    // Applies the dialog's result: replaces the selection (or the whole link
    // run around it) with the text and links it.
    Q_INVOKABLE void submitLink(const QString &text, const QString &link);

    // ---- keys ----
    // Enter at a collapsed caret on an empty list item ends the list there:
    // the line becomes plain text. False (nothing done) anywhere else, and
    // the view breaks the line itself.
    Q_INVOKABLE bool endListAtCaret();
    // Backspace at a collapsed caret at the start of a list item or quote
    // lifts the line out of it; false anywhere else.
    Q_INVOKABLE bool liftLineAtCaret();
    // Tab (step 1) and Shift+Tab (step -1) in a list item: every list item
    // the selection touches goes one level deeper or up (never above the
    // first level). False (nothing done) when the selection touches a line
    // that is no list item: the view then moves the focus on.
    Q_INVOKABLE bool nestListAtCaret(int step);
    // Bold, italic, underline and the like, as their toolbar buttons do:
    // cleared when the selection carries the mark, set otherwise.
    Q_INVOKABLE void toggleInline(const QString &key);

    // ---- paste ----
    // Inserts plain text over the selection.
    Q_INVOKABLE void pastePlainText(const QString &text);
    // Saves the image to a new file of the editor's private temporary folder
    // and inserts an image embed of it; false when it cannot be written.
    bool pasteImage(const QImage &image);
    // Saves the image to a new file of that folder, without inserting it;
    // empty when it cannot be written.
    QString savePastedImage(const QImage &image);
    // The clipboard's picture; a null image when it holds none.
    static QImage clipboardImage();
    // Pastes the clipboard: an image as an embed, else its text.
    Q_INVOKABLE void pasteFromClipboard();
    // The temporary files this editor wrote (removed with it).
    QStringList temporaryFiles() const;

    // ---- focus ----
    // A toolbar button, menu or dialog has done its work: the editor takes
    // the focus back with its caret and selection where they were.
    Q_INVOKABLE void returnFocus() { emit focusReturnRequested(); }

    // ---- undo ----
    // The view's own undo and redo keys come here too: text that comes back
    // keeps the marks it had.
    Q_INVOKABLE void undo();
    Q_INVOKABLE void redo();
    // The view undoes or redoes by itself between these two calls.
    Q_INVOKABLE void setRestoring(bool restoring) { m_undoing = restoring; }

    // ---- view support ----
    bool skipRequestKeyboard() const { return m_skipRequestKeyboard; }
    void setSkipRequestKeyboard(bool skip);
    qreal embedAreaWidth() const { return m_embedAreaWidth; }
    void setEmbedAreaWidth(qreal width);
    bool isCloud() const;
    void setIsCloud(bool cloud);
    bool videoPlayers() const { return m_videoPlayers; }
    void setVideoPlayers(bool available);
    QVariantList embeds() const;
    QVariantList quoteBars() const;
    // Lays the document out and recomputes the embeds' rectangles.
    Q_INVOKABLE void refreshLayout();
    // The size an embed's view takes in the text.
    QSizeF embedSize(const QTextFormat &format) const;
    // Where the caret at `position` stands in the document: x, y, height.
    Q_INVOKABLE QRectF caretRect(int position) const;

Q_SIGNALS:
    void changed();
    void selectionChanged();
    void selectionRequested(int base, int extent);
    void selectionStyleChanged();
    void embedsChanged();
    void textDocumentChanged();
    void skipRequestKeyboardChanged();
    void embedAreaWidthChanged();
    void isCloudChanged();
    void videoPlayersChanged();
    void focusReturnRequested();

private:
    void attachDocument(QTextDocument *doc);
    void onContentsChange(int position, int removed, int added);
    // Reads [from, to) of the document as delta operations; marks foreign
    // formats (pasted, inherited from an embed) for normalising.
    Delta readRange(int from, int to);
    // Writes `delta` at the cursor.
    void writeDelta(QTextCursor &cursor, const Delta &delta);
    void applyLineAttributes(QTextCursor &cursor, const QTextBlock &block, const QVariantMap &lineAttributes);
    void relist(int fromBlock, int toBlock);
    QTextCharFormat textFormat(const QVariantMap &inlineAttributes, const QVariantMap &lineAttributes) const;
    QTextCharFormat embedFormat(const Embed &embed, const QVariantMap &attributes) const;
    void restyleRange(int from, int to);
    void flushPending();
    void afterChange();
    void rebuildEmbeds();
    void computeLayout() const;
    void setSelectionInternal(int base, int extent, bool fromView);
    // The inline marks text typed at `position` over `removed` characters
    // must not take from its neighbours, read in the document as it was.
    QVariantMap endedMarksAt(const Delta &before, int position, int removed) const;

    Delta m_delta;
    QTextDocument *m_doc = nullptr;
    std::unique_ptr<QTextDocument> m_ownDocument;
    QPointer<QQuickTextDocument> m_quickDocument;
    std::unique_ptr<EmbedObjectHandler> m_handler;
    int m_base = 0;
    int m_extent = 0;
    QVariantMap m_toggled;
    int m_toggledAt = -1;
    // Marks that text typed at m_endedAt does not take from the text before
    // it (a link it follows, the marks of the line before a new paragraph);
    // kept while typing goes on there, until the restyle has run.
    QVariantMap m_ended;
    int m_endedAt = -1;
    bool m_undoing = false;
    bool m_writing = false;
    bool m_skipRequestKeyboard = false;
    qreal m_embedAreaWidth = 400;
    std::optional<bool> m_isCloud;
    bool m_videoPlayers = false;
    mutable QVariantList m_embeds;
    mutable QVariantList m_quoteBars;
    mutable bool m_layoutDirty = true;
    mutable std::optional<QString> m_plainCache;
    // Ranges to restyle once the current document change has finished.
    struct PendingRestyle {
        int from;
        int to;
        QVariantMap overrides; // toggled attributes the range takes
    };
    QList<PendingRestyle> m_pendingRestyle;
    bool m_flushQueued = false;
    QStringList m_temporaryFiles;
};

} // namespace orvane::rich_text::editor

import QtQuick
import QtQuick.Controls
import Orvane

// Moves one Tempo worklog to another issue: what moves from where, the target
// issue, an optional remaining estimate, the worklog's date and description.
// The check sends the move; any answer closes the screen. A move still
// waiting after 3 s offers Cancel, which stops the wait (not the move): Tempo
// is then read back, and only a worklog on the new issue closes the screen.
//
// Open it with AppNavigator.pushPage and { worklogId, languageCode, sourceIssueKey }.
Rectangle {
    id: screen
    objectName: "tempoMoveWorklogScreen"
    property string worklogId: ""
    property string languageCode: ""
    property string sourceIssueKey: ""

    readonly property string kind: ownBloc.state.kind || "initial"
    implicitWidth: 640
    implicitHeight: 720
    color: "white"
    clip: true

    TempoMoveWorklogBloc { id: ownBloc }
    TempoMoveWorklogForm {
        id: form
        bloc: ownBloc
        languageCode: screen.languageCode
        sourceIssueKey: screen.sourceIssueKey
        onFinished: screen.close()
    }

    function close() { AppNavigator.popRoute(screen) }
    // The navigator asks this before any way out (the back arrow, Escape):
    // an issue picked to move the worklog to is the page's input.
    function holdsChanges() { return snapshot.differs() }
    InputSnapshot { id: snapshot; target: form; properties: ["selectedIssueId"] }
    onKindChanged: if (kind === "loaded" && !snapshot.taken) Qt.callLater(snapshot.take)
    Component.onCompleted: {
        AnalyticsManager.logEvent("tempoMoveworklog")
        ownBloc.requestMoveWorkLog(worklogId)
    }

    WorkLogBar {
        id: bar
        width: parent.width
        title: L.text("moveWorklog", "Move Worklog")
        showBack: screen.kind !== "initial"
        onBack: () => AppNavigator.requestClose(screen)
        actionText: screen.kind === "loaded" ? "✓" : ""
        busy: form.isMoving
        onAction: () => form.confirm()
    }

    BusyIndicator {
        objectName: "tempoMoveWorklogLoading"
        anchors.centerIn: parent
        visible: screen.kind === "initial"
        running: visible
    }

    // The empty-result view with the reason; Retry or a pull loads again.
    NoResults {
        id: errorView
        objectName: "tempoMoveWorklogError"
        visible: screen.kind === "error"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        boundsBehavior: Flickable.DragOverBounds
        message: L.text("somethingWentWrong", "Something went wrong.")
        onDragEnded: if (contentY < -60) ownBloc.requestMoveWorkLog(screen.worklogId)
        footer: Column {
            width: errorView.width
            topPadding: 12
            spacing: 14
            Text {
                objectName: "tempoMoveWorklogErrorMessage"
                x: 20
                width: parent.width - 40
                visible: text.length > 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                text: errorView.visible ? (ownBloc.state.message || "") : ""
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
            Button {
                objectName: "tempoMoveWorklogErrorRetry"
                anchors.horizontalCenter: parent.horizontalCenter
                text: L.text("retry", "Retry")
                onClicked: ownBloc.requestMoveWorkLog(screen.worklogId)
            }
        }
    }

    Flickable {
        id: formView
        objectName: "tempoMoveWorklogForm"
        visible: screen.kind === "loaded"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        contentHeight: fields.implicitHeight + 40
        clip: true
        ScrollBar.vertical: ScrollBar {}

        Column {
            id: fields
            x: 18
            y: 12
            width: formView.width - 36
            spacing: 16

            Text {
                objectName: "tempoMoveWorklogSentence"
                width: parent.width
                wrapMode: Text.Wrap
                // rich text: our own weights and colours; each part is escaped by esc()
                textFormat: Text.RichText
                font.pixelSize: 16
                function esc(t) { return t.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;") }
                function run(t, weight, colour) {
                    return "<span style='font-weight:" + weight + "; color:" + colour + "'>" + esc(t) + "</span>"
                }
                text: run(form.sentenceLead, 500, Theme.color(ColorKey.LightGrayText))
                      + run(form.sentenceDuration, 600, Theme.color(ColorKey.AccentColor))
                      + run(form.sentenceRest, 500, Theme.color(ColorKey.LightGrayText))
            }
            IssuePickerWithFilters {
                objectName: "tempoMoveWorklogIssue"
                width: parent.width
                variant: "move"
                label: L.text("issue", "Issue")
                placeholder: L.text("selectIssue", "Select issue")
                groups: ownBloc.groups
                onSelected: value => form.chooseIssue(value)
                onCleared: form.clearIssue()
            }
            LogTimeField {
                objectName: "tempoMoveWorklogRemaining"
                width: parent.width
                label: L.text("remainingEstimate", "Remaining Estimate")
                hint: "0h"
                isTextInput: true
                onChanged: value => form.setRemainingEstimate(String(value))
                onClear: form.clearRemainingEstimate()
            }
            SingleDetailsRow {
                width: parent.width
                label: L.text("date", "Date")
                ImageTextRow {
                    objectName: "tempoMoveWorklogDate"
                    width: fields.width
                    label: form.dateText
                }
            }
            Rectangle { width: parent.width; height: 1.5; color: Theme.color(ColorKey.ShadowGrey) }
            SingleDetailsRow {
                width: parent.width
                label: L.text("description", "Description")
                ImageTextRow {
                    objectName: "tempoMoveWorklogDescription"
                    width: fields.width
                    label: form.descriptionText
                }
            }
        }
    }

    WriteWaitNotice {
        namePrefix: "tempoMove"
        waiting: form.waiting
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        onCancelled: form.stopWaiting()
    }
}

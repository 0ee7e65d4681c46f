import QtQuick
import QtQuick.Controls
import Orvane

// The edit sheet of an idea's field over the board: a sliding sheet (60 % and
// 100 %) with the drag handle, the title, the search box and option rows or
// the field's editor, and Done. A save closes it with {update: true}; a drag
// down or a tap on the dimmed area closes it without a result.
Item {
    id: frame
    objectName: "jpdEditIssueSheet"
    anchors.fill: parent
    property JpdEditIssueSheet sheet: null
    property bool closing: false

    // The navigator asks this before a way out drops a choice not saved.
    function holdsChanges() { return !frame.closing && !!frame.sheet && frame.sheet.holdsChanges() }

    function finish(value) {
        if (closing)
            return
        closing = true
        AppNavigator.popRoute(frame, value)
    }

    Connections {
        target: frame.sheet
        function onSaved() {
            frame.closing = true
            slider.close()
            AppNavigator.popRoute(frame, { update: true })
        }
    }

    SlidingSheet {
        id: slider
        changesHolder: frame
        snaps: [0.6, 1.0]
        duration: 300
        dimOpacity: 0.54
        cornerRadius: 16
        maxWidth: frame.sheet && frame.sheet.maxWidth > 0 ? frame.sheet.maxWidth : Number.POSITIVE_INFINITY
        header: Component {
            Item {
                height: 40
                Rectangle { anchors.centerIn: parent; width: 40; height: 8; radius: 4; color: "black" }
            }
        }
        content: Component {
            Flickable {
                contentHeight: body.height + 20
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                Column {
                    id: body
                    x: 12
                    width: parent.width - 24
                    spacing: 12
                    Text {
                        textFormat: Text.PlainText
                        objectName: "jpdEditIssueTitle"
                        width: parent.width
                        text: frame.sheet ? frame.sheet.title : ""
                        wrapMode: Text.Wrap
                        font.family: "Montserrat"
                        font.pixelSize: 18
                        font.weight: 600
                        color: Theme.color(ColorKey.PrimaryText)
                    }
                    SearchTextField {
                        objectName: "jpdEditIssueSearch"
                        width: parent.width
                        visible: frame.sheet && frame.sheet.hasSearch
                        focusAtOnce: visible
                        onEdited: text => frame.sheet.search(text)
                        onEmptied: frame.sheet.search("")
                    }
                    Loader {
                        id: editor
                        width: parent.width
                        readonly property string kind: frame.sheet ? frame.sheet.kind : ""
                        sourceComponent: kind === "summary" || kind === "textfield" ? textEditor
                                       : kind === "slider" ? sliderEditor
                                       : kind === "rating" ? ratingEditor
                                       : kind === "boolean" ? booleanEditor
                                       : optionRows
                    }
                    // A save still waiting after 3 s offers Cancel: the wait
                    // ends, not the request, and the idea is read back.
                    WriteWaitNotice {
                        namePrefix: "jpdEditIssue"
                        waiting: !!frame.sheet && frame.sheet.saving
                        anchors.horizontalCenter: parent.horizontalCenter
                        onCancelled: frame.sheet.stopWaiting()
                    }
                    Item {
                        width: parent.width
                        height: 44
                        BusyIndicator {
                            objectName: "jpdEditIssueSaving"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            width: 28; height: 28
                            visible: frame.sheet && frame.sheet.saving
                            running: visible
                        }
                        BottomSheetsClearChosenFieldsButton {
                            objectName: "jpdEditIssueDone"
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            visible: !(frame.sheet && frame.sheet.saving)
                            text: L.text("done", "Done")
                            onTapped: frame.sheet.done()
                        }
                    }
                }
            }
        }
        onClosed: frame.finish(undefined)
    }

    Component {
        id: textEditor
        JPDTextFieldEditableFieldWidget {
            ideaKey: frame.sheet.ideaKey
            shownInView: frame.sheet.kind === "summary" || frame.sheet.shownInView
            startText: frame.sheet.startValue !== undefined && frame.sheet.startValue !== null ? String(frame.sheet.startValue) : ""
            onReported: value => frame.sheet.report(value)
        }
    }
    Component {
        id: sliderEditor
        JPDSliderEditableFieldWidget {
            shownInView: frame.sheet.shownInView
            startValue: typeof frame.sheet.startValue === "number" ? frame.sheet.startValue : NaN
            onReported: value => frame.sheet.report(value)
        }
    }
    Component {
        id: ratingEditor
        JPDRatingEditableFieldWidget {
            shownInView: frame.sheet.shownInView
            startValue: typeof frame.sheet.startValue === "number" ? frame.sheet.startValue : NaN
            colours: frame.sheet.ratingColours
            onReported: value => frame.sheet.report(value)
        }
    }
    Component {
        id: booleanEditor
        JPDBooleanEditableFieldWidget {
            shownInView: frame.sheet.shownInView
            startValue: typeof frame.sheet.startValue === "number" ? frame.sheet.startValue : NaN
            onReported: value => frame.sheet.report(value)
        }
    }
    Component {
        id: optionRows
        AppListView {
            objectName: "jpdEditIssueRows"
            height: 300
            clip: true
            model: frame.sheet ? frame.sheet.rows : []
            delegate: JpdEditOptionRow {
                width: ListView.view.width
                row: modelData
                onTapped: frame.sheet.tapRow(modelData.index)
            }
        }
    }

    Component.onCompleted: slider.open()
}

import QtQuick
import QtQuick.Controls
import Orvane

// Searches the project's canned responses; a tap on one closes the dialog
// with its position in the bloc's list. Every change of the search text asks
// again at once.
Item {
    id: dialog
    objectName: "selectCannedDialog"
    property string issueKey
    property bool isCloud: false
    readonly property var bloc: BlocRegistry.cannedBloc
    readonly property var blocState: bloc.state

    implicitWidth: 420
    implicitHeight: Math.max(400, column.implicitHeight)

    function loadCanned(text) { bloc.requestCannedResponse(dialog.issueKey, text) }
    function filterCannedResponses(text) { loadCanned(text) }
    Component.onCompleted: loadCanned("")

    Column {
        id: column
        width: parent.width
        spacing: 8
        Row {
            width: parent.width
            spacing: 6
            ToolButton {
                objectName: "cannedBack"
                text: "\u2190"
                onClicked: AppNavigator.popRoute(dialog)
            }
            TextField {
                id: search
                objectName: "cannedSearch"
                width: parent.width - 90
                focus: true
                placeholderText: L.text("startTypingHere", "Start typing here")
                onTextEdited: dialog.filterCannedResponses(text)
                // Enter runs the search at once with the text as it stands.
                onAccepted: dialog.filterCannedResponses(text)
            }
            Item {
                width: 32
                height: search.height
                ClearWidget {
                    objectName: "cannedClear"
                    anchors.centerIn: parent
                    visible: dialog.blocState.kind === "CannedResponseLoaded" && search.text.length > 0
                    clearAction: function() { search.text = ""; dialog.loadCanned("") }
                }
            }
        }
        Item {
            width: parent.width
            height: dialog.blocState.kind === "ErrorLoadingCannedResponse" ? 220
                    : Math.min(list.contentHeight + 40, (Window.window ? Window.window.height : 600) * 0.7)
            BusyIndicator {
                anchors.centerIn: parent
                visible: dialog.blocState.kind === "LoadingCannedResponse"
                running: visible
            }
            FailureState {
                objectName: "cannedError"
                namePrefix: "cannedError"
                anchors.fill: parent
                visible: dialog.blocState.kind === "ErrorLoadingCannedResponse"
                title: L.text("cannedResponsesNotLoaded", "The canned responses could not be loaded.")
                message: !visible ? ""
                         : dialog.isCloud ? L.text("cannedResponsesNotAvailable", "Canned responses not available")
                                          : (dialog.blocState.message || "")
                onRetry: dialog.loadCanned(search.text)
            }
            AppListView {
                id: list
                anchors.fill: parent
                clip: true
                visible: dialog.blocState.kind === "CannedResponseLoaded"
                model: visible ? dialog.blocState.responses : []
                delegate: ItemDelegate {
                    // A tab stop, pressed by Enter and Space as a click does.
                    focusPolicy: Qt.StrongFocus
                    required property var modelData
                    required property int index
                    objectName: "cannedRow" + index
                    width: ListView.view.width
                    contentItem: Text {
                        textFormat: Text.PlainText
                        text: modelData.title ? modelData.title : ""
                        color: Theme.color(ColorKey.GrayText)
                        font.pixelSize: 15
                        elide: Text.ElideRight
                    }
                    onClicked: AppNavigator.popRoute(dialog, index)
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Orvane

// The timesheets host, a home page: the week as a list or as a board, the
// user's last choice per account; "+" opens the Log/Plan sheet and the check
// mark pushes My Timesheet.
Rectangle {
    id: screen
    objectName: "tempoTimeSheetsScreen"
    color: "white"
    implicitWidth: 640
    implicitHeight: 720

    readonly property TempoTimesheetsScreensBloc bloc: ownBloc
    readonly property string viewKind: bloc.state.kind || "list"
    readonly property url boardUrl: TempoHomePages.screen("board_mode/TempoTimesheetsBoardViewScreen.qml")
    // The board shows once its view is part of the build; until then the list.
    readonly property bool boardAvailable: HomeShell.pageExists(boardUrl)

    TempoTimesheetsScreensBloc { id: ownBloc }
    Component.onCompleted: bloc.getInitialViewScreen()

    TempoTitleBar {
        id: bar
        title: L.text("tempoTimesheetsScreenTitle", "Timesheets")
        context: screen
        ToolButton {
            objectName: "tempoAddButton"
            text: "+"
            font.pixelSize: 24
            onClicked: logPlanSheet.open()
        }
        ToolButton {
            objectName: "tempoMyTimesheetButton"
            text: "✓"
            font.pixelSize: 20
            onClicked: AppNavigator.pushPage(TempoHomePages.screen("timesheets/SubmitTempoTimesheetViewScreen.qml"), {})
        }
    }

    Loader {
        id: body
        objectName: "tempoTimesheetsBody"
        anchors.top: bar.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        source: screen.viewKind === "board" && screen.boardAvailable
                ? screen.boardUrl
                : TempoHomePages.screen("list_mode/TempoTimesheetsListViewScreen.qml")
        onLoaded: item.hostBloc = screen.bloc
    }

    Drawer {
        id: logPlanSheet
        objectName: "tempoLogPlanSheet"
        parent: Overlay.overlay
        edge: Qt.BottomEdge
        width: parent ? parent.width : screen.width
        height: (parent ? parent.height : screen.height) * 0.6
        enter: Transition { SmoothedAnimation { velocity: -1; duration: 300 } }
        Overlay.modal: Rectangle { color: Qt.rgba(0, 0, 0, 0.54) }
        background: Rectangle { color: "white"; radius: 16 }

        Rectangle {
            width: 40; height: 4; radius: 2
            y: 10
            anchors.horizontalCenter: parent.horizontalCenter
            color: Theme.color(ColorKey.ShadowGrey)
        }
        Column {
            y: 40
            x: 20
            width: parent.width - 40
            spacing: 10
            Repeater {
                model: [
                    { name: "tempoSheetLogTime", key: "logTime", fallback: "Log Time", glyph: "⏲" },
                    { name: "tempoSheetPlanTime", key: "planTime", fallback: "Plan Time", glyph: "🕓" }
                ]
                delegate: Item {
                    TabStop.onActivated: {
                        logPlanSheet.close()
                        if (index === 0)
                            AppNavigator.pushPage(TempoHomePages.screen("log_time/view/LogTempoTimeScreen.qml"), {})
                        else
                            AppNavigator.pushPage(TempoHomePages.screen("plan_time/view/PlanTempoTimeScreen.qml"), {})
                    }
                    required property var modelData
                    required property int index
                    objectName: modelData.name
                    width: parent.width
                    height: 40
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 12
                        Text { textFormat: Text.PlainText; text: modelData.glyph; font.pixelSize: 24; color: Theme.color(ColorKey.AccentColor) }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: L.text(modelData.key, modelData.fallback)
                            font.pixelSize: 16
                            color: Theme.color(ColorKey.PrimaryText)
                        }
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: {
                            logPlanSheet.close()
                            if (index === 0)
                                AppNavigator.pushPage(TempoHomePages.screen("log_time/view/LogTempoTimeScreen.qml"), {})
                            else
                                AppNavigator.pushPage(TempoHomePages.screen("plan_time/view/PlanTempoTimeScreen.qml"), {})
                        }
                    }
                }
            }
        }
    }
}

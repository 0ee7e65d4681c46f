import QtQuick
import QtQuick.Controls
import Orvane

// The Tempo menu, a home page: My Work (the timesheets), Submit Timesheets
// (My Timesheet) and Tracker. Each build records the timesheets as the
// user's home page.
Rectangle {
    id: screen
    objectName: "tempoScreen"
    color: "white"
    implicitWidth: 640
    implicitHeight: 720

    readonly property int labelSize: Math.min(width, height) > 600 ? 20 : 18

    Component.onCompleted: TempoHomePages.recordHomePage()

    function show(kind) { BlocRegistry.homeScreenBloc.setHomeScreen(TempoHomePages.page(kind)) }

    TempoTitleBar {
        id: bar
        title: L.text("tempo", "Tempo")
        context: screen
    }

    Column {
        anchors.top: bar.bottom
        anchors.topMargin: 16
        x: 16
        width: parent.width - 32
        spacing: 10

        Repeater {
            model: [
                { name: "tempoMenuMyWork", key: "myWorkOption", fallback: "My Work", glyph: "▦", kind: "tempoTimesheets" },
                { name: "tempoMenuSubmit", key: "submitTimesheetsOption", fallback: "Submit Timesheets", glyph: "⏱", kind: "tempoMyTimesheet" },
                { name: "tempoMenuTracker", key: "trackerOption", fallback: "Tracker", glyph: "⊞", kind: "tempoTracker" }
            ]
            delegate: Column {
                required property var modelData
                required property int index
                width: parent.width
                spacing: 10
                Rectangle {
                    visible: index > 0
                    width: parent.width
                    height: 1
                    color: Theme.color(ColorKey.ShadowGrey)
                }
                Item {
                    TabStop.onActivated: screen.show(modelData.kind)
                    objectName: modelData.name
                    width: parent.width
                    height: 48
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 14
                        Text {
                            textFormat: Text.PlainText
                            text: modelData.glyph
                            font.pixelSize: 24
                            color: Theme.color(ColorKey.AccentColor)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                        Text {
                            textFormat: Text.PlainText
                            text: L.text(modelData.key, modelData.fallback)
                            font.family: Theme.fontFamily
                            font.pixelSize: screen.labelSize
                            color: Theme.color(ColorKey.PrimaryText)
                            anchors.verticalCenter: parent.verticalCenter
                        }
                    }
                    MouseArea { anchors.fill: parent; onClicked: screen.show(modelData.kind) }
                }
            }
        }
    }
}

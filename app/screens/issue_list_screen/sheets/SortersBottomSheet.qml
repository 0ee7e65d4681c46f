import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Orvane

// The sort sheet: a search field with "Done", then one row per field. The
// chosen row is shaded and carries its direction's arrow; tapping the arrow
// flips it. "Done" closes the sheet only when a field is chosen.
Item {
    id: sheet
    objectName: "sortersBottomSheet"

    property SortersChoiceModel choices

    readonly property real windowHeight: Window.height > 0 ? Window.height : 720
    implicitWidth: 600
    implicitHeight: Math.max(300, windowHeight - 160)
    height: implicitHeight

    Item {
        id: top
        width: parent.width
        height: 48
        TextField {
            objectName: "sortersSearch"
            anchors.left: parent.left
            anchors.right: doneButton.left
            anchors.verticalCenter: parent.verticalCenter
            background: Item {}
            placeholderText: L.text("startTypingHere", "Start typing here")
            placeholderTextColor: Theme.color(ColorKey.Hint)
            color: Theme.color(ColorKey.PrimaryText)
            font.family: Theme.fontFamily
            font.pixelSize: 15
            onTextEdited: sheet.choices.setSearchText(text)
            // Enter runs the search at once with the text as it stands.
            onAccepted: sheet.choices.setSearchText(text)
        }
        Button {
            id: doneButton
            objectName: "sortersDone"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: 40
            flat: true
            contentItem: Text {
                text: L.text("done", "Done")
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: Theme.color(ColorKey.AccentColor)
            }
            onClicked: if (sheet.choices.canFinish()) AppNavigator.popRoute(sheet, true)
        }
    }

    AppListView {
        objectName: "sortersList"
        anchors.top: top.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        model: sheet.choices
        delegate: Rectangle {
            TabStop.onActivated: sheet.choices.tapRow(fieldRow.index)
            id: fieldRow
            required property int index
            required property string name
            required property bool chosen
            required property bool asc
            objectName: "sorterRow_" + name
            width: ListView.view.width
            height: 44
            color: chosen ? "#EEEEEE" : "transparent"
            Text {
                textFormat: Text.PlainText
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.right: arrow.left
                anchors.verticalCenter: parent.verticalCenter
                text: fieldRow.name
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 15
                color: Theme.color(ColorKey.GrayText)
            }
            MouseArea {
                objectName: "sorterRowTap_" + fieldRow.name
                anchors.fill: parent
                onClicked: sheet.choices.tapRow(fieldRow.index)
            }
            Item {
                TabStop.onActivated: sheet.choices.flipArrow(fieldRow.index)
                id: arrow
                objectName: "sorterArrow_" + fieldRow.name
                visible: fieldRow.chosen
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 32
                height: 32
                property bool up: fieldRow.asc
                SvgPicture {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    svg: ShellIcons.svg("arrowUp")
                    rotation: fieldRow.asc ? 0 : 180
                    tint: Theme.color(ColorKey.AccentColor)
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: sheet.choices.flipArrow(fieldRow.index)
                }
            }
        }
    }
}

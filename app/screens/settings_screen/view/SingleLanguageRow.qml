import QtQuick
import QtQuick.Controls
import Orvane

// One language of the languages page: the language icon, the language's own
// name and a radio button; a hairline below unless it is the last row.
Item {
    TabStop.onActivated: languageRow.select()
    id: languageRow

    property int selectedId: -1
    property int languageId: 0
    property var onSelect: null                // function(id)
    property string name
    property bool showDivider: true

    implicitHeight: 56

    function select() {
        if (typeof onSelect === "function")
            onSelect(languageId)
    }

    SettingsIcons { id: icons }

    Rectangle {
        id: circle
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 35
        height: 35
        radius: 17.5
        color: Theme.color(ColorKey.LanguageRaw)
        SvgPicture {
            anchors.centerIn: parent
            width: 20
            height: 20
            svg: icons.language
        }
    }

    Text {
        anchors.left: circle.right
        anchors.leftMargin: 12
        anchors.right: radio.left
        anchors.verticalCenter: parent.verticalCenter
        text: languageRow.name
        textFormat: Text.PlainText
        font.family: "Montserrat"
        font.pixelSize: 16
        color: Theme.color(ColorKey.PrimaryText)
        elide: Text.ElideRight
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: languageRow.select()
    }

    RadioButton {
        id: radio
        objectName: "radio"
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        checked: languageRow.selectedId === languageRow.languageId
        onClicked: languageRow.select()
    }

    Rectangle {
        visible: languageRow.showDivider
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        height: 1
        color: Theme.color(ColorKey.SelectedChip)
    }
}

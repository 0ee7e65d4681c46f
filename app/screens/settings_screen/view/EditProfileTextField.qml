import QtQuick
import QtQuick.Controls
import Orvane

// The labelled input of the settings pages: the label with an info tooltip or
// a red "*" when required, and the input on a light grey field; a password
// input is obscured and has a show/hide toggle.
Column {
    id: field

    property string label
    property string tooltip
    property bool password: false
    property bool required: false
    property bool multiline: false
    property string text
    property bool obscured: true
    readonly property Item input: multiline ? area : line

    topPadding: 20
    spacing: 10

    Row {
        spacing: 4
        Text {
            text: field.label
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.LightGrayText)
            font.family: "Montserrat"
            font.pixelSize: 15
            font.weight: 400
        }
        Text {
            visible: field.tooltip.length === 0 && field.required
            text: "*"
            color: "red"
            font.pixelSize: 14
        }
        Item {
            TabStop.onActivated: tip.open()
            visible: field.tooltip.length > 0
            width: 16
            height: 16
            SvgPicture {
                anchors.fill: parent
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#9e9e9e" d="M12 2a10 10 0 1 0 0 20 10 10 0 0 0 0-20zm1 15h-2v-6h2v6zm0-8h-2V7h2v2z"/></svg>'
            }
            PlainToolTip {
                id: tip
                objectName: "fieldTooltip"
                text: field.tooltip
                margins: 10
            }
            MouseArea { anchors.fill: parent; onClicked: tip.open() }
        }
    }

    Rectangle {
        width: field.width
        height: field.input.implicitHeight
        color: "#F3F3F3"
        radius: 4
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: field.input.activeFocus ? 2 : 1
            color: field.input.activeFocus ? Theme.color(ColorKey.PrimaryColor) : Theme.color(ColorKey.LightGrayText)
        }
        TextField {
            id: line
            objectName: "input"
            visible: !field.multiline
            anchors.left: parent.left
            anchors.right: toggle.visible ? toggle.left : parent.right
            leftPadding: 10
            topPadding: 14
            bottomPadding: 14
            background: null
            echoMode: field.password && field.obscured ? TextInput.Password : TextInput.Normal
            font.family: "Montserrat"
            font.pixelSize: 14
            text: field.text
            onTextChanged: field.text = text
        }
        TextArea {
            id: area
            objectName: "input"
            visible: field.multiline
            enabled: visible
            anchors.left: parent.left
            anchors.right: parent.right
            leftPadding: 10
            topPadding: 14
            bottomPadding: 14
            wrapMode: TextEdit.Wrap
            background: null
            text: field.text
            onTextChanged: field.text = text
            font.family: "Montserrat"
            font.pixelSize: 14
        }
        Item {
            TabStop.onActivated: field.obscured = !field.obscured
            id: toggle
            objectName: "obscureToggle"
            visible: field.password
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? 40 : 0
            height: 40
            SvgPicture {
                anchors.centerIn: parent
                width: 20
                height: 20
                svg: field.obscured
                     ? '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#9e9e9e" d="M12 7a5 5 0 0 1 5 5c0 .65-.13 1.26-.36 1.83l2.92 2.92A11.8 11.8 0 0 0 22.99 12 11.83 11.83 0 0 0 12 4.5c-1.4 0-2.74.25-3.98.7l2.16 2.16A4.85 4.85 0 0 1 12 7zM2 4.27l2.28 2.28.46.46A11.8 11.8 0 0 0 1 12c1.73 4.39 6 7.5 11 7.5 1.55 0 3.03-.3 4.38-.84l.42.42L19.73 22 21 20.73 3.27 3 2 4.27zM7.53 9.8l1.55 1.55A2.82 2.82 0 0 0 9 12a3 3 0 0 0 3 3c.22 0 .44-.03.65-.08l1.55 1.55A4.97 4.97 0 0 1 7 12c0-.79.2-1.53.53-2.2zm4.31-.78 3.15 3.15.02-.16a3 3 0 0 0-3-3l-.17.01z"/></svg>'
                     : '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#9e9e9e" d="M12 4.5C7 4.5 2.73 7.61 1 12c1.73 4.39 6 7.5 11 7.5s9.27-3.11 11-7.5c-1.73-4.39-6-7.5-11-7.5zM12 17a5 5 0 1 1 0-10 5 5 0 0 1 0 10zm0-8a3 3 0 1 0 0 6 3 3 0 0 0 0-6z"/></svg>'
            }
            MouseArea { anchors.fill: parent; onClicked: field.obscured = !field.obscured }
        }
    }
}

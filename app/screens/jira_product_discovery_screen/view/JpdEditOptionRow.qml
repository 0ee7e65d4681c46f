import QtQuick
import QtQuick.Controls
import Orvane

// One row of the edit sheet: a radio (select, people, status) or a checkbox
// (multi-checkbox, labels), then the row's cell: the avatar and name, the
// option chip or the status chip. A tap anywhere on the row toggles it.
Item {
    TabStop.onActivated: rowItem.tapped()
    id: rowItem
    objectName: "jpdEditRow_" + (row.label || "")
    property var row: ({})
    signal tapped()
    height: 44

    Row {
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: rowItem.row.radio ? radio : check
        }
        // people: avatar and name
        Row {
            visible: rowItem.row.user !== undefined
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Item {
                width: 20; height: 20
                anchors.verticalCenter: parent.verticalCenter
                Image {
                    id: avatar
                    anchors.fill: parent
                    visible: !!rowItem.row.user && !rowItem.row.user.unassigned && status === Image.Ready
                    source: rowItem.row.user && !rowItem.row.user.unassigned && rowItem.row.user.avatarUrl
                            ? SiteImages.source(rowItem.row.user.avatarUrl, {circle: true}) : ""
                    sourceSize: Qt.size(40, 40)
                }
                JpdPersonPicture {
                    anchors.fill: parent
                    visible: !avatar.visible
                }
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: rowItem.row.user ? rowItem.row.user.name : ""
                font.family: "Montserrat"
                font.pixelSize: 14
                color: Theme.color(ColorKey.PrimaryText)
            }
        }
        // option or status chip
        Rectangle {
            readonly property var chip: rowItem.row.chip !== undefined ? rowItem.row.chip : rowItem.row.status
            visible: chip !== undefined
            anchors.verticalCenter: parent.verticalCenter
            width: visible ? Math.min(chipText.implicitWidth + 16, Window.width * 0.7) : 0
            height: 30
            radius: 5
            color: chip ? chip.background : "transparent"
            JpdText {
                id: chipText
                objectName: "jpdEditRowChip"
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: parent.chip && parent.chip.centred ? Text.AlignHCenter : Text.AlignLeft
                text: parent.chip ? parent.chip.text : ""
                textStyle: parent.chip && parent.chip.light ? JPDTheme.jpdFieldsValuesStyle : JPDTheme.jpdFieldsValuesDarkStyle
            }
        }
    }
    Component {
        id: radio
        RadioButton {
            checked: rowItem.row.checked === true
        }
    }
    Component {
        id: check
        CheckBox {
            checked: rowItem.row.checked === true
        }
    }
    // Over the controls, so a tap anywhere does what the control does, once.
    MouseArea { anchors.fill: parent; z: 1; onClicked: rowItem.tapped() }
}

import QtQuick
import QtQuick.Controls
import Orvane

// One dashboard row: its name and the star (a progress ring while its mark is
// being changed). A click elsewhere records the dashboard and opens it.
ItemDelegate {
    // A tab stop, pressed by Enter and Space as a click does.
    focusPolicy: Qt.StrongFocus
    id: row
    objectName: "dashboardRow_" + dashboardId

    property string dashboardId
    property string name
    property string viewUrl
    property bool isFavourite: false
    property bool isBusy: false
    property var bloc: BlocRegistry.dashboardListBloc

    height: 48
    onClicked: bloc.saveAndNavigate(row.name, row.viewUrl)
    background: Rectangle { color: row.down ? Qt.darker(Theme.color(ColorKey.Background), 1.05) : Theme.color(ColorKey.Background) }

    contentItem: Item {
        Text {
            textFormat: Text.PlainText
            objectName: "dashboardName"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 80
            text: row.name
            elide: Text.ElideRight
            maximumLineCount: 1
            font.family: Theme.fontFamily
            font.pixelSize: 15
            color: Theme.color(ColorKey.PrimaryText)
        }
        ToolButton {
            objectName: "dashboardStar_" + row.dashboardId
            visible: !row.isBusy
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            width: 40; height: 40
            contentItem: Text {
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: row.isFavourite ? "\u2605" : "\u2606"
                font.pixelSize: 22
                color: Theme.color(ColorKey.YellowColor)
            }
            onClicked: row.bloc.favorizeDashboard(row.dashboardId, !row.isFavourite)
        }
        BusyIndicator {
            visible: row.isBusy
            running: visible
            anchors.right: parent.right
            anchors.rightMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 24; height: 24
        }
    }
}

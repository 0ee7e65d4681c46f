import QtQuick
import QtQuick.Controls
import Orvane

// The title row of the Tempo home pages: the title with the home-sheet icon
// (a tap opens the home quick-actions sheet) and the page's actions.
Rectangle {
    id: bar
    property string title
    property Item context: null
    default property alias actions: actionRow.data

    width: parent ? parent.width : 360
    height: 56
    color: "white"

    Item {
        TabStop.onActivated: BlocRegistry.homeScreenBloc.showHomeBottomSheet(bar.context)
        x: 16
        width: titleRow.width
        height: 40
        anchors.verticalCenter: parent.verticalCenter
        Row {
            id: titleRow
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Text {
                textFormat: Text.PlainText
                objectName: "tempoTitle"
                anchors.verticalCenter: parent.verticalCenter
                text: bar.title
                elide: Text.ElideRight
                font.family: Theme.fontFamily
                font.pixelSize: 18
                font.weight: Font.DemiBold
                color: Theme.color(ColorKey.PrimaryText)
            }
            HomeBottomSheetIcon { anchors.verticalCenter: parent.verticalCenter }
        }
        MouseArea {
            objectName: "tempoTitleTap"
            anchors.fill: parent
            onClicked: BlocRegistry.homeScreenBloc.showHomeBottomSheet(bar.context)
        }
    }
    Row {
        id: actionRow
        anchors.right: parent.right
        anchors.rightMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4
    }
    Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: Theme.color(ColorKey.ShadowGrey) }
}

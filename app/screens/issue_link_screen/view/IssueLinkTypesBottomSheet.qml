import QtQuick
import QtQuick.Controls
import Orvane

// The link types of the link-issue page, one row per entry; a tap chooses the
// entry and closes the list. Empty until the types have arrived.
Item {
    id: sheet
    objectName: "issueLinkTypesBottomSheet"

    property IssueLinkBloc bloc: null
    readonly property var blocState: bloc ? bloc.state : ({ kind: "IssueLinkInitial" })
    readonly property var entries: blocState.kind === "IssueLinkLoaded" ? blocState.linkTypes : []

    implicitWidth: ScreenUtil.sw(1)
    implicitHeight: Math.max(200, Math.min(list.contentHeight, (Window.window ? Window.window.height : 600) - 100))

    AppListView {
        id: list
        objectName: "issueLinkTypesList"
        anchors.fill: parent
        clip: true
        model: sheet.entries
        delegate: Item {
            TabStop.onActivated: {
                // The choice lays the rows out anew: keep what is needed first.
                const page = sheet
                const bloc = sheet.bloc
                const index = row.index
                if (bloc)
                    bloc.selectType(index)
                AppNavigator.popRoute(page)
            }
            id: row
            required property var modelData
            required property int index
            objectName: "linkTypeRow_" + index
            width: ListView.view.width
            height: 44
            Text {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.right: check.left
                anchors.verticalCenter: parent.verticalCenter
                text: row.modelData.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.color(ColorKey.GrayText)
                font.family: Theme.fontFamily
                font.pixelSize: 15
            }
            Text {
                id: check
                objectName: "linkTypeCheck_" + row.index
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: row.modelData.selected === true
                text: "\u2713"
                color: Theme.color(ColorKey.AccentColor)
                font.pixelSize: 18
            }
            Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#eeeeee" }
            MouseArea {
                anchors.fill: parent
                onClicked: {
                    // The choice lays the rows out anew: keep what is needed first.
                    const page = sheet
                    const bloc = sheet.bloc
                    const index = row.index
                    if (bloc)
                        bloc.selectType(index)
                    AppNavigator.popRoute(page)
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Orvane

// The six actions of one sprint, opened at the press point of its list's
// menu button. Choosing an entry runs its action; the actions close the menu
// themselves when they are done with it (a delete that is not confirmed
// leaves it open).
Menu {
    id: menu
    objectName: "sprintMenu"

    property var bloc: BlocRegistry.backlogBoardBloc
    property int sprintIndex: -1

    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    padding: 0
    background: Rectangle {
        implicitWidth: 280
        radius: 10
        color: "white"
        border.color: "#1F000000"
    }

    function iconSvg(name) {
        switch (name) {
        case "list": return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M3 5h4v4H3zM9 6h12v2H9zM3 11h4v4H3zM9 12h12v2H9zM3 17h4v4H3zM9 18h12v2H9z"/></svg>'
        case "play": return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M8 5v14l11-7z"/></svg>'
        case "edit": return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M3 17.25V21h3.75L17.81 9.94l-3.75-3.75L3 17.25zM20.71 7.04a1 1 0 0 0 0-1.41l-2.34-2.34a1 1 0 0 0-1.41 0l-1.83 1.83 3.75 3.75 1.83-1.83z"/></svg>'
        case "delete": return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M6 19a2 2 0 0 0 2 2h8a2 2 0 0 0 2-2V7H6v12zM19 4h-3.5l-1-1h-5l-1 1H5v2h14V4z"/></svg>'
        case "share": return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M18 16.08c-.76 0-1.44.3-1.96.77L8.91 12.7c.05-.23.09-.46.09-.7s-.04-.47-.09-.7l7.05-4.11A2.99 2.99 0 1 0 15 5c0 .24.04.47.09.7L8.04 9.81a3 3 0 1 0 0 4.38l7.12 4.16c-.05.21-.08.43-.08.65A2.92 2.92 0 1 0 18 16.08z"/></svg>'
        default: return '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M3 3h8v8H3zm2 2v4h4V5zM13 3h8v8h-8zm2 2v4h4V5zM3 13h8v8H3zm2 2v4h4v-4zM13 13h3v3h-3zM18 13h3v3h-3zM13 18h3v3h-3zM18 18h3v3h-3z"/></svg>'
        }
    }

    Connections {
        target: menu.bloc
        function onCloseSprintMenu() { menu.close() }
    }

    readonly property var entries: bloc ? bloc.sprintMenuEntries() : []

    component SprintOptionRow: ItemDelegate {
        id: row
        property var entry: ({})
        objectName: "sprintMenu_" + (entry.key || "")
        width: 280
        height: 48
        leftPadding: 20
        contentItem: Row {
            spacing: 20
            SvgPicture {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                svg: menu.iconSvg(row.entry.icon || "")
                tint: Theme.color(ColorKey.AccentColor)
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                width: 200
                text: row.entry.title || ""
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                font.family: Theme.fontFamily
                font.weight: Font.Normal
                font.pixelSize: Window.window && Math.min(Window.window.width, Window.window.height) > 600 ? 16 : 14
                color: Theme.color(ColorKey.LightGrayText)
            }
        }
        onClicked: menu.bloc.runSprintAction(row.entry.key, menu.sprintIndex)
    }

    SprintOptionRow { entry: menu.entries[0] || ({}) }
    SprintOptionRow { entry: menu.entries[1] || ({}) }
    SprintOptionRow { entry: menu.entries[2] || ({}) }
    SprintOptionRow { entry: menu.entries[3] || ({}) }
    SprintOptionRow { entry: menu.entries[4] || ({}) }
    SprintOptionRow { entry: menu.entries[5] || ({}) }
}

import QtQuick
import QtQuick.Controls
import Orvane

// All quick filters of the board with check boxes. Ticks are kept here until
// OK applies them as the board's selection; Cancel leaves the board as it is.
Item {
    id: dialog
    objectName: "filterDialog"
    anchors.fill: parent

    property var bloc: null
    // filter id → chosen, starting from the board's selection.
    property var chosen: ({})
    readonly property var filters: bloc ? bloc.filterChips : []

    Component.onCompleted: {
        const start = {}
        for (let i = 0; i < filters.length; ++i)
            start[filters[i].id] = filters[i].isSelected
        chosen = start
    }

    Rectangle { anchors.fill: parent; color: "#8A000000" }
    MouseArea { anchors.fill: parent }

    Rectangle {
        id: box
        objectName: "filterDialogBox"
        anchors.centerIn: parent
        width: ScreenUtil.h(350)
        height: ScreenUtil.h(420)
        radius: 8
        color: "white"
        clip: true

        Rectangle {
            id: headerBand
            width: parent.width
            height: 75
            color: Theme.color(ColorKey.UnselectedChip)
            Text {
                objectName: "filterDialogTitle"
                anchors.centerIn: parent
                text: L.text("moreFilters", "Quick filters")
                font.family: Theme.fontFamily
                font.pixelSize: ScreenUtil.sp(18)
                color: Theme.color(ColorKey.PrimaryText)
            }
        }
        Rectangle { id: divider; y: headerBand.height; width: parent.width; height: 1; color: "#1F000000" }
        AppListView {
            id: rows
            objectName: "filterDialogRows"
            y: divider.y + 1
            width: parent.width
            height: Math.min(300, box.height - 75 - 1 - 56)
            clip: true
            model: dialog.filters
            delegate: Item {
                id: row
                objectName: "filterRow_" + modelData.id
                required property var modelData
                width: rows.width
                height: 48
                readonly property bool ticked: dialog.chosen[modelData.id] === true
                function toggle() {
                    const next = Object.assign({}, dialog.chosen)
                    next[row.modelData.id] = !row.ticked
                    dialog.chosen = next
                }
                // A tab stop: Enter and Space tick it; Up and Down walk the rows.
                TabStop.onActivated: toggle()
                TabStop.arrows: true
                Text {
                    textFormat: Text.PlainText
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 64
                    text: row.modelData.label
                    elide: Text.ElideRight
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    color: Theme.color(ColorKey.LightGrayText)
                }
                SvgPicture {
                    objectName: "filterRowCheck"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    svg: row.ticked ? BoardCardLook.checkBox : BoardCardLook.checkBoxBlank
                    tint: Theme.color(ColorKey.AccentColor)
                }
                Rectangle { anchors.bottom: parent.bottom; width: parent.width; height: 1; color: "#14000000" }
                TapHandler {
                    onTapped: row.toggle()
                }
            }
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            spacing: 8
            Button {
                objectName: "filterDialogCancel"
                flat: true
                text: L.text("cancel", "Cancel")
                font.pixelSize: ScreenUtil.sp(15)
                palette.buttonText: Theme.color(ColorKey.SecondaryText)
                onClicked: AppNavigator.popRoute(dialog)
            }
            Button {
                objectName: "filterDialogOk"
                flat: true
                text: L.text("ok", "Ok")
                font.pixelSize: ScreenUtil.sp(15)
                palette.buttonText: Theme.color(ColorKey.SecondaryText)
                onClicked: {
                    const ids = []
                    for (let i = 0; i < dialog.filters.length; ++i)
                        if (dialog.chosen[dialog.filters[i].id] === true)
                            ids.push(dialog.filters[i].id)
                    AppNavigator.popRoute(dialog)
                    if (dialog.bloc)
                        dialog.bloc.applyFilterSelection(ids)
                }
            }
        }
    }
}

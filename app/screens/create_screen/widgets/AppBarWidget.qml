import QtQuick
import QtQuick.Controls
import Orvane

// The title bar of the create, edit and transition pages: the leading button,
// the title (not centred; "createScreenTitle" when empty) and the actions.
// Without actions of its own it shows the create form's two: refresh and
// create. With two tabs or more a scrollable tab bar runs along its bottom
// (the bar is then 100 high, else 60), and while `isLoading` a thin
// indeterminate progress bar under it.
Rectangle {
    id: bar
    objectName: "appBarWidget"

    property string title: ""
    // Components of the action views; null: refresh and create.
    property var actions: null
    property bool isLoading: false
    property Component leading: null
    // Items read for their `label` only.
    property var tabs: []
    property alias currentTab: tabBar.currentIndex

    signal refreshRequested()
    signal createRequested()

    readonly property bool showTabs: tabs && tabs.length >= 2
    readonly property string shownTitle: title.length > 0 ? title : L.text("createScreenTitle", "Create Issue")

    implicitWidth: ScreenUtil.sw(1)
    implicitHeight: showTabs ? 100 : 60
    color: "white"

    Item {
        id: top
        width: parent.width
        height: 60

        Loader {
            id: leadingLoader
            objectName: "appBarLeading"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: bar.leading
        }
        Text {
            objectName: "appBarTitle"
            anchors.left: leadingLoader.right
            anchors.leftMargin: 12
            anchors.right: actionRow.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: bar.shownTitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: 18
            font.weight: 600
            color: Theme.color(ColorKey.PrimaryText)
        }
        Row {
            id: actionRow
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Repeater {
                model: bar.actions !== null && bar.actions !== undefined ? bar.actions : [refreshAction, createAction]
                Loader {
                    required property var modelData
                    anchors.verticalCenter: parent.verticalCenter
                    sourceComponent: modelData
                }
            }
        }
    }

    TabBar {
        id: tabBar
        objectName: "appBarTabs"
        visible: bar.showTabs
        anchors.top: top.bottom
        width: parent.width
        height: visible ? 40 : 0
        background: Rectangle { color: "white" }
        Repeater {
            model: bar.showTabs ? bar.tabs : []
            TabButton {
                required property var modelData
                required property int index
                objectName: "appBarTab_" + index
                width: Math.max(100, implicitWidth)
                contentItem: Text {
                    text: modelData.label !== undefined ? modelData.label : String(modelData)
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.family: Theme.fontFamily
                    font.pixelSize: 14
                    font.weight: 500
                    color: tabBar.currentIndex === index ? Theme.color(ColorKey.SelectedTab)
                                                         : Theme.color(ColorKey.UnselectedTab)
                }
            }
        }
    }

    ProgressBar {
        objectName: "appBarProgress"
        visible: bar.isLoading
        indeterminate: true
        anchors.bottom: parent.bottom
        width: parent.width
        height: 3
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: "#EBECF0"
    }

    Component {
        id: refreshAction
        ToolButton {
            objectName: "appBarRefresh"
            width: 40
            height: 40
            contentItem: SvgPicture { svg: ShellIcons.svg("refresh"); tint: Theme.color(ColorKey.PrimaryText) }
            onClicked: bar.refreshRequested()
        }
    }
    Component {
        id: createAction
        ToolButton {
            objectName: "appBarCreate"
            text: L.text("create", "Create")
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: 600
            onClicked: bar.createRequested()
        }
    }
}

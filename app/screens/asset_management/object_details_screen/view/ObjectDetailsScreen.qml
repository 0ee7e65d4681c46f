import QtQuick
import QtQuick.Controls
import Orvane

// The page of one Assets object: its name (its label without a name), the
// activity filter button while the Activity tab is on screen (with the number
// of hidden kinds as a badge), the edit button, and the Details and Activity
// tabs. After the first frame it loads the activity, then the details; an
// edit that reports success loads the details again. Every opening makes
// its own two blocs.
//
// Open it with AppNavigator.pushPage:
//   qrc:/Orvane/screens/asset_management/object_details_screen/view/ObjectDetailsScreen.qml
//   { objectJson, schemaJson, workspaceId }
Rectangle {
    id: screen
    objectName: "objectDetailsScreen"

    property string workspaceId
    property string objectJson
    property string schemaJson

    readonly property alias detailsBloc: ownDetailsBloc
    readonly property alias activityBloc: ownActivityBloc
    readonly property alias controller: screenController
    readonly property var object: objectJson ? JSON.parse(objectJson) : ({})
    // The name the site gave the last load (an edit loads the details again), else the opened object's.
    readonly property string title: ownDetailsBloc.loadedName ? ownDetailsBloc.loadedName
                                    : (object.name ? object.name : (object.label ? object.label : "null"))

    property int currentTab: 0
    readonly property bool activityTabSelected: currentTab === 1
    // Set by the activity tab at its start.
    property var openActivityFilters: null
    // How many of the two activity kinds the filter hides (comments shown,
    // history hidden at first).
    property int hiddenActivityKinds: 1
    property bool activityTabBuilt: false

    color: "white"

    ObjectDetailsBloc { id: ownDetailsBloc }
    ObjectActivityBloc { id: ownActivityBloc }
    ObjectDetailsScreenController { id: screenController }

    function start() {
        ownActivityBloc.getObjectActivity(workspaceId, objectJson)
        ownDetailsBloc.getObjectDetails(workspaceId, objectJson)
    }
    function selectTab(index) {
        currentTab = index
        if (index === 1)
            activityTabBuilt = true
    }
    function runFilter() {
        if (typeof openActivityFilters !== "function")
            return
        if (hiddenActivityKinds >= 1)
            AnalyticsManager.logEvent("assetDetailsFilterClick", {})
        openActivityFilters()
    }
    function edit() {
        // The form starts from the loaded values; before they are here it is not offered.
        if (!ownDetailsBloc.detailsLoaded)
            return
        AnalyticsManager.logEvent("assetsEditScreen", {})
        const properties = {
            workspaceId: screen.workspaceId,
            schemaJson: screenController.editSchemaJson(screen.objectJson, screen.schemaJson),
            objecttypeJson: screenController.editObjecttypeJson(screen.objectJson),
            isEdit: true,
            objectJson: screen.objectJson,
            attributesJson: JSON.stringify(ownDetailsBloc.sortedAttributeMaps())
        }
        AppNavigator.pushPage("qrc:/Orvane/screens/asset_management/object_create_screen/view/ObjectCreateScreen.qml",
                              properties).then(result => {
            if (result && result.result === "success")
                ownDetailsBloc.getObjectDetails(screen.workspaceId, screen.objectJson)
        })
    }

    Component.onCompleted: Qt.callLater(start) // after the first frame
    Component.onDestruction: {
        ownDetailsBloc.close()
        ownActivityBloc.close()
    }

    // ---- the app bar ----
    Item {
        id: appBar
        objectName: "objectDetailsAppBar"
        width: parent.width
        height: 56

        SVGButton {
            id: back
            objectName: "objectDetailsBack"
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            svgWidth: 20
            svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#172b4d" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            onTap: () => AppNavigator.popRoute(screen)
        }
        Text {
            objectName: "objectDetailsTitle"
            anchors.left: back.right
            anchors.leftMargin: 4
            anchors.right: actions.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: screen.title
            elide: Text.ElideRight
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.ScreenTitle)
            font.family: Theme.fontFamily
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Row {
            id: actions
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            Item {
                TabStop.onActivated: screen.runFilter()
                id: filterButton
                objectName: "objectDetailsFilter"
                visible: screen.activityTabSelected
                readonly property bool badged: screen.hiddenActivityKinds >= 1
                width: visible ? (badged ? 30 + 40 : 30 + 20) : 0
                height: 56
                SvgPicture {
                    x: filterButton.badged ? 20 : 0
                    anchors.verticalCenter: parent.verticalCenter
                    width: 30
                    height: 30
                    tint: Theme.color(ColorKey.ActionsGray)
                    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path fill="#000" d="M4 6h16v2H4zm3 5h10v2H7zm3 5h4v2h-4z"/></svg>'
                }
                Rectangle {
                    id: badge
                    objectName: "objectDetailsFilterBadge"
                    visible: filterButton.badged
                    y: 8
                    x: parent.width - 15 - width + (visible ? 0 : 30)
                    width: Math.max(height, badgeText.implicitWidth + 10)
                    height: badgeText.implicitHeight + 10
                    radius: height / 2
                    color: Theme.color(ColorKey.AccentColor)
                    Behavior on x { NumberAnimation { duration: 500 } }
                    Text {
                        textFormat: Text.PlainText
                        id: badgeText
                        objectName: "objectDetailsFilterCount"
                        anchors.centerIn: parent
                        text: String(screen.hiddenActivityKinds)
                        color: "white"
                        font.family: Theme.fontFamily
                        font.pixelSize: 8
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: screen.runFilter()
                }
            }
            ToolButton {
                objectName: "objectDetailsEdit"
                anchors.verticalCenter: parent.verticalCenter
                enabled: ownDetailsBloc.detailsLoaded
                opacity: enabled ? 1 : 0.35
                ToolTip.text: L.text("editObject", "Edit object")
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.timeout: 4000
                contentItem: Text {
                    text: "edit"
                    font.family: "Material Icons"
                    font.pixelSize: 22
                    color: Theme.color(ColorKey.ActionsGray)
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: screen.edit()
            }
            Item { width: 10; height: 1 }
        }
    }

    // ---- the tabs ----
    CustomTabBar {
        id: tabBar
        objectName: "objectDetailsTabBar"
        anchors.top: appBar.bottom
        width: parent.width
        height: 50
        tabNamePrefix: "objectDetailsTab_"
        tabs: [{ label: L.text("details", "Details") }, { label: L.text("activity", "Activity") }]
        currentIndex: screen.currentTab
        onTap: index => screen.selectTab(index)
    }

    Item {
        id: body
        anchors.top: tabBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true

        ObjectDetailsTab {
            anchors.fill: parent
            visible: screen.currentTab === 0
            bloc: ownDetailsBloc
            controller: screenController
            workspaceId: screen.workspaceId
            objectJson: screen.objectJson
        }
        // Built when first shown; kept while the page lives.
        Loader {
            id: activityLoader
            anchors.fill: parent
            visible: screen.currentTab === 1
            active: screen.activityTabBuilt
            sourceComponent: ObjectActivityTab {
                bloc: ownActivityBloc
                workspaceId: screen.workspaceId
                objectJson: screen.objectJson
                detailsScreen: screen
            }
        }
    }
}

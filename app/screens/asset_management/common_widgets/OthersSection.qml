import QtQuick
import QtQuick.Controls
import Orvane

// The workspace's search hits below a list's own matches: while the search
// runs, a heading over a progress ring; then the objects and object types
// found, under plain headings when only one kind was found and in two
// foldable groups (open at first) when both were.
Column {
    id: section
    objectName: "othersSection"

    // {isLoading, objects: [rows], objecttypes: [rows], workspaceId}
    property var sectionData: ({})
    readonly property var objects: sectionData.objects || []
    readonly property var objecttypes: sectionData.objecttypes || []
    readonly property bool both: objects.length > 0 && objecttypes.length > 0
    property bool objectsOpen: true
    property bool typesOpen: true

    padding: 8
    spacing: 0

    component Heading: Text {
        textFormat: Text.PlainText
        topPadding: 6
        bottomPadding: 6
        font.family: Theme.fontFamily
        font.pixelSize: 18
        font.weight: Font.DemiBold
        color: Theme.color(ColorKey.PrimaryText)
    }
    component GroupTitle: Item {
        TabStop.onActivated: group.toggled()
        id: group
        property string text
        property bool open: true
        signal toggled()
        width: section.width - 16
        height: 40
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: group.text
            font.family: Theme.fontFamily
            font.pixelSize: 16
            font.weight: Font.Medium
            color: Theme.color(ColorKey.PrimaryText)
        }
        Text {
            textFormat: Text.PlainText
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: group.open ? "expand_less" : "expand_more"
            font.family: "Material Icons"
            font.pixelSize: 22
            color: Theme.color(ColorKey.GrayText)
        }
        MouseArea { anchors.fill: parent; onClicked: group.toggled() }
    }

    // Loading form.
    Heading {
        objectName: "othersSectionLoadingHeading"
        visible: section.sectionData.isLoading === true
        text: L.text("global", "Global Search")
    }
    Item { visible: section.sectionData.isLoading === true; width: 1; height: 20 }
    Item {
        visible: section.sectionData.isLoading === true
        width: section.width - 16
        height: 40
        BusyIndicator { objectName: "othersSectionBusy"; anchors.centerIn: parent; width: 32; height: 32; running: parent.visible }
    }

    // Result form.
    Heading {
        objectName: "othersSectionHeading"
        visible: section.sectionData.isLoading !== true && (section.objects.length > 0 || section.objecttypes.length > 0)
        text: L.text("global", "Global")
    }
    Item { visible: section.sectionData.isLoading !== true && (section.objects.length > 0 || section.objecttypes.length > 0); width: 1; height: 20 }

    Heading {
        objectName: "othersSectionObjectsHeading"
        visible: section.sectionData.isLoading !== true && section.objects.length > 0 && !section.both
        text: L.text("objects", "Objects")
    }
    GroupTitle {
        objectName: "othersSectionObjectsGroup"
        visible: section.sectionData.isLoading !== true && section.both
        text: L.text("objects", "Objects")
        open: section.objectsOpen
        onToggled: section.objectsOpen = !section.objectsOpen
    }
    Repeater {
        model: section.sectionData.isLoading !== true && (!section.both || section.objectsOpen) ? section.objects : []
        ObjectWidget {
            required property var modelData
            width: section.width - 16
            title: modelData.title
            objectKey: modelData.objectKey
            avatarUrl: modelData.avatarUrl
            objectJson: modelData.json
            schemaJson: modelData.schemaJson || ""
            workspaceId: section.sectionData.workspaceId || ""
        }
    }

    Heading {
        objectName: "othersSectionTypesHeading"
        visible: section.sectionData.isLoading !== true && section.objecttypes.length > 0 && !section.both
        text: L.text("objectTypes", "Object types")
    }
    GroupTitle {
        objectName: "othersSectionTypesGroup"
        visible: section.sectionData.isLoading !== true && section.both
        text: L.text("objectTypes", "Object types")
        open: section.typesOpen
        onToggled: section.typesOpen = !section.typesOpen
    }
    Repeater {
        model: section.sectionData.isLoading !== true && (!section.both || section.typesOpen) ? section.objecttypes : []
        Item {
            TabStop.onActivated: ObjectsListPages.openObjectType(typeRow.modelData.json, typeRow.modelData.schemaJson,
                                                       section.sectionData.workspaceId || "")
            id: typeRow
            required property var modelData
            objectName: "othersSectionType_" + modelData.id
            width: section.width - 16
            height: 46
            Row {
                height: 38
                spacing: 10
                Image {
                    width: 30
                    height: 30
                    anchors.verticalCenter: parent.verticalCenter
                    source: typeRow.modelData.iconUrl ? SiteImages.source(typeRow.modelData.iconUrl, { circle: false }) : ""
                    sourceSize: Qt.size(60, 60)
                    asynchronous: true
                }
                Text {
                    textFormat: Text.PlainText
                    anchors.verticalCenter: parent.verticalCenter
                    text: typeRow.modelData.name
                    font.family: Theme.fontFamily
                    font.pixelSize: 16
                    color: Theme.color(ColorKey.LightGrayText)
                }
            }
            MouseArea {
                anchors.fill: parent
                onClicked: ObjectsListPages.openObjectType(typeRow.modelData.json, typeRow.modelData.schemaJson,
                                                           section.sectionData.workspaceId || "")
            }
        }
    }
}

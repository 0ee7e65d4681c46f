import QtQuick
import QtQuick.Controls
import Orvane

// The location chooser: a tile map with the marker where the location fields
// point, a circle at the user's position, zoom buttons on the kept zoom, a
// map-type sheet and Done, which returns the marker.
Rectangle {
    id: page
    objectName: "tileMapScreen"

    // Where the marker starts.
    property real latitude: 0
    property real longitude: 0
    // The user's position looked up before opening ({latitude, longitude}), or nothing.
    property var currentPosition: null

    readonly property bool wideScreen: Math.min(Window.width, Window.height) > 600

    color: "white"
    focus: true

    TileMapController { id: chooser }

    function done() { AppNavigator.popRoute(page, chooser.doneResult()) }
    function moveToKeptZoom() { map.moveTo(map.centerLatitude, map.centerLongitude, chooser.zoom) }
    // Without a known position the button stays where it is: moving to some
    // fixed place would show the user a spot that is not theirs as "my
    // location", and a tap there could become the field's value unnoticed.
    function goToCurrentLocation() {
        if (chooser.hasCurrentPosition)
            map.moveTo(chooser.currentLatitude, chooser.currentLongitude, chooser.zoom)
    }

    // Escape follows the navigator's rule (an open sheet first, then this
    // page), as the back arrow does: both leave through requestClose.

    Component.onCompleted: {
        chooser.initialize(latitude, longitude, currentPosition)
        if (chooser.hasCurrentPosition)
            map.moveTo(chooser.currentLatitude, chooser.currentLongitude, chooser.zoom)
        else
            map.moveTo(0, 0, chooser.zoom)
        forceActiveFocus()
    }

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: "white"
        z: 2
        CustomIconButton {
            id: back
            objectName: "tileMapBack"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            onTapDown: AppNavigator.requestClose(page)
            SvgPicture {
                anchors.fill: parent
                rotation: AppBlocValues.isRightToLeft ? 180 : 0
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#434343" d="M20 11H7.83l5.59-5.59L12 4l-8 8 8 8 1.41-1.41L7.83 13H20v-2z"/></svg>'
            }
        }
        Text {
            objectName: "tileMapTitle"
            anchors.left: back.right
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("chooseLocation", "Choose Location")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.ScreenTitle)
            font.family: "Montserrat"
            font.pixelSize: 18
            font.weight: 500
        }
        Text {
            TabStop.onActivated: page.done()
            objectName: "tileMapDone"
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: L.text("done", "Done")
            textFormat: Text.PlainText
            color: Theme.color(ColorKey.AccentColor)
            font.family: "Montserrat"
            font.pixelSize: 15
            MouseArea { anchors.fill: parent; anchors.margins: -8; onClicked: page.done() }
        }
    }

    TileMapView {
        id: map
        objectName: "tileMap"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        urlTemplate: chooser.urlTemplate
        hasMarker: chooser.hasMarker
        markerLatitude: chooser.markerLatitude
        markerLongitude: chooser.markerLongitude
        hasCircle: chooser.hasCurrentPosition
        circleLatitude: chooser.currentLatitude
        circleLongitude: chooser.currentLongitude
        circleRadius: 20
        onTapped: (lat, lon) => chooser.onMapTap(lat, lon)

        // The map-type button.
        Rectangle {
            TabStop.onActivated: sheet.visible = true
            objectName: "mapTypeButton"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 10
            width: 40
            height: 40
            radius: 4
            color: Qt.rgba(1, 1, 1, 0.8)
            border.color: "#22000000"
            SvgPicture {
                anchors.centerIn: parent
                width: 25
                height: 25
                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#616161" d="m11.99 18.54-7.37-5.73L3 14.07l9 7 9-7-1.63-1.27-7.38 5.74zM12 16l7.36-5.73L21 9l-9-7-9 7 1.63 1.27L12 16z"/></svg>'
            }
            MouseArea { anchors.fill: parent; onClicked: sheet.visible = true }
        }

        // My location and the zoom buttons.
        Row {
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 10
            spacing: 8
            // Without a looked-up position there is no location of the
            // user's to go to: the button is not offered.
            Rectangle {
                TabStop.onActivated: page.goToCurrentLocation()
                objectName: "myLocationButton"
                visible: chooser.hasCurrentPosition
                width: 40
                height: 40
                radius: 20
                color: "white"
                border.color: "#22000000"
                SvgPicture {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="#616161" d="M12 8a4 4 0 1 0 0 8 4 4 0 0 0 0-8zm8.94 3A9 9 0 0 0 13 3.06V1h-2v2.06A9 9 0 0 0 3.06 11H1v2h2.06A9 9 0 0 0 11 20.94V23h2v-2.06A9 9 0 0 0 20.94 13H23v-2h-2.06zM12 19a7 7 0 1 1 0-14 7 7 0 0 1 0 14z"/></svg>'
                }
                MouseArea { anchors.fill: parent; onClicked: page.goToCurrentLocation() }
            }
            Rectangle {
                width: 81
                height: 40
                radius: 4
                color: "white"
                border.color: "#22000000"
                Row {
                    anchors.fill: parent
                    Item {
                        TabStop.onActivated: { chooser.zoomOut(); page.moveToKeptZoom() }
                        objectName: "zoomOutButton"
                        width: 40
                        height: 40
                        Text { anchors.centerIn: parent; text: "\u2212"; font.pixelSize: 22; color: "#616161" }
                        MouseArea { anchors.fill: parent; onClicked: { chooser.zoomOut(); page.moveToKeptZoom() } }
                    }
                    Rectangle { width: 1; height: 24; anchors.verticalCenter: parent.verticalCenter; color: "#E0E0E0" }
                    Item {
                        TabStop.onActivated: { chooser.zoomIn(); page.moveToKeptZoom() }
                        objectName: "zoomInButton"
                        width: 40
                        height: 40
                        Text { anchors.centerIn: parent; text: "+"; font.pixelSize: 22; color: "#616161" }
                        MouseArea { anchors.fill: parent; onClicked: { chooser.zoomIn(); page.moveToKeptZoom() } }
                    }
                }
            }
        }
    }

    // The map-type sheet.
    Item {
        id: sheet
        objectName: "mapTypeSheet"
        anchors.fill: parent
        visible: false
        z: 3
        // Open, the sheet holds the keys: Escape closes it and leaves the
        // page where it was.
        onVisibleChanged: visible ? forceActiveFocus() : page.forceActiveFocus()
        Keys.onEscapePressed: event => { sheet.visible = false; event.accepted = true }
        readonly property var rows: [
            { name: "Normal", svg: "M20.5 3l-.16.03L15 5.1 9 3 3.36 4.9c-.21.07-.36.25-.36.48V20.5c0 .28.22.5.5.5l.16-.03L9 18.9l6 2.1 5.64-1.9c.21-.07.36-.25.36-.48V3.5c0-.28-.22-.5-.5-.5zM15 19l-6-2.11V5l6 2.11V19z" },
            { name: "Satellite", svg: "M19 3H5a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h14a2 2 0 0 0 2-2V5a2 2 0 0 0-2-2zM5 4.99h3A3 3 0 0 1 5 8V4.99zM5 12v-2a5 5 0 0 0 5-5.01h2C12 8.86 8.87 12 5 12zm0 6 3.5-4.5 2.5 3.01L14.5 12l4.5 6H5z" },
            { name: "Terrain", svg: "m14 6-3.75 5 2.85 3.8-1.6 1.2C9.81 13.75 7 10 7 10l-6 8h22L14 6z" }
        ]
        Rectangle {
            anchors.fill: parent
            color: "#8A000000"
            // keyboard: a backdrop: Escape closes the sheet as well
            MouseArea { anchors.fill: parent; onClicked: sheet.visible = false }
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 200
            color: "white"
            MouseArea { anchors.fill: parent }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 8
                width: 36
                height: 4
                radius: 2
                color: "#BDBDBD"
            }
            Column {
                y: 24
                width: parent.width
                Repeater {
                    // Only the types that can be drawn (Satellite needs the tile key).
                    model: sheet.rows.filter(row => chooser.mapTypes.indexOf(row.name) >= 0)
                    delegate: Item {
                        TabStop.onActivated: {
                            chooser.onMapTypeSelected(modelData.name)
                            sheet.visible = false
                        }
                        required property var modelData
                        objectName: "mapType_" + modelData.name
                        width: parent.width
                        height: 52
                        Row {
                            x: 20
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 16
                            SvgPicture {
                                width: 24
                                height: 24
                                svg: '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" width="24" height="24"><path fill="' + Theme.hex(ColorKey.ActionsGray) + '" d="' + modelData.svg + '"/></svg>'
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: modelData.name
                                textFormat: Text.PlainText
                                color: Theme.color(ColorKey.LightGrayText)
                                font.family: "Montserrat"
                                font.pixelSize: page.wideScreen ? 16 : 14
                                font.weight: 400
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: {
                                chooser.onMapTypeSelected(modelData.name)
                                sheet.visible = false
                            }
                        }
                    }
                }
            }
        }
    }
}

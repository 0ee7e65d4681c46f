import QtQuick

// One of the themed icons of KestronaSVGIcons, drawn at the item's size.
Image {
    id: icon
    property string name
    source: name.length ? "image://kestronasvg/" + name : ""
    sourceSize: Qt.size(Math.ceil(width * Screen.devicePixelRatio), Math.ceil(height * Screen.devicePixelRatio))
    fillMode: Image.PreserveAspectFit
    smooth: true
}

import QtQuick
import Orvane

// The delivery progress of an idea as a bar; a link icon without delivery data.
JpdFieldRow {
    id: view
    objectName: "jpdDeliveryProgressField"
    JpdDeliveryLinkIcon {
        visible: view.cell.hasCounts !== true
        white: !!view.controller && view.cell.ideaKey !== "" && view.cell.ideaKey === view.controller.detailsIdeaKey
    }
    JpdDeliveryBar {
        visible: view.cell.hasCounts === true
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(view.windowWidth, view.windowHeight) > 600 ? view.windowWidth * 0.1 : view.windowWidth * 0.5
        segments: view.cell.segments || []
    }
}

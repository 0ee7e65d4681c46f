import QtQuick
import Orvane

// The drop-down marker beside a screen title that opens a selection sheet;
// the caller makes the title and the marker clickable.
Rectangle {
    objectName: "homeBottomSheetIcon"
    width: 22
    height: 22
    radius: 5
    color: Theme.color(ColorKey.ShowHomeBottomSheetIconOut)
    SvgPicture {
        anchors.centerIn: parent
        width: 20; height: 20
        svg: IssueActionIcons.expandMore
        tint: Theme.color(ColorKey.ShowHomeBottomSheetIconIn)
    }
}

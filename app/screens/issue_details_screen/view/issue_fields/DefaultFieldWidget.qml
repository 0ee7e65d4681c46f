import QtQuick

// The section of a field no other view shows: it draws nothing and takes no space.
Item {
    property var field
    property bool loading: false
    property var issue
    property var detailsBloc
    implicitHeight: 0
    visible: false
}

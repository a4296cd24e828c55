#pragma once
// The data keys a map item carries (QGraphicsItem::setData) and the kinds under key 1.
// The scene and the view find items by these keys, never by their C++ type.

namespace MapItemKeys {

constexpr int Id = 0;     // camera: its row id; hot zone: the child map's id
constexpr int Kind = 1;   // one of the kinds below
constexpr int Second = 2; // camera: device id; hot zone: the shown map's id
constexpr int Channel = 3; // camera: the channel's number on its device
constexpr int Name = 999;

constexpr int HotZoneKind = 1;
constexpr int CameraKind = 3;

} // namespace MapItemKeys

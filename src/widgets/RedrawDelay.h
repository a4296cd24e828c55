#pragma once
// How long an area keeps its updates off after a move, a resize, a full-screen
// switch or a drag-out: the video windows settle at their new geometry first,
// so nothing repaints at the old one.

constexpr int kRedrawDelayMs = 300;

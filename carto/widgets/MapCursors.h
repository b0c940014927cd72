#pragma once
// The map view's cursors: monochrome 32 x 32 cursors built from their hot spot and AND/XOR
// masks, the application's cursor list they are kept in by number, and the screen cursor that
// overrides every control's during a gesture.

#include <QByteArray>
#include <QCursor>
#include <QString>
#include <functional>
#include <optional>

namespace kdv::carto {

enum MapCursorNumber : int {
    crZoomIn = 30001,
    crZoomOut = 30002,
    crFlatHand = 30003,
    crGripHand = 30004,
    crSelectRect = 30006,
    crSelectCircle = 30007,
    crInfo = 30008,
    crLasso = 30009
};

inline constexpr int kCursorDataSize = 258;
inline constexpr const char* kCursorDataError = "Data Error in GenerateCursor!";

// Hot spot X, hot spot Y, the 128-byte AND mask and the 128-byte XOR mask (rows of 4 bytes, the
// leftmost pixel in the high bit). Other lengths show the data error and give no cursor.
std::optional<QCursor> GenerateCursor(const QByteArray& data);
// Where the engine's messages to the operator go; a message box unless replaced.
std::function<void(const QString&)>& CartoShowMessage();

// The application's cursor list.
void RegisterCursor(int number, const QCursor& cursor);
std::optional<QCursor> ApplicationCursor(int number);
// Builds the eight cursors of the map view and registers them (once per run).
void RegisterMapCursors();
// The 258 bytes of one of the eight, as drawn here.
QByteArray MapCursorData(int number);

// The screen cursor: shown over every control until set back to the default (nullopt).
void SetScreenCursor(const std::optional<QCursor>& cursor);

}  // namespace kdv::carto

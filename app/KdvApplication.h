#pragma once
// The application object: an error that escapes an event handler ends in the application's
// error box, never in a crash.

#include <QApplication>

class KdvApplication : public QApplication {
    Q_OBJECT
public:
    KdvApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

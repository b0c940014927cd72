#pragma once
// Main window of the module: the MDI frame that hosts every register window.

#include <QMainWindow>

class QMdiArea;

class TfrmModPrincPas : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmModPrincPas(QWidget* parent = nullptr);
    QMdiArea* mdiArea() const { return mdiArea_; }

private:
    QMdiArea* mdiArea_;
};

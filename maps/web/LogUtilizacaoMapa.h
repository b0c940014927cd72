#pragma once
// The map-usage log of a map window: an opening row when the window is shown, whose id is kept,
// and one closing row when it is hidden or goes.

#include <QObject>

class QWidget;

namespace kdv::maps {

// The map a window shows, as the log names it.
enum class QualMapa { Vetorial = 1, Web = 2 };

class LogUtilizacaoMapa : public QObject {
    Q_OBJECT
public:
    // Watches the window (and lives as its child); the window's object name is the screen name.
    LogUtilizacaoMapa(QWidget* janela, QualMapa mapa);
    ~LogUtilizacaoMapa() override;  // closes an open row

    // The id of the open row; -1 (or 0 when the database answered none) while none is open.
    int IdAberturaMapa() const { return id_; }

    void Abre();
    void Fecha();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* janela_;
    QualMapa mapa_;
    int id_ = -1;
};

}  // namespace kdv::maps

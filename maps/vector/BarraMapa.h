#pragma once
// What the vector-map windows share above and under their map: the tool buttons of the toolbar
// (overview, zoom in and out, pan, information, ruler, clearing the information labels) and the
// tables of their layers, on files or in memory.

#include <QString>
#include <memory>

class QObject;
class QToolButton;
class QWidget;

namespace kdv::carto {
class TCGFTable;
}

namespace kdv::maps::vector {

struct BarraMapa {
    QToolButton* btGeral = nullptr;
    QToolButton* btZoomMais = nullptr;
    QToolButton* btZoomMenos = nullptr;
    QToolButton* btMover = nullptr;
    QToolButton* btInfo = nullptr;
    QToolButton* btRegua = nullptr;
    QToolButton* btLimpaLabels = nullptr;
};

// A flat tool button whose hint is also its status text.
QToolButton* BotaoBarra(QWidget* pai, const char* nome, const QString& texto, const QString& dica);
// The seven tool buttons, in their order on the bar.
BarraMapa CriaBarraMapa(QWidget* pai);

// A table named as its layer, read-only until the window says otherwise.
std::unique_ptr<carto::TCGFTable> TabelaMapa(QObject* dono, const char* nome);
// A writable table in memory, created empty.
carto::TCGFTable* TabelaMemoria(QObject* dono, const char* nome);

}  // namespace kdv::maps::vector

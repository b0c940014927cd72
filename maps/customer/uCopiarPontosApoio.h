#pragma once
// Copy of a customer's stops from another of its routes into the current route.

#include "core/forms/UCadBaseM1.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace kdv::controls {
class DBGrid;
}

class TfrmCopiarPontosApoio : public TfrmCadBaseM1 {
    Q_OBJECT
public:
    explicit TfrmCopiarPontosApoio(QWidget* owner = nullptr);

    // The context the route window sets before Inicializa.
    int CdRota = 0;
    QString DsRota;
    int CdCli = 0;

    QLineEdit* edNomeRota;
    QComboBox* cbRotaOrigem;  // "Copiar Pontos da Rota"
    kdv::controls::DBGrid* grAtuais;
    kdv::controls::DBGrid* grCopiar;
    QPushButton* btnListarPontosApoio;
    QPushButton* btnAddTodos;
    QPushButton* btnAddSelec;
    QPushButton* btnRemSelec;
    QPushButton* btnRemTodos;
    kdv::data::DataSet* qryAtuais;
    kdv::data::DataSet* qryCopiar;

    void Inicializa() override;
    void ListaPontos();
    void AdicionaTodos();
    void AdicionaSelecionado();
    void RemoveSelecionado();
    void RemoveDeTodas();

private:
    void carrega(kdv::data::DataSet* q, int cdRota);
    bool jaNaRota(int cdApoio);
};

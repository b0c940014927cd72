#pragma once
// Options of the persons-per-customer report: the research situations and link kinds wanted, and
// whether the list is exported instead of printed.

#include <QList>
#include <QString>

#include "core/forms/UFrmBase.h"

class QCheckBox;
class QPushButton;

class TfrmConsImpPF : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmConsImpPF(QWidget* owner = nullptr);

    bool Confirmou = false;
    bool Exportar = false;
    QString Situacoes;  // "0,2": codes of the checked situations, in code order
    QString Vinculos;   // "F,T": kinds of the checked links, in the order F, A, T

    QCheckBox* cbAguardando;
    QCheckBox* cbEmPesquisa;
    QCheckBox* cbNaoIndicado;
    QCheckBox* cbIndicado;
    QCheckBox* cbFuncionario;
    QCheckBox* cbAgregado;
    QCheckBox* cbTerceiro;
    QCheckBox* cbExportar;
    QPushButton* btnImprimir;
    QPushButton* btnCancelar;

    void btnImprimirClick();
    void btnCancelarClick();
};

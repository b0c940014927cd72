#pragma once
// The vehicles linked to a customer with the state of their background check, their link kind,
// type and approval expiry: a read-only list, filtered by situation and link, exported to a file.

#include <QCheckBox>
#include <QColor>
#include <QList>
#include <QVariant>

#include "platform/forms/Form.h"

class QLabel;
class QGroupBox;

#include "platform/controls/DataSetTableModel.h"

namespace kdv::controls {
class DBGrid;
}
namespace kdv::data {
class DataSet;
}

class TfrmListaVeicCli : public kdv::forms::Form {
    Q_OBJECT
    Q_PROPERTY(int CdCliente MEMBER CdCliente)
public:
    explicit TfrmListaVeicCli(QWidget* owner = nullptr);

    int CdCliente = 0;

    QLabel* lbTitulo;
    QGroupBox* gbSituacao;
    QList<QCheckBox*> cbSituacoes;  // codes 0 to 6, in that order
    QGroupBox* gbVinculo;
    QList<QCheckBox*> cbVinculos;  // "F", "A", "T"
    QPushButton* btnAtualizar;
    QPushButton* btnExportar;
    QPushButton* btnRetornar;
    kdv::controls::DBGrid* grdVeiculos;
    QLabel* lbQtde;      // the grid's footer: "Qtde: ######0"
    QLabel* lbVeiculos;  // "Veículos listados: "
    kdv::data::DataSet* qryVeiculos;

    // The colour of a research situation code (null counts as 0; an unknown code: none) and of
    // a link kind.
    static QColor corSituacao(const QVariant& flSitVeic);
    static QColor corVinculo(const QVariant& flVinculo);

    void btnAtualizarClick();
    void btnExportarClick();

private:
    void resultadoMudou();

    QList<kdv::controls::GridColumn> colunas_;
};

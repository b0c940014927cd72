#pragma once
// The tab "Contratos/Serviços" of the contracts window: the focused contract's items of a month
// (or of the contract's whole validity), checked after every read for managed-vehicle services
// without their charges, and every command on items: new, edit, delete, package and percentage
// sub-items, internal notes, attachments, validity terms, the mandatory services of type-3
// contracts, the workflow numbers of contracts and items, and the spreadsheet of the list.

#include <QColor>
#include <QObject>
#include <QString>

#include "contracts/EditorContrato.h"

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QPushButton;
class TfrmCadContratoNew;

namespace kdv::data {
class DataSet;
}
namespace kdv::controls {
class DBGrid;
class RowColorDelegate;
}  // namespace kdv::controls

namespace kdv::contracts {

// The setting of the folder the item spreadsheets go to; without it, "ItensExportados" in the
// user's home folder.
inline const QString kChavePastaItensExportados = QStringLiteral("PastaItensExportados");
QString PastaItensExportados();

// A colour as the settings tables write it: a colour name ("clRed", "clMoneyGreen") or a
// number, decimal or "$" hexadecimal, laid out $BBGGRR. An invalid colour for anything else.
QColor CorDoTexto(const QString& texto);

class AbaServicosContrato : public QObject {
    Q_OBJECT
public:
    // Builds the tab's controls into the window's tab and hooks the window's loading to it.
    explicit AbaServicosContrato(TfrmCadContratoNew* janela);

    TfrmCadContratoNew* janela;
    ReferenciaMes* referencia;
    QCheckBox* ckbVisualizarTodosServicos;
    QLabel* imgAnexo;  // the contract has attachments in force in the month
    data::DataSet* qryServicosContratados;
    controls::DBGrid* tvServicos;
    controls::RowColorDelegate* corServicos;
    QLabel* lblTotalServicos;
    QPushButton* btnIncluirItem;
    QPushButton* btnExcluirItem;
    QPushButton* btnReverterServico;
    QPushButton* btnItensPacote;
    QPushButton* btnItensPercentual;
    QPushButton* btObservacoes;
    QPushButton* btnValidade;
    QPushButton* btnAnexos;
    QPushButton* btItemObrigatorio;
    QPushButton* btnExportarExcel;
    QMenu* PopMenuIncluirFatura;  // the item list's menu
    QAction* Vincularfluxodocontrato1;
    QAction* Incluirfluxo2;
    QMenu* PopMenuContratos;  // the contract list's menu
    QAction* Incluirfluxo1;

    // The row colour of mandatory items (invalid: none configured).
    QColor corObrigatorio;

    // Reads the list; pelaAba: the window's tab loading, which always reads the month.
    void CarregaServicosContrato(bool pelaAba);
    void ckbVisualizarTodosServicosClick();
    void qryServicosContratadosAfterOpen();
    void dsServicosContratadosDataChange();
    void PopMenuIncluirFaturaPopup();
    void LeCorObrigatorio();

    void actIncluirServicoExecute();
    void tvServicosDblClick();
    void btnExcluirServicoClick();
    void btnReverterServicoClick();
    void btnItensPacoteClick();
    void btnItensPercentualClick();
    void btObservacoesClick();
    void cxButton4Click();
    void btnAnexosClick();
    void btItemObrigatorioClick();
    void cxButton1Click();
    void Incluirfluxo1Click();
    void Incluirfluxo2Click();
    void Vincularfluxodocontrato1Click();

    // The texts of the managed-vehicle check.
    static const QString kAvisoUmGerenciado;
    static const QString kAvisoGerenciados;

private:
    void monta();
    void montaCores();
    // The focused contract's field (null without one).
    QVariant contrato(const char* campo) const;
    int cdContrato() const;
    bool contratoAdesao() const;
    // The focused item's field (null without one).
    QVariant item(const char* campo) const;
    void verificaGerenciados();
    void mostraAnexo();
    void releItens();
    void IncluiServicosObrigatorios(const QVariant& chave, const QVariantList& obrigatorio);
    void abreFluxo(int tipo);

    // The fields the colour rules read, found once per read of the list.
    struct CamposCor {
        quint64 versao = 0;
        int adesao = -1, pacote = -1, qtPacote = -1, percentual = -1, qtPercentual = -1, valor = -1,
            obrigatorio = -1;
    };
    // A field of a shown row, read without moving the cursor (null before the first read).
    QVariant celula(const QModelIndex& indice, int CamposCor::*campo) const;

    int colunaValor_ = -1;
    mutable CamposCor campos_;
};

}  // namespace kdv::contracts

#pragma once
// The editor of one billed service of a contract: an item of the contract or a service inside a
// package item, as its flavour says. The row is written by the flavour's procedures; an item
// billed by value bands keeps them on a second tab, written with the item.

#include <QDateTime>
#include <QSet>

#include "contracts/dialogs/SaborEditorServico.h"
#include "core/forms/UFrmBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kdv::data {
class DataSet;
class Field;
}  // namespace kdv::data
namespace kdv::controls {
class DBCheckBox;
class DBDateEdit;
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMemo;
}  // namespace kdv::controls

class EditorServico : public TfrmBase {
    Q_OBJECT
public:
    EditorServico(const kdv::contracts::SaborEditorServico& sabor, QWidget* owner);

    const kdv::contracts::SaborEditorServico& sabor() const { return sabor_; }

    // The showing steps (rights, record, locks, lists, focus); runs again after a reload.
    Q_INVOKABLE void Inicializa();
    // Prepares the window and shows it modally.
    int Executa();

    kdv::data::DataSet* qryServico;
    kdv::data::DataSet* QryGrade;
    kdv::data::DataSet* qryFontes;
    kdv::data::DataSet* qryServicos;
    kdv::data::DataSet* qryServicosTransbordo;
    kdv::data::DataSet* qryUnidades;
    kdv::data::DataSet* qryUnidadesFranquia;
    kdv::data::DataSet* qryUnidadesTransbordo;
    kdv::data::DataSet* qryNaoConformidades;
    kdv::data::DataSet* qryClassesNConf;
    kdv::data::DataSet* qryMotivos;
    kdv::data::DataSet* qryPagadores;

    QTabWidget* pgcServico;
    kdv::controls::DBDateEdit* edtDtVigencia;
    kdv::controls::DBDateEdit* edDtTermino;
    kdv::controls::DBLookupComboBox* dblServico;
    // The service's code: Enter (or leaving it) takes the code typed.
    QLineEdit* dblCdProdutoFaturamento;
    kdv::controls::DBLookupComboBox* cmbUnidade;
    kdv::controls::DBEdit* edValor;
    kdv::controls::DBEdit* edQtProdutoServico;
    kdv::controls::DBLookupComboBox* cmbNaoConformidade;
    kdv::controls::DBLookupComboBox* cmbClasseNaoConformidade;
    QLabel* lblFranquia;
    kdv::controls::DBLookupComboBox* dblUnidadeFranquia;
    kdv::controls::DBEdit* edQtFranquia;
    kdv::controls::DBCheckBox* ckTransbordo;
    kdv::controls::DBLookupComboBox* cmbServicoTransbordo;
    kdv::controls::DBEdit* edCdServicoTransbordo;
    kdv::controls::DBLookupComboBox* cmbUnidadeTransbordo;
    kdv::controls::DBEdit* edValorTransbordo;
    kdv::controls::DBLookupComboBox* cmbFontePagadora;
    kdv::controls::DBLookupComboBox* cmbClientePagador;
    QLabel* lbCNPJ;
    kdv::controls::DBEdit* edSeqPedido;
    QWidget* gbPrazos;
    QLabel* lblTituloPrazos;
    kdv::controls::DBEdit* edtFrota;
    kdv::controls::DBEdit* edtAgregado;
    kdv::controls::DBEdit* edtTerceiro;
    kdv::controls::DBCheckBox* edtUtilizaProRata;
    kdv::controls::DBCheckBox* ckItemAdicional;
    kdv::controls::DBCheckBox* ckNaoCobrarConsulta;
    QWidget* gbDesconto;
    kdv::controls::DBEdit* edtWorkFlow;
    kdv::controls::DBLookupComboBox* cbMotivoReduzido;
    kdv::controls::DBMemo* mmObservacao;
    kdv::controls::DBEdit* dbeFluxoVenda;
    kdv::controls::DBGrid* grdGrade;
    QLabel* lblTotalGrade;
    QPushButton* btnIncluirGrade;
    QPushButton* btnExcluirGrade;
    QPushButton* btnSalvar;
    QPushButton* btnFechar;

    // The label beside a control (nullptr when it has none).
    QLabel* rotulo(QWidget* controle) const { return rotulos_.value(controle); }
    // A discount service: the workflow number and the reason are asked.
    bool ItemDesconto = false;

    void btnSalvarClick();
    void btnFecharClick();
    void btnIncluirGradeClick();
    void btnExcluirGradeClick();
    bool FormCloseQuery() override;

protected:
    // The opening context, as each flavour's opener sets it.
    struct Contexto {
        int chave = 0;  // the row; 0 or less for a new one
        int chavePai = 0;
        QDateTime inicio;  // a new row's period and, for an item, the period checked
        QDateTime fim;
        int empresa = 0;
        QString pagador;
        QString fluxo;
        bool vendaBase = false;
        bool somenteLeitura = false;
    };
    virtual Contexto contexto() const = 0;
    // The key a save gave to a new row.
    virtual void chaveGravada(int chave) = 0;

private:
    class Verificacao;

    QLabel* novoRotulo(QWidget* controle, const QString& texto);
    void habilita(QWidget* controle, bool habilitado);
    void trava(const QStringList& nomes);
    void abreListas();
    void carregaRegistro();
    void abrePagadores(const QString& tabela);
    void campoAlterado(kdv::data::Field* campo);
    bool editando() const;
    QVariant linhaServico(const char* coluna) const;
    QVariant linhaUnidade(const char* coluna) const;
    void codigoDigitado();
    void mostraCodigo();
    void servicoEscolhido();
    void regraPrazos(qint64 servico);
    void unidadeEscolhida();
    void fontePagadoraEscolhida();
    void transbordoClicado();
    void itemAdicionalClicado();
    void habilitaNaoCobrarConsulta();
    void abaAlterada(int indice);
    void carregaGrade();
    QString filtraPrazo(const QString& texto) const;
    bool regraValorPacote();
    bool verificaCampos();
    bool confirmaDuplicado();
    bool inalteradoNoBanco();
    void grava();
    void antesDeGravar();

    const kdv::contracts::SaborEditorServico& sabor_;
    Contexto ctx_;
    QDate inicioPermitido_;
    QDate fimPermitido_;
    bool faturado_ = false;
    QSet<QWidget*> travados_;
    QHash<QWidget*, QLabel*> rotulos_;
    QString tabelaPagadores_;
    bool aplicandoRegras_ = false;
};

#pragma once
// The alerts of one monitoring: the search, the list with its colours and trip selector, the log
// of actions taken on the current alert, and the manual alert. Opened by the route viewer's
// "Alertas" with the trip's context; on return the monitoring's alert level is recomputed when
// anything changed here.

#include <QDateTime>
#include <functional>

#include "core/forms/UFrmBase.h"
#include "trips/BaixaAlerta.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;

namespace kdv::controls {
class DBGrid;
}

namespace kdv::data {
class DataSet;
class Field;
}  // namespace kdv::data

class TfrmAlerta : public TfrmBase, private kdv::trips::PortaBaixa {
    Q_OBJECT
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(QString NrPlaca MEMBER NrPlaca)
    Q_PROPERTY(QString CdEndRastr MEMBER CdEndRastr)
    Q_PROPERTY(bool FlMonitAndamento MEMBER FlMonitAndamento)
    Q_PROPERTY(QString CdCli MEMBER CdCli)
    Q_PROPERTY(QString CdViag MEMBER CdViag)
    Q_PROPERTY(QString CdMot MEMBER CdMot)
    Q_PROPERTY(QString StrCdMotoristas MEMBER StrCdMotoristas)
    Q_PROPERTY(bool FlAlterou MEMBER FlAlterou)
public:
    explicit TfrmAlerta(QWidget* owner = nullptr);
    ~TfrmAlerta() override;

    // --- context, filled by the opener
    int CdMonit = 0;
    QString NrPlaca;
    QString CdEndRastr;
    bool FlMonitAndamento = false;  // the trip state is below 2
    QString CdCli;
    QString CdViag;
    QString CdMot;
    QString StrCdMotoristas;  // "12,15"
    // An alert was included, closed or rescheduled, or a non-conformity entered here.
    bool FlAlterou = false;

    void FormCreate() override;
    Q_INVOKABLE void Inicializa();

    // --- header
    QLineEdit* dfPlaca;
    QLineEdit* cdViag;
    QLineEdit* dfRastreador;
    QTabWidget* pgAlertas;
    QWidget* tbPesquisa;
    QWidget* tbAlertas;

    // --- search page
    QComboBox* cmbTpAlerta;
    QComboBox* cmbOpInc;
    QComboBox* cmbOpBai;
    QPushButton* btnLimpaTpAlerta;
    QPushButton* btnLimpaOpInc;
    QPushButton* btnLimpaOpBai;
    QCheckBox* ckEmAndamento;
    QCheckBox* ckNovos;
    QCheckBox* ckReagendados;
    QCheckBox* ckBaixados;
    QCheckBox* ckDataAlerta;
    QLineEdit* dfDtAlertaIni;
    QLineEdit* dfDtAlertaFim;
    QCheckBox* ckDataBaixa;
    QLineEdit* dfDtBaixaIni;
    QLineEdit* dfDtBaixaFim;
    QPushButton* pbPesquisa;
    QPushButton* pbLimpar;

    // --- list page
    kdv::data::DataSet* QueryNConf;
    kdv::controls::DBGrid* grdNConf;
    QPlainTextEdit* mmNConf;
    QLineEdit* dfOpIncl;
    QLineEdit* dfOpBaixa;
    QLineEdit* dfPrioridade;
    QLineEdit* dfJustificativa;
    QLabel* lblQtdeAlertas;
    QLabel* lblExigeNConf;
    QComboBox* cbViagens;
    QPushButton* btnSelecionarAlertas;
    QPushButton* pbMaisNConf;
    QPushButton* pbBaixa;
    QPushButton* pbReagendamento;
    QPushButton* btnInclNConf;
    QPushButton* pbRetorna;

    // --- action log
    kdv::data::DataSet* QueryAcao;
    kdv::data::DataSet* qryTpAcao;
    kdv::data::DataSet* qryOperadores;
    kdv::controls::DBGrid* grdAcao;
    QPushButton* pbMaisAcao;
    QPushButton* pbSalvaAcao;
    QPushButton* btnCancelarAcao;
    QPushButton* pbDescricao;
    QPushButton* btnCopiarRef;

    // Columns of the action grid.
    enum ColunaAcao { ColData, ColTipo, ColDescricao, ColOperador };

    // The server time at which the action being entered was started (invalid after a save).
    const QDateTime& InicioAcao() const { return inicioAcao_; }

    void pbPesquisaClick();
    void pbLimparClick();
    void cbViagensChange();
    void btnSelecionarAlertasClick();
    void pbMaisNConfClick();
    void pbMaisAcaoClick();
    // Posts and applies the action; false when a check or the database refused it.
    bool pbSalvaAcaoClick();
    void btnCancelarAcaoClick();
    void pbDescricaoClick();
    void btnCopiarRefClick();
    void pbRetornaClick();
    // "Baixar alerta": the close of the current or the selected alerts.
    kdv::trips::BaixaAlerta::Resultado acBaixarAlertaClick();
    // "Reagendar alerta": a new expiry date for the current alert.
    void actReagendamentoClick();
    // "&N.Confs.": a non-conformity entered for the current alert and tied to it.
    void btnInclNConfClick();

    // What the close and the non-conformity flow share (for a look from the tests).
    const kdv::trips::EstadoBaixa& EstadoDaBaixa() const { return estadoBaixa_; }

    // The list is reopened; the cursor returns to the same alert when it is still listed.
    // Errors are ignored.
    void AtualizaLista();

    // "\r\n[" becomes "[", then every "[" starts a line: the text as the text window shows it.
    static QString TextoDescricao(const QString& texto);

protected:
    bool FormCloseQuery() override;

private:
    QLayout* montaCabecalho(QWidget* pai);
    void montaPesquisa(QWidget* pagina);
    void montaLista(QWidget* pagina);
    void montaAcoes(QWidget* pai);
    void montaAtalhos();
    // The three lists of the search page, read the first time it is shown.
    void carregaListasPesquisa();
    void mudouPagina(int indice);
    // The search; primeira: no message for an empty result.
    void pesquisa(bool primeira);
    void preencheViagens();
    void preSelecionaViagem();
    void atualizaContador();
    // The boxes of situations and dates tied together.
    void situacaoMarcada(QCheckBox* caixa, bool marcada);
    void caixaDataMarcada(QCheckBox* caixa, bool marcada);
    void ajustaDataAlerta();
    void ajustaPesquisar();

    // The current alert's actions and buttons, after the cursor moved.
    void QueryNConfAfterScroll();
    void mostraAlerta();
    void ajustaBotoesAcao();
    // Before the cursor leaves an alert whose action has unsaved changes: the operator saves,
    // discards or stays. False: stay.
    bool podeSairDoAlerta();
    bool acaoPendente() const;
    void descartaAcao();
    int situacaoAtual() const;
    int alertaAtual() const;

    // The action data set's hooks.
    void QueryAcaoBeforeEdit();
    void QueryAcaoBeforePost();
    void QueryAcaoAfterPost();
    void QueryAcaoCampoMudou(kdv::data::Field* campo);
    void focaColunaAcao(int coluna);
    // Posts and applies the action; then the list is refreshed when asked.
    bool salvaAcao(bool atualizaLista);
    // The action's changes and the alert's move to in progress, in one transaction with what
    // junto writes on the same connection (it throws to undo all).
    bool aplicaAcoes(const std::function<void()>& junto = {});
    bool salvaAcao(bool atualizaLista, const std::function<void()>& junto);

    // The current alert, and one of the shown rows, as the close reads them.
    kdv::trips::AlertaLista alertaDaLinha(int linha) const;
    // The non-conformity flow; the close asks it with the origin already set.
    void fluxoNConf();
    // The action of type 24 with the non-conformity's text, and the link when junto is given,
    // in one transaction.
    bool gravaAcaoNConf(const QString& texto, const std::function<void()>& junto);

    // PortaBaixa
    void incluiNConf() override;
    QVariant justifica(int cdCli, int tipo) override;
    void selecionaAlerta(int cdNConf, bool selecionado) override;
    void limpaSelecao() override;
    void primeiraViagem() override;
    void atualizaLista() override;
    void marcaAlterou() override;

    QDateTime inicioAcao_;
    QDateTime padraoIni_;  // the default alert-date range
    QDateTime padraoFim_;
    int totalLinhas_ = 0;
    int qtdeViagens_ = 0;
    bool listasCarregadas_ = false;
    bool camposLiberados_ = false;  // date and text of the action editable
    bool podeSalvar_ = false;       // rights and situation of the current alert allow a save
    bool selecionandoViagem_ = false;
    bool salvandoNaSaida_ = false;
    int ultimaViagem_ = 0;
    kdv::trips::EstadoBaixa estadoBaixa_;
};

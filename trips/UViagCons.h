#pragma once
// The consultation of one trip authorization (or of every trip of a monitoring): its parties,
// vehicles, drivers, route, dates, operators, cargo and products, the histories of the trip page
// by page, its tracking baits, and the dialogs of its cancel reason and operation type.

#include "core/forms/UFrmBase.h"

class QCheckBox;
class QColor;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kdv::controls {
class DBGrid;
class DBNavigator;
class RadioGroup;
}  // namespace kdv::controls

namespace kdv::data {
class DataSet;
class RecordView;
}  // namespace kdv::data

class TfrmViagConsulta : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
    Q_PROPERTY(int CdViag MEMBER CdViag)
    Q_PROPERTY(int CdMonit MEMBER CdMonit)
    Q_PROPERTY(int CodOperador MEMBER CodOperador)
    Q_PROPERTY(int FlAlterou MEMBER FlAlterou)
public:
    explicit TfrmViagConsulta(QWidget* owner = nullptr);
    ~TfrmViagConsulta() override;

    int CodModulo = 0;
    int CdViag = 0;  // 0 or less: every trip of CdMonit
    int CdMonit = 0;
    int CodOperador = 0;
    int FlAlterou = 0;  // never set by this window
    // The targets the trip's on-board unit holds; kept from the previous trip when the tracking
    // company declares no capacity.
    int QtdeMaxAlvos = 0;
    bool PodeAtualizarSituacao = false;  // right "300010002"
    bool AvisaCoordInvalida = false;

    // Loads the trips of the context and prepares every control.
    Q_INVOKABLE bool CarregaViagem();

    kdv::data::DataSet* QueryViag;
    kdv::data::DataSet* QueryProdutos;
    QTabWidget* PCAutEmbarque;
    QWidget* tsViagem;
    QWidget* tsPontosApoio;
    QWidget* tsAltRotas;
    QWidget* tsHistMotoristas;
    QWidget* tsTrocaCavalo;
    QWidget* tsAlvosEmbarcados;
    QWidget* tsInteligEmbarcada;
    QWidget* tsHistEdicaoDoc;
    QWidget* tsHistTrocaTransp;
    QWidget* tsDesvincularVincular;
    QWidget* TabIsca;

    // The details page's fields by their names (strCalcNomeCli, cdViag, vlCarga, ...).
    QLineEdit* campo(const QString& nome) const;
    QLabel* lbUsa0800;
    QLabel* lbProdutos;
    kdv::controls::DBGrid* grProdutos;
    QWidget* pnlValores;       // both cargo values with their labels
    QWidget* pnlRegras;        // both risk rules with their labels
    QTabWidget* pcMotoristas;  // the drivers' pages: links, then phones
    // The history page's grid and its data set (by the page).
    kdv::controls::DBGrid* gradeHistorico(QWidget* pagina) const;

    QPushButton* pbRetorna;
    QPushButton* pbAnterior;
    QPushButton* pbProximo;
    QPushButton* pbPtoApoio;
    QPushButton* pbDetMotCan;
    QPushButton* pbAlteraTipoOper;
    QPushButton* btnVisProdViag;
    QPushButton* btnCopiarMot1;
    QPushButton* btnCopiarMot2;
    QPushButton* BitBtn27;
    // "Pontos de Apoio": the trip's own support points, else its route's stops.
    kdv::data::DataSet* QueryPtoApoio;
    kdv::controls::DBGrid* grPontosApoio;
    QLabel* lbDescPontosApoio;
    QLabel* lbQtdePontosApoio;
    QPushButton* btnIncluirPontosApoio;

    void pbAnteriorClick();
    void pbProximoClick();
    void pbPtoApoioClick();
    void pbDetMotCanClick();
    void pbAlteraTipoOperClick();
    void btnVisProdViagClick();
    void btnCopiarMotClick(int motorista);
    void BitBtn27Click();
    void btnIncluirPontosApoioClick();

    // "Inteligência Embarcada": the trip's support points and documents as candidate targets of
    // its on-board unit, their state on the unit, the selection within the unit's capacity and
    // the documents' collection/delivery situation.
    bool AbaInteligAtiva = false;  // the list is loaded for a trip with a route
    int QtdeAlvosListados = 0;     // rows listed when "Selecionar Alvos" was last pressed
    int NrSeqAlvo = 0;             // next sequence of a target put on board
    QString FiltroDoc;             // the document number the details show; empty: every one
    kdv::data::DataSet* qryAlvos;
    kdv::data::DataSet* qryDocs;
    QTabWidget* PCAlvos;  // the list, then the document details
    QWidget* tsAlvos;
    QWidget* tsDoc;
    kdv::controls::DBGrid* grdAlvos;
    kdv::controls::RadioGroup* rgVisualizar;    // 0 all, 1 documents, 2 support points
    kdv::controls::RadioGroup* rgSituacaoDocs;  // situations 1 to 4
    kdv::controls::RadioGroup* rgDocs;          // 0 every document, 1 the selected one
    QCheckBox* cbSelecionarAlvosJaEmbarcados;
    QPushButton* btnRefresh;
    QPushButton* btnSelecionaAlvos;
    QPushButton* btnOpEfetuada;
    QWidget* pnlBotoes;  // "Selecionar Alvos" and "Atualizar Situação"
    QLabel* lbSelecionados;
    QLabel* lbTotDocs;
    kdv::controls::DBNavigator* nvDocs;
    // The tracking companies' sub-pages and the groups and buttons the page enables.
    QTabWidget* PCEmpresas;
    QWidget* tsGenerico;
    QWidget* tsOmnilink;
    QWidget* tsSascar;
    QWidget* tsAutoSat;
    QGroupBox* gbRota;
    QGroupBox* gbAlvos;
    QGroupBox* gbCercas;
    QGroupBox* gbAlvosOmnilink;
    QGroupBox* gbAlvosSascar;
    QPushButton* btnAssociarOmnilink;
    QPushButton* btnTransmitirOmnilink;
    QPushButton* btnAssocRotaG;  // Omnilink "Excluir"
    QPushButton* btnAvisoEmb;
    QPushButton* btnTransAlvoAutoSat;
    QPushButton* btnExcluirAutoSat;

    void tsInteligEmbarcadaShow();
    // Reads the candidate targets with the view chosen and enables the page within capacity.
    void CarregaAlvos();
    void btnRefreshClick();
    void rgVisualizarClick();
    void btnSelecionaAlvosClick();
    void cbSelecionarAlvosJaEmbarcadosClick();
    void grdAlvosDBTableView1CellClick();
    void grdAlvosDBTableView1MouseUp();
    void qryAlvosAfterScroll();
    void rgSituacaoDocsClick();
    void btnOpEfetuadaClick();
    void PCAlvosChange();
    void tsDocShow();
    void rgDocsClick();
    void AtualizaSelecionados();
    void HabilitaBotoesAutoSat();

    // The targets on the unit: recorded (tag 20 with the boarding notice, 21 after queueing the
    // transmission), or removed (tag 32); and the files for the tracking providers.
    QPushButton* btnExpOmnilink;       // "Pontos de Apoio"
    QPushButton* btnExportarPtoApoio;  // "Pontos de Apoio"
    QPushButton* btnExportaAlvosOmn;
    QPushButton* btnExpAlvoSascar;
    void btnAssocRotaGClick();
    void btnAvisoEmbClick();
    void btnTransAlvoAutoSatClick();
    void btnExcluirAutoSatClick();
    void GravaAlvosEmbarcados(int tag);
    void btnExpOmnilinkClick();
    void btnExportaAlvosOmnClick();
    void btnExpAlvoSascarClick();
    void btnExportarPtoApoioClick();

private:
    struct Historico;
    void montaDetalhes(QWidget* pagina);
    void montaHistoricos();
    void mudouPagina(int indice);
    void mudouViagem();
    void preencheDetalhes();
    void leProdutos();
    void leHistorico(QWidget* pagina);
    void montaPontosApoio();
    void montaInteligencia();
    QWidget* montaDetalhesDoc();
    int qtAlvos() const;
    QVariant valorAlvo(int linha, const char* campo) const;
    QColor corAlvo(const kdv::data::RecordView& r) const;
    void ofereceDetalhesDoc();
    void leDocumentos();
    void lePontosApoio();
    void defineCapacidade();
    void aplicaDireitos();
    void ajustaNavegacao();
    void ligaComandosAlvos();
    bool verificaAcaoAlvos();
    bool registraAlvos(int tag);
    void removeAlvos();
    void escreveAvisoEmbarque();
    QVariant valor(const char* campo) const;

    QList<Historico*> historicos_;
    int viagemProdutos_ = -1;  // the trip whose products are read
    QString flAlvosViagem_;    // the trip's targets state when the list was read
    bool segueLinha_ = true;   // the current-row rules run
    QWidget* espacoBotoes_ = nullptr;
};

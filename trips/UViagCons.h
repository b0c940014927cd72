#pragma once
// The consultation of one trip authorization (or of every trip of a monitoring): its parties,
// vehicles, drivers, route, dates, operators, cargo and products, the histories of the trip page
// by page, its tracking baits, and the dialogs of its cancel reason and operation type.

#include "core/forms/UFrmBase.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kdv::controls {
class DBGrid;
}

namespace kdv::data {
class DataSet;
}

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
    void lePontosApoio();
    void defineCapacidade();
    void aplicaDireitos();
    void ajustaNavegacao();
    QVariant valor(const char* campo) const;

    QList<Historico*> historicos_;
    int viagemProdutos_ = -1;  // the trip whose products are read
};

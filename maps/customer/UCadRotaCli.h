#pragma once
// The routes a customer uses (ROTACLI) and, per route, the support points where the customer's
// vehicles may or must stop (PONTOSROTACLI): the route list above, the stops and the route's
// other support points side by side below.

#include <QSet>
#include <QString>
#include <functional>

#include "core/forms/UCadBaseM1.h"
#include "maps/customer/PontosRotaCliente.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

namespace kdv::controls {
class DBGrid;
}

class TfrmCadRotaCli : public TfrmCadBaseM1 {
    Q_OBJECT
    // The customer window hands the customer over as CdCliente.
    Q_PROPERTY(int CdCliente MEMBER CdCli)
public:
    explicit TfrmCadRotaCli(QWidget* owner = nullptr);

    int CdCli = 0;              // 0 or less: none chosen yet
    bool ExigeCodRota = false;  // the customer requires its own code of each route

    // --- the route list
    QComboBox* cbCliente;
    QLineEdit* edCNPJ;
    QLineEdit* edPesquisar;
    QPushButton* btPesquisarRota;
    QCheckBox* ckSomenteAtivas;
    kdv::controls::DBGrid* grRotas;
    QLabel* lbRotas;
    QPushButton* btnMais;
    QPushButton* btnMenos;
    QComboBox* cbRota;  // the current row's route; chosen while a row is added
    QLineEdit* edCodCliente;
    QCheckBox* ckAtiva;
    QCheckBox* ckApenasPontos;
    QComboBox* cbMotivo;
    QPushButton* btnExportaRotasCli;
    QCheckBox* ckSomenteRotaSel;
    QCheckBox* ckListarTrechos;
    // --- the stops of the current route and its other support points
    QPushButton* btnVisualizar;
    kdv::controls::DBGrid* grParadas;
    kdv::controls::DBGrid* grDisponiveis;
    QMenu* mnParadas;
    QPushButton* pbODUm;
    QPushButton* pbODTudo;
    QPushButton* BitBtn4;
    QPushButton* pbDOUm;
    QPushButton* pbDOTudo;
    QPushButton* BitBtn3;
    QPushButton* btnExportarPontos;
    QPushButton* btnPtosPermitidos;
    QPushButton* btnCopiar;
    QLineEdit* edFiltroParadas;
    QLineEdit* edFiltroNome;
    QComboBox* cbFiltroTipo;
    QLineEdit* edPontosCada;  // kilometres
    QPushButton* btnAplicaFiltro;
    QPushButton* btnCancelaFiltro;
    QLabel* lbDistancia;
    QLabel* lbTempo;
    QLabel* lbTempoMaximo;
    QLineEdit* edDistancia;  // "Mts." of the distance list
    QPushButton* btnListarPontos;
    kdv::data::DataSet* qryParadas;
    kdv::data::DataSet* qryDisponiveis;

    void Inicializa() override;
    void FormCreate() override;
    void pbNovoClick() override;
    void pbSalvaClick() override;
    void FormClose() override;

    void Pesquisa();
    void Adiciona();  // "+"
    void Remove();    // "-"
    bool Salva();
    void ExportaRotas();
    void escolheCliente(int indice);

    void CarregaPontos();
    void IncluiUm();
    void IncluiTodos();
    void IncluiEmTodasAsRotas();
    void ExcluiUm();
    void ExcluiTodos();
    void ExcluiDeTodasAsRotas();
    void MarcaParadaObrigatoria();
    void ExportaPontosAoCliente();
    void AplicaFiltro();
    void CancelaFiltro();
    void FiltraParadas();
    void ExportaPermitidos();
    // "Copiar Pontos de Apoio": the copy window for the current route (nullptr without one).
    class TfrmCopiarPontosApoio* CopiaPontos();
    void ListaPontosDistancia();
    // The stops not among the customer's support points (their keys).
    QList<int> marcadas() const;

protected:
    void QueryPriBeforePost() override;

private:
    bool direito(const char* final) const;
    void aplicaDireitos();
    void leCliente();
    void mostraLinha();
    void fechaPontos();
    int rotaAtual() const;
    bool novaLinha() const;
    void editaLinha(const QString& campo, const QVariant& valor);
    void carregaRotasTodas();
    void atualizaBotoesPontos();
    // Runs the writes in one transaction; a failure rolls back and shows the database's message.
    bool transacao(const std::function<void()>& passos);
    void gravaParadas(QList<kdv::maps::NovaParada> paradas);

    bool rotasTodasCarregadas_ = false;
    bool salvando_ = false;
    bool adicionando_ = false;  // a new row not saved yet: "+" waits for it
    QSet<int> filtroDistancia_;
    bool comFiltroDistancia_ = false;
};

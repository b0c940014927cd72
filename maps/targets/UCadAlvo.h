#pragma once
// The target register: a target's name, type, origin and customer on the left, and on the right
// the web map on which the operator places the circle or draws the polygon. The polygon itself
// is kept by the database (SPGRAVAPOLIGONO / SPRETORNAPONTOSPOLIGONO), under the target's code.

#include <QPointer>
#include <QString>
#include <functional>

#include "core/forms/UCadBaseCDS1.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class TframeGoogleMap;
class TfrmConAlvo;

namespace kdv::controls {
class DBCheckBox;
class DBEdit;
class DBLookupComboBox;
class FieldDataLink;
}  // namespace kdv::controls

namespace kdv::maps {
class CoordenadaEdit;
class LogUtilizacaoMapa;
class TDmAlvo;
}  // namespace kdv::maps

class TfrmCadAlvo : public TfrmCadBaseCDS1 {
    Q_OBJECT
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
public:
    explicit TfrmCadAlvo(QWidget* owner = nullptr);

    // Origin kinds (FLTPALVO).
    enum Origem {
        PontoApoio = 1,
        PontoReferencia = 2,
        Cidade = 3,
        CadastroPFJ = 4,
        Destinatario = 5
    };

    kdv::maps::TDmAlvo* DmAlvo = nullptr;
    kdv::data::DataSet* cdsTpAlvo;
    kdv::data::DataSet* cdsApoio;
    kdv::data::DataSet* cdsRef;
    kdv::data::DataSet* cdsCidade;
    kdv::data::DataSet* cdsPFJ;
    kdv::data::DataSet* cdsCliente;
    kdv::data::DataSet* qryAux;

    kdv::controls::DBEdit* edCodigo;
    kdv::controls::DBEdit* edNome;
    kdv::controls::DBLookupComboBox* cbTipoAlvo;
    QComboBox* cbTpOrigem;
    kdv::controls::DBLookupComboBox* cbApoio;
    kdv::controls::DBLookupComboBox* cbRef;
    kdv::controls::DBLookupComboBox* cbCidade;
    QLineEdit* edPFJ;
    QPushButton* btnPFJ;
    kdv::maps::CoordenadaEdit* edLatCentro;
    kdv::maps::CoordenadaEdit* edLongCentro;
    kdv::controls::DBEdit* edRaio;
    kdv::maps::CoordenadaEdit* edLatIE;
    kdv::maps::CoordenadaEdit* edLongIE;
    kdv::maps::CoordenadaEdit* edLatSD;
    kdv::maps::CoordenadaEdit* edLongSD;
    kdv::controls::DBCheckBox* cbPermiteInstrucao;
    QPushButton* btnVerMapa;
    QPushButton* btnPosicionar;
    QPushButton* btnMapa;
    QPushButton* btnAcoes;
    QPushButton* btnImportar;
    QPushButton* pbCancela;
    QPushButton* btnCarregaClientes;
    QComboBox* cbCliente;  // "Vincular alvo a este cliente": the customer's code as item data
    TframeGoogleMap* frameGoogleMap1;

    // The person or firm chosen in the picker (its code as text; empty: none).
    QString CdPFJEscolhido;
    // Runs right after the row has been applied, before the customer link and the polygon are
    // written (tests save another target there).
    std::function<void()> AposAplicar;

    int IdAberturaMapa() const;

    Q_INVOKABLE void Inicializa() override;
    void FormCreate() override;
    void FormClose() override;
    bool PostRegistro() override;
    bool pbPesquisaClick() override;

    // The target the search chose (its hand-back), then the target of that code.
    Q_INVOKABLE void RecuperaRegistro();
    void RecuperaRegistro(int cdAlvo);

    void pbNovoAlvoClick();
    void pbSalvaAlvoClick();
    void pbCancelaClick();
    void tpOrigemChange();
    void lugarEscolhido(kdv::data::DataSet* lista);
    void btnPFJClick();
    void centroSaiu(kdv::maps::CoordenadaEdit* edit);
    void raioExit();
    void mapaClick(double Latitude, double Longitude);
    void formatoEscolhido(bool poligono);
    void poligonoAlterado(bool Alterou, double LatCentro, double LongCentro, int Raio);
    void MostraAlvoNoMapa();
    void btnPosicionarClick();
    void btnImportarClick();
    void btnMapaClick();
    void btnAcoesClick();
    void btnCarregaClientesClick();
    void ReiniciaMapa();
    void mapaCarregado();
    void aplicaDireitos();

protected:
    void cdSetPriBeforePost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaControles();
    void mostraRegistro();
    void carregaNomePFJ();
    void limpaCentroECaixa();
    void poeEmEdicao();
    bool editando() const;
    // A row not stored yet: being inserted, or inserted and waiting for another apply.
    bool alvoNovo() const;
    bool aviso(const QString& texto, const QString& titulo, QWidget* foco);
    bool direito(const char* codigo) const;
    // The polygon's centre as the page writes it ("-23,55|-46,63"), rounded to whole seconds.
    bool centroDoPoligono(const QString& resposta, double& lat, double& lon);
    void gravaVinculos(int cdAlvo, bool poligono, const QString& textoPoligono);
    void nomeOrigemAtiva();

    kdv::controls::FieldDataLink* linkTpOrigem_ = nullptr;
    kdv::maps::LogUtilizacaoMapa* logMapa_ = nullptr;
    QPointer<TfrmConAlvo> pesquisa_;
    bool autoEdicao_ = true;
    bool editandoPrograma_ = false;
};

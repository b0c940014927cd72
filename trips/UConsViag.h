#pragma once
// The trip-authorization consult (F1 of the main window): a search page over the trips of the
// customers the operator's user group sees, the list of trip authorizations with the operations
// on its current row (start, finish, cancel, details, documents, drivers, export), and the route
// changes of the current trip.

#include <QDateTime>
#include <QStringList>

#include "core/forms/UFrmBase.h"
#include "trips/ConsultaViagens.h"
#include "trips/DialogoViagem.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

namespace kdv::controls {
class DBGrid;
class StringGrid;
}  // namespace kdv::controls

namespace kdv::data {
class DataSet;
}

namespace kdv::trips {
class PainelAguarde;
}

class TfrmConsAutEmb : public TfrmBase {
    Q_OBJECT
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
public:
    explicit TfrmConsAutEmb(QWidget* owner = nullptr);
    ~TfrmConsAutEmb() override;

    // Module code stored by the opener; handed on to the trip consultation.
    int CodModulo = 0;

    // Window classes opened from the list, by the names they register under.
    static inline const QString kViagInicia = QStringLiteral("TfrmViagInicia");
    static inline const QString kViagFinaliza = QStringLiteral("TfrmViagFinaliza");
    static inline const QString kViagCancela = QStringLiteral("TfrmViagCancela");
    static inline const QString kViagConsulta = QStringLiteral("TfrmViagConsulta");
    static inline const QString kBaixaDocumento = QStringLiteral("TfrmBaixaDocumento");
    static inline const QString kCadPFis = QStringLiteral("TfrmCadPFis");
    static inline const QString kSelMot = QStringLiteral("TfrmSelMot");

    void FormCreate() override;
    void FormActivate() override;

    // Re-runs the current list keeping its current row and ordering; nothing on an empty list.
    void ReexecutaConsulta();

    // --- pages
    QTabWidget* pgConsulta;
    QWidget* tbPesq;
    QWidget* tbAutEmb;
    QWidget* tbAltRotas;
    QLabel* lblCabecalho;

    // --- search page
    QComboBox* cmbEmpRast;
    QComboBox* cmbCli;
    QPushButton* btnClientes;
    QCheckBox* ckCliAtivos;
    QCheckBox* ckCliCancelados;
    QCheckBox* ckCliSuspensos;
    QComboBox* cmbTra;
    QPushButton* btnTransp;
    QComboBox* cmbCidOrig;
    QPushButton* btnCidOrigem;
    QComboBox* cmbCidDest;
    QPushButton* btnCidDestino;
    QComboBox* cmbRota;
    QPushButton* btnRotas;
    QLineEdit* dfAutEmb;
    QLineEdit* dfCpfMot;
    QLineEdit* dfNomeMot;
    QPushButton* sbtPesMot;
    QLineEdit* dfCavalo;
    QLineEdit* dfCarreta;
    QLineEdit* dfNumRast;
    QLineEdit* dfDataIni;
    QLineEdit* dfDataFim;
    QLineEdit* dfValorIni;
    QLineEdit* dfValorFim;
    QCheckBox* ckNova;
    QCheckBox* ckEmAnda;
    QCheckBox* ckEnc;
    QCheckBox* ckCan;
    kdv::controls::StringGrid* sgSrc;
    kdv::controls::StringGrid* sgDst;
    QPushButton* pbProdutos;
    QPushButton* btnAdicionaProduto;
    QPushButton* btnAdicionaTodos;
    QPushButton* btnRemoveProduto;
    QPushButton* btnRemoveTodos;
    QPushButton* pbPesquisa;
    QPushButton* pbLimpar;

    // --- list page
    kdv::data::DataSet* QueryCons;
    kdv::controls::DBGrid* grCons;
    QLabel* lblTotal;
    QPushButton* pbIniViag;
    QPushButton* pbEncViag;
    QPushButton* pbCanViag;
    QPushButton* pbDetViag;
    QPushButton* btnBaixaDoc;
    QPushButton* btnMot1;
    QPushButton* btnMot2;
    QPushButton* btnExportarExcel;
    QPushButton* bbVisualRotas;
    QPushButton* pbRetornar;

    // --- route changes page
    kdv::data::DataSet* QueryAltRotas;
    kdv::controls::DBGrid* grAltRotas;

    kdv::trips::PainelAguarde* pnlAguarde;

    // The current ordering clause.
    const QString& Ordem() const { return ordem_; }

    void pbPesquisaClick();
    void pbLimparClick();
    void btnClientesClick();
    void btnTranspClick();
    void btnCidOrigemClick();
    void btnCidDestinoClick();
    void btnRotasClick();
    void pbProdutosClick();
    void sbtPesMotClick();
    void pbIniViagClick();
    void pbEncViagClick();
    void pbCanViagClick();
    void pbDetViagClick();
    void btnBaixaDocClick();
    void btnMot1Click();
    void btnMot2Click();
    void actPlanilhaExecute();
    // The current trip's route on the web route viewer (route type 2).
    void actBtnAEExecute();
    // A title click on a grid column.
    void grConsTitleClick(int coluna);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montaPesquisa(QWidget* pagina);
    void montaLista(QWidget* pagina);
    void montaAlteracoesRotas(QWidget* pagina);
    void carregaEmpresasRastreamento();
    void mudouPagina(int indice);
    // The driver buttons follow the current row's CPFs, the export the list.
    void atualizaBotoesLinha();
    // Whether the route view is offered for the current row.
    bool rotaDisponivel() const;
    // The vector route viewer on the current trip.
    void abreRotaVetorial();
    void ajustaBotoesJanelas();
    // Search checks in order; false after the message of the first that fails.
    bool verificaPesquisa();
    kdv::trips::FiltroViagens filtro() const;
    // The product list's incremental search, by the key's text.
    void buscaProduto(const QString& tecla);
    void moveProdutos(bool paraSelecionados, bool todos);
    // Values of the current row, null read as 0 or empty.
    int inteiroLinha(const char* campo) const;
    QVariant valorLinha(const char* campo) const;
    void abreMotorista(const char* campoCpf);
    // Opens a trip dialog; its empty list shows the message (when given), a change re-queries.
    void abreDialogo(kdv::trips::PedidoDialogo pedido, const QString& semViagem = {});
    bool saiAutEmb();
    bool colaAutEmb();

    QString ordem_ = kdv::trips::kOrdemInicial;
    QString buscaProduto_;
    QDateTime ultimaTeclaProduto_;
};

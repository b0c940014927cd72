#pragma once
// TFrmConVeic: the vehicle consultation. It shows one vehicle with its owner, tracker,
// immobilizer and accessories, and lets the operator change the tracker and immobilizer data,
// the fleet number, the accessories (with notes on the monitoring consulted) and the owner's
// phones and e-mail. It creates and deletes no vehicle. The trip route viewer opens it by class
// name, in its modal form.

#include <QChar>
#include <QStringList>

#include "core/forms/UCadBaseCDS1.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TDmCadVeiculo;

namespace kdv::controls {
class DBEdit;
class DBGrid;
class DBLookupComboBox;
class DBMaskEdit;
}  // namespace kdv::controls

class TFrmConVeic : public TfrmCadBaseCDS1 {
    Q_OBJECT
    // One character; published as text, so openers by class name set it with a string.
    Q_PROPERTY(QString FlModo READ flModo WRITE setFlModo)
    Q_PROPERTY(int CdVeicConsulta MEMBER CdVeicConsulta)
    Q_PROPERTY(QString NrPlacaConsulta MEMBER NrPlacaConsulta)
    Q_PROPERTY(QString CdEnderRastrConsulta MEMBER CdEnderRastrConsulta)
    Q_PROPERTY(int CdMonitConsulta MEMBER CdMonitConsulta)
public:
    // With flModal the window is a dialog of its owner (not an MDI child) and is never
    // maximised.
    explicit TFrmConVeic(QWidget* owner = nullptr, bool flModal = false);
    ~TFrmConVeic() override;

    // --- set by the opener before Inicializa
    const bool FlModal;
    QChar FlModo;             // 'C': open the vehicle asked for
    int CdVeicConsulta = -1;  // below 1: look the vehicle up by tracker number, else by plate
    QString NrPlacaConsulta;
    QString CdEnderRastrConsulta;
    int CdMonitConsulta = 0;  // receives the accessory notes; below 1: none are written

    // --- data: cdSetPri is the vehicle
    TDmCadVeiculo* DmCadVeiculo;
    kdv::data::DataSet* CdsProp;       // the owner
    kdv::data::DataSet* cdsPf;         // the owner's natural-person data
    kdv::data::DataSet* CdsAcessVeic;  // the accessories
    kdv::data::DataSet* CdsLupAcess;   // the accessory types the vehicle may carry
    kdv::data::DataSet* CdsEmpRast;
    kdv::data::DataSet* CdsEmpRast2;
    kdv::data::DataSet* CdsNivSeg;
    kdv::data::DataSet* qryImobilizador;  // the vehicle's own immobilizer row
    kdv::data::DataSet* qryTecnologia;    // the immobilizer technologies of the trip's customer
    kdv::data::DataSet* qryPais;
    kdv::data::DataSet* qryEstado;
    kdv::data::DataSet* QryMonitCheckPoint;
    kdv::data::DataSet* QueryAux;

    // --- controls
    QLabel* Image1;
    QLabel* Image2;
    QTabWidget* pgConsulta;
    QWidget* tbVeiculo;
    QWidget* tbProprietario;
    QWidget* tbAcess;
    QWidget* tbRastreador;
    // "Veículo"
    kdv::controls::DBEdit* dfPlaca;
    kdv::controls::DBEdit* dfFrota;
    kdv::controls::DBEdit* dfEmpRastr;
    kdv::controls::DBEdit* dfRastreadorVeic;
    QComboBox* cbPais;
    QLabel* lblSituacao;
    QFrame* shManutencao;
    QLabel* lblSitManut;
    // "Proprietário"
    kdv::controls::DBMaskEdit* lblCGCCPF;
    kdv::controls::DBEdit* dfNomeProp;
    QLineEdit* dfCidadeProp;
    kdv::controls::DBEdit* dfDDD1;
    kdv::controls::DBEdit* dfFone1;
    kdv::controls::DBEdit* dfDDD2;
    kdv::controls::DBEdit* dfFone2;
    kdv::controls::DBEdit* dfDDDFax;
    kdv::controls::DBEdit* dfFax;
    kdv::controls::DBEdit* dfEmail;
    QGroupBox* gbPessoaFisica;
    // "Acessórios"
    kdv::controls::DBGrid* grAcessorios;
    QPushButton* pbMaisAcess;
    QPushButton* pbMenosAcessVeic;
    kdv::controls::DBLookupComboBox* cmbAcessorio;
    // "Rastreador"
    QGroupBox* gbRastreador;
    kdv::controls::DBEdit* dfRastreador;
    kdv::controls::DBLookupComboBox* cmbEmpRast;
    kdv::controls::DBLookupComboBox* cmbNivelSeg;
    kdv::controls::DBEdit* dfNivelSeg;  // in place of the list for the company that shows it so
    kdv::controls::DBEdit* dfVersaoFirmware;
    QLabel* lblConta;
    kdv::controls::DBEdit* dfConta;
    QLabel* lblConta2;
    kdv::controls::DBEdit* dfConta2;
    QLabel* lblServidor;
    kdv::controls::DBEdit* dfServidor;
    kdv::controls::DBEdit* dfRastreador2;
    kdv::controls::DBLookupComboBox* cmbEmpRast2;
    QGroupBox* gbImobilizador;
    kdv::controls::DBLookupComboBox* cmbEmpresa;
    kdv::controls::DBEdit* dfSite;
    kdv::controls::DBEdit* dfIndicador;
    kdv::controls::DBEdit* dfUsuario;
    kdv::controls::DBEdit* dfSenha;

    // --- operations
    Q_INVOKABLE void Inicializa() override;
    // The accessories and their notes, in one transaction; False after the error was shown.
    bool PostRegistro() override;
    bool pbPesquisaClick() override;
    void pbSalvaClick();
    void pbRetornaClick();
    void FormCreate() override;
    void FormActivate() override;
    void FormClose() override;

    // The owner code of the owner and natural-person data.
    void CarregaQuery(int codigo);
    // "ABC-1234" -> "ABC1234": a "-" in the fourth place goes; any other text is returned as it is.
    static QString DesformataPlaca(const QString& placa);
    // True (after its warning) when another accessory row already has the type.
    bool ConsultaAcessorio(const QVariant& codigo);
    // The tracker page's labels, account 2, server and what the operator may change.
    void AjustaCamposRastreador();
    // The tracker checks; False after the message of the first that fails.
    bool ValidaRastreadores();
    // New accessory rows get the vehicle's code.
    void AtribuiVeiculoAcessorios();

    void tbProprietarioShow();
    void tbAcessShow();
    void tbRastreadorShow();
    void cmbEmpRastExit();
    void cmbAcessorioClick();
    void pbMaisAcessClick();
    void pbMenosAcessVeicClick();

    // The vehicle's code; 0 when none is shown.
    int codigoVeiculo() const;

protected:
    void cdSetPriBeforePost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Gravacao { Recusada, NaoConfirmada, Gravada, Falhou };

    QString flModo() const { return FlModo.isNull() ? QString() : QString(FlModo); }
    void setFlModo(const QString& modo) { FlModo = modo.isEmpty() ? QChar() : modo.at(0); }

    // construction (UConVeicTela.cpp)
    void montaDados();
    void montaPaginas();
    QWidget* montaVeiculo();
    QWidget* montaProprietario();
    QWidget* montaAcessorios();
    QWidget* montaRastreador();
    void montaImagens();
    void montaRegras();
    // reading (UConVeic.cpp)
    void fechaDados();
    void abreAcessorios();
    void abreImobilizador();
    void mostraSituacao();
    void mostraNivel();
    void mascaraDocumento();
    QStringList nomesAcessorios() const;
    // saving (UConVeicGravacao.cpp)
    Gravacao grava(bool pergunta);
    bool gravaProprietario();
    bool gravaVeiculo();
    void gravaNotasAcessorios(const QStringList& presentes);
    void descartaAlteracoes();

    QStringList nomesSalvos_;     // the accessories' names as last saved
    QStringList nomesGravando_;   // the names being saved
    bool entrouContato_ = false;  // the operator entered a contact box since the last save
    bool gravando_ = false;       // a save that already ran the tracker checks
    bool falhou_ = false;         // the last PostRegistro failed
};

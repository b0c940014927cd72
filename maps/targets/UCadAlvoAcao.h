#pragma once
// The actions of the target types: what the monitoring does when a vehicle enters, leaves or
// stays in a target of a type (a note, a command, a macro, an alert, a non-conformity), under
// its conditions, for a customer's risk rule, a trip, a monitored plate, a customer or all.

#include <QList>
#include <QVariant>

#include "core/forms/UCadBaseCDS1.h"

class QComboBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace kdv::controls {
class DBEdit;
class DBLookupComboBox;
class DBMaskEdit;
class DBRadioGroup;
class DBTimeEdit;
class FieldDataLink;
}  // namespace kdv::controls

namespace kdv::maps {
class TDmAlvo;
}

class TfrmCadAlvoAcao : public TfrmCadBaseCDS1 {
    Q_OBJECT
    Q_PROPERTY(int CodModulo MEMBER CodModulo)
public:
    explicit TfrmCadAlvoAcao(QWidget* owner = nullptr);

    // Scopes of an action (FLTIPORELAC).
    enum TipoRelac { RegraGR = 5, Viagem = 10, Monitoracao = 15, Cliente = 20, Generico = 25 };

    kdv::maps::TDmAlvo* DmAlvo = nullptr;
    kdv::data::DataSet* cdsTpAlvo;
    kdv::data::DataSet* cdsCliente;
    kdv::data::DataSet* cdsGerRiscoCli;
    kdv::data::DataSet* cdsCMD;
    kdv::data::DataSet* cdsMacro;
    kdv::data::DataSet* cdsTpNConf;
    kdv::data::DataSet* cdsNconfs;
    kdv::data::DataSet* cdsConsulta;

    kdv::controls::DBLookupComboBox* cbTipoAlvo;
    QComboBox* cbTipoRelac;
    kdv::controls::DBLookupComboBox* cbGerRiscoCli;
    kdv::controls::DBEdit* edViag;
    kdv::controls::DBMaskEdit* edPlaca;
    kdv::controls::DBLookupComboBox* cbCliente;
    kdv::controls::DBRadioGroup* rgTpEntSai;
    kdv::controls::DBEdit* edHistMonit;
    kdv::controls::DBLookupComboBox* cbComando;
    kdv::controls::DBLookupComboBox* cbMacro;
    kdv::controls::DBEdit* edDsMacro;
    kdv::controls::DBLookupComboBox* cbTpNConf;
    kdv::controls::DBLookupComboBox* cbNConfs;  // unbound: cdTpNConfEnviar takes it before a post
    kdv::controls::DBRadioGroup* rgCondicAE;
    kdv::controls::DBRadioGroup* rgCondicHora;
    kdv::controls::DBTimeEdit* edHoraIni;
    kdv::controls::DBTimeEdit* edHoraFim;
    kdv::controls::DBRadioGroup* rgTipoParada;
    kdv::controls::DBEdit* edTempoMin;
    kdv::controls::DBEdit* edTempoMax;
    kdv::controls::DBRadioGroup* rgSentido;
    QListWidget* clbNaoGerarAlertas;
    QListWidget* clbGerarAlertas;
    QGroupBox* rgExecutaPerm;  // unbound: flExecutaPerm is its item + 1
    QPushButton* pbCancela;
    QPushButton* btnAlvosCliente;

    Q_INVOKABLE void Inicializa() override;
    bool PostRegistro() override;
    void FormCreate() override;
    void FormClose() override;
    bool pbPesquisaClick() override;

    // The search hands back the codes it listed and the one chosen.
    void RecebePesquisa(const QString& codigos, const QVariant& escolhido);

    // The permanence choice: -1 none, 0 "Somente a primeira vez", 1 "Todas".
    int execucaoPerm() const;
    void setExecucaoPerm(int item);

    // An alert set as stored: "|" then each checked type's code and a "|".
    QString alertasMarcados(const QListWidget* lista) const;

    void tipoRelacChange();
    void tipoParadaChange();
    void condicHoraChange();
    void tpEntSaiChange();
    void clienteExit();
    void placaExit();
    void viagExit();
    void pbCancelaClick();
    void btnAlvosClienteClick();

protected:
    void cdSetPriBeforePost() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaControles();
    void abreListas();
    void aplicaDireitos();
    void mostraRegistro();
    void marcaAlertas(QListWidget* lista, const QString& conjunto);
    void alertaClicado(QListWidget* lista, QListWidgetItem* item);
    void anulaSeEditando(const char* campo);
    bool editando() const;
    bool aviso(const QString& texto, QWidget* foco);
    // The trip and monitoring checks read through the free query; false when a read failed.
    bool consulta(const QString& sql, const QString& parametro, const QVariant& valor);

    QList<QVariant> codigosAlertas_;
    kdv::controls::FieldDataLink* linkTipoRelac_ = nullptr;
    bool carregando_ = false;
    bool direitoIncluir_ = false;
    bool direitoAlterar_ = false;
    bool direitoExcluir_ = false;
    bool direitoPesquisar_ = false;
    bool direitoNavegar_ = false;
    bool direitoAlvosCliente_ = false;  // never granted: the button stays hidden
    bool editandoLista_ = false;
};

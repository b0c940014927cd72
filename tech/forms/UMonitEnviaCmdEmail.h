#pragma once
// The command window of the units that take their commands by e-mail through the satellite
// operator's mail gateway (TRM, GuardianCar): the commands come from the unit's command file,
// the chosen one is mailed to the unit, and the window then writes the note or the vehicle's
// block state the command implies. One class serves both technologies; its description says
// where they differ.

#include <QString>
#include <QStringList>

#include "tech/forms/TechnologyWindow.h"
#include "tech/lib/EmpresasRastreamento.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kdv::data {
class DataSet;
}

namespace kdv::tech {

struct DescricaoJanelaEmail {
    const char* classe;
    Tecnologia tecnologia;  // TRM or GuardianCar
    const char* titulo;
    const char* cabecalho;
    // Mails the command to the unit and logs it; false when no host took it.
    bool (*enviaEmail)(const QString& endRastr, const QString& comando, const QString& corpo,
                       int cdOp);
    // The blocking checks run before the send button is disabled, and a refusal leaves it
    // enabled (otherwise they run after it, and a refusal leaves it disabled).
    bool bloqueioAntesDeDesabilitar;
    // Names that also make a command a blocking one, besides the text 6.
    QStringList nomesBloqueio;
    // State commands by name: these unblock the vehicle, those block it.
    QStringList nomesDesbloqueio;
    QStringList nomesBloqueioVeiculo;
    bool lePodeReenviar;
};

class TfrmMonitEnviaCmdEmail : public TechnologyWindow {
    Q_OBJECT
public:
    TfrmMonitEnviaCmdEmail(QWidget* owner, const DescricaoJanelaEmail& descricao);

    const DescricaoJanelaEmail& descricao() const { return descricao_; }

    bool Inicializa() override;
    void pbOkClick();
    void pbCancelaClick();

    // "NAME=TEXT" per command offered.
    QStringList ListaComandos;
    bool PodeReenviar = false;
    int CodigoVeiculo = 0;  // the trip's vehicle (0: no trip)

    QLabel* Label3;
    QComboBox* cmbCMD;
    QPlainTextEdit* mmLembrete;
    QPushButton* pbOk;
    QPushButton* pbCancela;
    data::DataSet* qryAux;

private:
    // Whether the command blocks the vehicle: its text is the whole number 6, or its name is
    // one of the technology's blocking names.
    bool bloqueia(const QString& nome, const QString& texto) const;
    void envia();

    const DescricaoJanelaEmail& descricao_;
};

// The two windows, by class.
const QList<DescricaoJanelaEmail>& JanelasEmail();
void registraJanelasEmail();

}  // namespace kdv::tech

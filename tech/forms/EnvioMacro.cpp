// The send of the macro window: the chosen macro's texts, the external control code, the queue
// row and the window's own note.
#include <QDateTime>
#include <QPushButton>

#include "core/lib/UBuscaID.h"
#include "core/lib/UHistoricoViag.h"
#include "core/lib/USQL.h"
#include "core/lib/USessao.h"
#include "core/lib/UVerificaEnvio.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/data/DataSet.h"
#include "tech/forms/FormularioNaTela.h"
#include "tech/forms/UMonitEnviaMacroPadrao.h"
#include "tech/lib/FilaComandos.h"
#include "tech/lib/UFuncIntegracao.h"

namespace kdv::tech {

namespace {

const QString kAtencao = QStringLiteral("Atenção!");

// Drops the milliseconds by subtracting them: 10:15:30.750 becomes 10:15:30.000, never rounded up
// to the next second.
QDateTime aoSegundo(const QDateTime& dt) {
    return dt.addMSecs(-dt.time().msec());
}

}  // namespace

// Sends the chosen macro in one pass: choice, repeat check, texts, external code, queue, then note
// and close. Each failed check returns early with the window open and Retorno untouched, and
// nothing has been queued by then.
void TfrmMonitEnviaMacroPadrao::pbEnviaMacroClick() {
    const DescricaoJanelaMacro& d = descricao_;
    if (cmbMacro->currentText().isEmpty() || cmbMacro->keyValue().isNull() || listaVazia()) {
        MsgAviso(QStringLiteral("Não foi selecionada nenhuma Macro"), QStringLiteral("Aviso"));
        cmbMacro->setFocus();
        return;
    }
    const MacroEscolhida macro = macroEscolhida();
    const int cdOp = CodigoUsuario().toInt();
    // A limit of 0 minutes or less turns the repeat check off, and the query with it.
    if (d.minutosRepeticao > 0 &&
        lib::VerificaTempoMacroEnviada(macro.nrMacro, CdMonit, d.minutosRepeticao)) {
        ui::showMessage(ui::MsgIcon::None, QString(),
                        QStringLiteral("Está macro foi enviada há menos de %1 minutos e não poderá "
                                       "ser enviada novamente neste momento.")
                            .arg(d.minutosRepeticao));
        return;
    }
    // With a form on screen the texts come from its model and what was typed; without one, from
    // the chosen list row.
    const TextosMacro textos = formulario ? TextosDoFormulario(d.formulario, formulario->modelo(),
                                                               formulario->digitados(), macro)
                                          : TextosDaLista(d.textos, macro);

    IdExterno idExterno = IdExterno::Nenhum();
    // Windows without an external code go on with Nenhum. For the others a code that cannot be
    // stored ends the send here, before any row is written.
    if (!d.semCodigoExterno) {
        idExterno = IdExterno::Sorteia();
        if (!idExterno.gravavel()) {
            MsgAviso(QStringLiteral("Não foi possível gerar o código de controle externo. ") +
                         QLatin1Char('\r') +
                         QStringLiteral("Macro não foi enviada. Por favor, tente enviar "
                                        "novamente."),
                     kAtencao);
            pbEnviaMacro->setEnabled(true);
            return;
        }
    }

    // Starts as failed, so a writer that refuses or throws without setting it ends in the warning
    // below.
    ResultadoFila resultado = ResultadoFila::Falhou;
    if (d.escritor == EscritorMacro::EnviaMacroVeic) {
        // This writer takes plain text, so a missing binary text is passed as an empty one. The
        // row built below keeps the difference and stores a null.
        resultado =
            EnviaMacroVeic(textos.comando, textos.binario.value_or(QString()), codigoEmpresa(),
                           EndRastr, false, idExterno, macro.nrMacro, 0, NrPlaca);
    } else {
        // The window's own row, for the monitoring and vehicle it was opened for.
        LinhaCmdVeic linha;
        linha.cdVeic = CodigoVeiculo;
        linha.CdOp = cdOp;
        linha.flsituacao = 0;
        linha.dsComando = textos.comando;
        // The null carries the string type, so the value is still known as text when there is no
        // binary form.
        linha.dsComandoBin =
            textos.binario ? QVariant(*textos.binario) : QVariant(QMetaType(QMetaType::QString));
        if (d.horaComandoLida)
            linha.dtComando = aoSegundo(DataHoraServidor());
        linha.cdmonit = CdMonit;
        linha.cdviag = NuloSeMenorQue1(CdViag);
        linha.idExterno = idExterno;
        linha.nrPlacaVeic = NrPlaca;
        linha.cdEmpRastrea = codigoEmpresa();
        linha.cdEndRastr = EndRastr;
        linha.flTipoCmd = kTipoCmdMacro;
        linha.nrMacro = macro.nrMacro;
        linha.nrVersao = QueryMacro->fieldByName(QStringLiteral("nrVerMacro")).value();
        // Here an exception leaves the method at once: the general warning, the note and the close
        // are all skipped, and the window stays open. In the other branch it is swallowed, and the
        // operator gets only the general warning.
        if (d.mostraErroInsercao) {
            // An error of the insert reaches the operator in its box.
            if (GravaLinhaCmdVeic(linha, RotaFila::MantemCaixa))
                resultado = ResultadoFila::Enfileirado;
        } else {
            try {
                if (GravaLinhaCmdVeic(linha, RotaFila::MantemCaixa))
                    resultado = ResultadoFila::Enfileirado;
            } catch (const std::exception&) {
            }
        }
    }
    if (resultado != ResultadoFila::Enfileirado) {
        MsgAviso(QStringLiteral("A macro não foi enviada. Verifique se o veículo possui "
                                "monitoração ativa e tente novamente."),
                 kAtencao);
        return;
    }
    // Written only once the macro is queued, and only for macros whose texts carry a note.
    if (textos.nota)
        lib::GravaHistoricoViag(CdMonit, cdOp, QDateTime::currentDateTime(), -1, -1, 0,
                                *textos.nota);
    Retorno = 1;
    closeForm();
}

}  // namespace kdv::tech

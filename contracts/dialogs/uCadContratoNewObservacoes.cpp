/*
 * Configures the ListaContrato base to list, add, open and delete a contract's notes. The
 * constructor fills a DescricaoLista with the SQL, the columns, the access rights and callbacks,
 * and hands it to monta(). The period comes from periodo(), which feeds the query's date
 * parameters. Adding and double-clicking both go through abreObservacao(), which runs the editor
 * modally and then reloads the list.
 */
#include "contracts/dialogs/uCadContratoNewObservacoes.h"

#include <QCheckBox>
#include <memory>

#include "contracts/dialogs/uCadContratoNewObservacoesNew.h"
#include "platform/forms/Forms.h"

using kdv::controls::GridColumn;
using namespace kdv::contracts;

TfrmCadContratoNewObservacoes::TfrmCadContratoNewObservacoes(QWidget* owner)
    : ListaContrato(owner) {
    // The callbacks capture this and read the members when called, because the opener sets
    // CdContrato and the contract's dates only after construction.
    DescricaoLista d;
    d.nome = QStringLiteral("frmCadContratoNewObservacoes");
    d.titulo = [this] {
        return QStringLiteral("Observações do contrato - ") + QString::number(CdContrato);
    };
    // Selects notes whose period overlaps the one asked for, not just those inside it: with 1 to
    // 31 March, a note from 20 February to 5 March is listed, as it starts by the 31st and ends
    // after the 1st. The left joins keep notes that have no changing operator yet.
    d.leitura = QStringLiteral(
        "SELECT O.*, OI.DSNOMEOP AS DSOPINCL, OA.DSNOMEOP AS DSOPALTER "
        "FROM FATITEMCONTRATOOBSERVACOES O (NOLOCK) "
        "LEFT JOIN OP OI (NOLOCK) ON OI.CDOP = O.CDOPINCL "
        "LEFT JOIN OP OA (NOLOCK) ON OA.CDOP = O.CDOPALTER "
        "WHERE O.CDCONTRATO = :CDCONTRATO AND O.DTVIGENCIA <= :DTFIM AND O.DTTERMINO >= :DTINI "
        "ORDER BY O.DTINCL DESC");
    d.podeLer = [this] { return CdContrato > 0; };
    d.parametros = [this] {
        const PeriodoReferencia p = periodo();
        return kdv::db::Params{{QStringLiteral("CDCONTRATO"), CdContrato},
                               {QStringLiteral("DTINI"), p.inicio},
                               {QStringLiteral("DTFIM"), p.fim}};
    };
    d.colunas = {
        colunaData(QStringLiteral("DTVIGENCIA"), QStringLiteral("Data início")),
        colunaData(QStringLiteral("DTTERMINO"), QStringLiteral("Data término")),
        GridColumn{QStringLiteral("DSOBS"), QStringLiteral("Observação")},
        colunaDataHora(QStringLiteral("DTINCL"), QStringLiteral("Data inclusão")),
        GridColumn{QStringLiteral("DSOPINCL"), QStringLiteral("Operador que incluiu")},
        colunaDataHora(QStringLiteral("DTALTER"), QStringLiteral("Data alteração")),
        GridColumn{QStringLiteral("DSOPALTER"), QStringLiteral("Operador que alterou")},
    };
    d.direitoIncluir = QStringLiteral("090008023");
    d.direitoExcluir = QStringLiteral("090008024");
    d.campoChave = QStringLiteral("CDITEMCONTRATOOBSERVACOES");
    d.perguntaInicio = QStringLiteral("Deseja realmente excluir a observação?");
    d.tituloPergunta = QStringLiteral("Atenção");
    d.naoPreSelecionado = true;
    d.exclusao = QStringLiteral(
        " DELETE FATITEMCONTRATOOBSERVACOES WHERE CDITEMCONTRATOOBSERVACOES = "
        ":CDITEMCONTRATOOBSERVACOES ");
    d.parametroChave = QStringLiteral("CDITEMCONTRATOOBSERVACOES");
    d.comPeriodo = true;
    d.linhasPorRegistro = 5;
    d.inclui = [this] { abreObservacao(true); };
    d.duploClique = [this] { abreObservacao(false); };
    monta(std::move(d));
}

// With everything shown, the contract's own start and end replace the reference month, so the same
// query serves both views.
PeriodoReferencia TfrmCadContratoNewObservacoes::periodo() const {
    if (ckVisualizarTudo->isChecked())
        return {DtIniContrato, DtFimContrato};
    return referencia->periodo();
}

void TfrmCadContratoNewObservacoes::abreObservacao(bool nova) {
    std::unique_ptr<TfrmCadContratoNewObservacoesNew> editor(
        kdv::forms::Forms::create<TfrmCadContratoNewObservacoesNew>(this));
    editor->CdContrato = CdContrato;
    editor->DtFimContrato = DtFimContrato;
    if (nova) {
        // Taken from the reference month directly rather than from periodo(), so a new note starts
        // with one month even while the whole contract is shown.
        const PeriodoReferencia mes = referencia->periodo();
        editor->DtVigencia = mes.inicio;
        editor->DtTermino = mes.fim;
    } else {
        // Only the key is passed; the editor reads the note again from the database, not from the
        // list's copy.
        editor->CdItemContratoObservacoes =
            valor(QStringLiteral("CDITEMCONTRATOOBSERVACOES")).toInt();
    }
    editor->Executa();
    // The editor is destroyed before the reload, which runs whether or not anything was saved.
    editor.reset();
    Carrega();
}

// The person register's save: the checks, the person with every list in one transaction, the
// validated names, then the photo; the research page's save of a person; the licence-number
// error.

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QPalette>
#include <QPushButton>
#include <QTabWidget>

#include "core/lib/UBuscaID.h"
#include "core/lib/UErroBanco.h"
#include "core/lib/USQL.h"
#include "platform/base/MessageService.h"
#include "platform/controls/DBDateText.h"
#include "platform/controls/DBEdit.h"
#include "platform/controls/DBLookupComboBox.h"
#include "platform/controls/DBMaskEdit.h"
#include "platform/controls/ExitCheck.h"
#include "platform/controls/FormHelpers.h"
#include "platform/controls/vrDBControl.h"
#include "platform/data/DataSet.h"
#include "platform/forms/FileServices.h"
#include "registers/UCadPFis.h"

using kdv::data::DataSet;
using kdv::registers::PendingGroup;

namespace {

const QString kErroCodigo = QStringLiteral("Erro na criação do código. Avise setor de Suporte.");
const QString kErroCNH =
    QStringLiteral("Valor da CNH inválido, favor verificar o número informado!.");
const QString kFotoInvalida = QStringLiteral("O arquivo selecionado não é uma imagem JPEG válida.");

kdv::db::Connection& banco() {
    return kdv::db::Connection::named(QStringLiteral("db"));
}

// Yields an empty string when the field does not exist, the dataset is closed or it has no rows,
// so callers need no checks of their own. The text comes back untrimmed, so a test for emptiness
// has to trim it first.
QString texto(const DataSet& ds, const char* campo) {
    const kdv::data::Field* f = ds.findField(QLatin1String(campo));
    return f && ds.isActive() && ds.rowCount() > 0 ? f->asString() : QString();
}

// Recognises the licence error by its text: the message must contain NRCNH, compared in upper case
// so the spelling the database returns does not matter.
bool ehErroCNH(const std::exception& e) {
    return kdv::MensagemDoErro(e).toUpper().contains(QLatin1String("NRCNH"));
}

// A picture Qt reads as JPEG, whole: a file cut short lacks the end-of-image marker.
bool jpegInteiro(const QByteArray& bytes, QImage& imagem) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    // The format is taken from the content and not from the file name, so a PNG renamed to .JPG
    // stops here. Empty bytes have no format and stop here too.
    if (QImageReader::imageFormat(&buffer) != "jpeg")
        return false;
    // Detection may have moved the read position, and the reader below has to start at the first
    // byte.
    buffer.seek(0);
    QImageReader leitor(&buffer, "jpeg");
    // Decodes the whole picture, not just its header, and leaves the result in imagem for the
    // caller to show.
    if (!leitor.read(&imagem))
        return false;
    // Works on a copy because trailing zero bytes are cut off before the marker is looked for. A
    // file ending in FF D9 00 00 is reduced to FF D9 and accepted; one ending in the middle of the
    // picture data is refused. The caller's bytes keep their padding.
    QByteArray fim = bytes;
    while (fim.endsWith('\0'))
        fim.chop(1);
    return fim.endsWith("\xFF\xD9");
}

}  // namespace

// Runs an action of the form inside guarded and singles out the licence error, which gets its own
// message and focus through MostraErro. Everything else is thrown again for guarded to deal with.
void TfrmCadPFis::protege(const std::function<void()>& acao) {
    kdv::forms::guarded([&] {
        try {
            acao();
        } catch (const kdv::data::Abort&) {
            // Abort has its own handler ahead of the general one, so it is passed on without its
            // text being searched for the licence field.
            throw;
        } catch (const std::exception& e) {
            if (!ehErroCNH(e))
                throw;
            MostraErro(e);
        }
    });
}

void TfrmCadPFis::MostraErro(const std::exception& e) {
    if (!ehErroCNH(e)) {
        kdv::MostraErroBanco(e);
        return;
    }
    Mensagem(kErroCNH, 0);
    // The pages holding the licence edit are brought forward before the focus call, since a
    // control on a hidden tab cannot be seen taking the focus.
    kdv::controls::ShowPagesOf(dfNrCNH);
    kdv::controls::FocaControle(dfNrCNH);
}

// Checks in a fixed order and stops at the first failure, so the operator gets one message at a
// time: name, city, CPF, then the first phone pair, then the rules of the pending groups.
// SalvaRegistro and salvaPessoa both call it before anything is written.
bool TfrmCadPFis::ValidaCamposPessoa() {
    struct Obrigatorio {
        const char* campo;
        QWidget* pagina;
        QWidget* controle;
        QString valor;
    };
    // The values are read when this table is built. The order of the rows decides which missing
    // field is reported first.
    const Obrigatorio obrigatorios[] = {
        {"Nome da Pessoa ", tbDadosPessoais, dfNome, texto(*QueryPri, "dsNome")},
        {"Cidade ", tbEndereco, cbCidade, texto(*QueryPri, "CdCid")},
        {"CPF ", tbDocs, dfCPF, texto(*QueryPri, "nrCGCCPF")},
    };
    for (const Obrigatorio& o : obrigatorios)
        if (o.valor.trimmed().isEmpty()) {
            mostraPagina(o.pagina);
            MsgPreenchimentoObrigatorio(QString::fromUtf8(o.campo), o.controle);
            return false;
        }
    const bool ddd = !texto(*QueryPri, "nrDDD1").trimmed().isEmpty();
    const bool fone = !texto(*QueryPri, "nrFone1").trimmed().isEmpty();
    // Both filled or both empty passes. With DDD 31 and no phone, ddd is true and fone false, so
    // the message asks for the phone and the focus goes to dfFone1; the opposite case goes to
    // dfDDD1.
    if (ddd != fone) {
        mostraPagina(tbEndereco);
        Mensagem(
            ddd ? QStringLiteral("Como o campo DDD 1 está preenchido, o número do Telefone 1 "
                                 "também deve ser informado.")
                : QStringLiteral("Como o campo Telefone 1 está preenchido, o DDD 1 também deve "
                                 "ser informado."),
            0);
        kdv::controls::FocaControle(ddd ? dfFone1 : dfDDD1);
        return false;
    }
    return Pendencias->valida();
}

// Returns true once the person is committed, even if the photo then fails: by that point the
// person can no longer be rolled back, and gravaFoto has its own error handling.
bool TfrmCadPFis::SalvaRegistro(bool perguntar) {
    if (!ValidaCamposPessoa())
        return false;
    // Read before saving, because gravaPessoa accepts the pending groups and the question could
    // not be answered afterwards. depoisDeGravar uses it to decide whether to reload the links in
    // the search page.
    const bool vinculosPendentes = Pendencias->pendente(QStringLiteral("PFCli"));
    if (!ConfereSalvamento(perguntar))
        return false;
    bool nomesGravados = false;
    if (!gravaPessoa(nomesGravados))
        return false;
    const bool fotoGravada = gravaFoto();
    depoisDeGravar(nomesGravados, fotoGravada, vinculosPendentes);
    return true;
}

// The person, its PF row with the status-log row, the licence, the lists, the audit row and the
// validated names: all written, or none. On a failure everything stays pending.
bool TfrmCadPFis::gravaPessoa(bool& nomesGravados) {
    // Kept in a local and copied to nomesGravados after the commit, so a rolled-back save does not
    // report the names as written.
    bool nomes = false;
    // Opening the transaction fails too while another workstation holds the write lock.
    try {
        // PostRegistro and GravaConsultasValidadas both run inside this transaction. Leaving the
        // block before commit, by return or by exception, abandons what they wrote.
        kdv::registers::SaveTransaction unidade(banco());
        if (!PostRegistro())
            return false;
        // The names come after PostRegistro because they need the person's code, which a new
        // person receives there, and because the status row is copied from the person's row in
        // CADASTROPFJ.
        nomes = TemDireitoNomesValidados && PendingGroup::pendente(*qConsulta);
        if (nomes)
            GravaConsultasValidadas();
        unidade.commit();
    } catch (const std::exception& e) {
        MostraErro(e);
        return false;
    }
    // Pending changes are accepted after the commit and not before, so a failed save can be tried
    // again with the same data. The photo belongs to the other group and is accepted in gravaFoto.
    Pendencias->aceita(PendingGroup::Escrita::NaTransacao);
    // The audit row has been written; dropping it keeps the next save from writing it a second
    // time.
    auditoria_.reset();
    nomesGravados = nomes;
    return true;
}

// Once the rest is committed. A failure is shown and the photo stays pending.
bool TfrmCadPFis::gravaFoto() {
    // With no photo change there is nothing to write, which counts as success.
    if (!PendingGroup::pendente(*qFoto))
        return true;
    try {
        // A transaction of its own, so a photo that fails leaves the committed person untouched.
        kdv::registers::SaveTransaction unidade(banco());
        qFoto->applyUpdatesKept();
        unidade.commit();
    } catch (const kdv::data::Abort&) {
        return false;  // shown by the update-error step
    } catch (const std::exception& e) {
        MostraErro(e);
        return false;
    }
    Pendencias->aceita(PendingGroup::Escrita::DepoisDoCommit);
    return true;
}

void TfrmCadPFis::depoisDeGravar(bool nomesGravados, bool fotoGravada, bool vinculosPendentes) {
    const int codigo = codigoPessoa();
    // Remembers the CPF as saved, trimmed; salvaPessoa stores it in the same form.
    cpfCarregado_ = texto(*QueryPri, "nrCGCCPF").trimmed();
    carregaDados(codigo, fotoGravada);
    if (nomesGravados)
        reabreConsulta();
    if (vinculosPendentes)
        tbPesq->CarregaListaPesquisa(codigo, false);
    Pendencias->limpa();
}

// Writes the person and the groups of the transaction but neither opens nor commits one, so that
// is up to the caller. Failures are shown here and turned into false, which means a caller sees no
// exception and has to test the result.
bool TfrmCadPFis::PostRegistro() {
    try {
        // A code of zero or less marks a person not yet in the database, who needs a key before
        // any row can be written.
        int codigo = codigoPessoa();
        const bool nova = codigo <= 0;
        if (nova) {
            // Any answer below 1 is no key: the generator's failures as well as its -1.
            const int chave =
                kdv::lib::BuscaID(QStringLiteral("CONTADOR"), QStringLiteral("CDPFJ"));
            if (chave < 1) {
                Mensagem(kErroCodigo, 2);
                return false;
            }
            QueryPri->edit();
            QueryPri->fieldByName(QStringLiteral("CdPFJ")).setValue(chave);
            codigo = chave;
        }
        // A row whose type was never set is a natural person.
        if (texto(*QueryPri, "flTipoPessoa").trimmed().isEmpty()) {
            QueryPri->edit();
            QueryPri->fieldByName(QStringLiteral("flTipoPessoa")).setValue(QStringLiteral("F"));
        }
        // The groups get the code before the first write, since a new person's rows had no code to
        // refer to until now.
        Pendencias->preparaChaves(codigo);
        if (nova)
            mostraPagina(tbDocs);
        QueryPri->applyUpdatesKept();
        // Filled by QueryPriBeforePost when the person's row was posted; if it was not, there is
        // no audit row to write.
        if (auditoria_)
            GravaAuditoria(*auditoria_);
        // The groups follow the person's row, which must exist before rows that refer to it.
        Pendencias->grava(PendingGroup::Escrita::NaTransacao);
        return true;
    } catch (const kdv::data::Abort&) {
        return false;  // the update-error step or a check has shown why
    } catch (const std::exception& e) {
        MostraErro(e);
        return false;
    }
}

void TfrmCadPFis::QueryPriBeforePost() {
    // CarimbaRegistro runs first, as an argument, so the record is stamped before the audit row is
    // built from it. The row then waits in auditoria_ until PostRegistro writes it.
    auditoria_ = kdv::registers::linhaAuditoria(*QueryPri, CarimbaRegistro());
}

// Puts the given values in the PF row and saves the person through PostRegistro. It opens no
// transaction and writes neither the photo nor the validated names.
bool TfrmCadPFis::salvaPessoa(const QList<kdv::registers::CampoPF>& campos) {
    // Asked before the edit below, which would itself make the row pending.
    const bool pfPendente = PendingGroup::pendente(*qPF);
    QList<QVariant> antes;
    qPF->edit();
    for (const kdv::registers::CampoPF& c : campos) {
        // The old values are kept in the order of campos, so that antes[i] belongs to campos[i]
        // when they are put back.
        antes << qPF->fieldByName(c.nome).value();
        qPF->fieldByName(c.nome).setValue(c.valor);
    }
    // Evaluated left to right, so nothing is written unless both checks pass.
    const bool gravou =
        ValidaCamposPessoa() && kdv::controls::VerificaCamposObrigatorios(this) && PostRegistro();
    if (!gravou) {
        // The PF row goes back to what it was.
        if (!pfPendente) {
            // The PF row had no changes before this call, so all of them can be dropped. Otherwise
            // cancelling would also lose what the operator had typed, and just the given fields
            // are restored.
            qPF->cancelUpdates();
        } else {
            qPF->edit();
            for (int i = 0; i < campos.size(); ++i)
                qPF->fieldByName(campos[i].nome).setValue(antes[i]);
        }
        Pendencias->atualiza();
        return false;
    }
    Pendencias->aceita(PendingGroup::Escrita::NaTransacao);
    auditoria_.reset();
    cpfCarregado_ = texto(*QueryPri, "nrCGCCPF").trimmed();
    Pendencias->limpa();
    return true;
}

void TfrmCadPFis::pbFotoClick() {
    const QString arquivo =
        kdv::ui::chooseFileToOpen(QStringLiteral("Abrir"), QStringLiteral("jpg|*.JPG"));
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    QImage imagem;
    // A file that cannot be opened gives empty bytes, which jpegInteiro refuses, so it ends in the
    // same message as a bad picture.
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    if (!jpegInteiro(bytes, imagem)) {
        kdv::ui::showMessage(kdv::ui::MsgIcon::Warning, QStringLiteral("Atenção!"), kFotoInvalida);
        return;
    }
    if (qFoto->isEmpty())
        qFoto->append();
    else
        qFoto->edit();
    // A person not yet saved has no code, so the key stays null at this point.
    if (qFoto->fieldByName(QStringLiteral("CdPFJ")).isNull() && codigoPessoa() > 0)
        qFoto->fieldByName(QStringLiteral("CdPFJ")).setValue(codigoPessoa());
    // The file's own bytes are stored, without encoding the picture again; the decoded image
    // serves for display.
    qFoto->fieldByName(QStringLiteral("blFoto")).setValue(bytes);
    foto_ = imagem;
    mostraFoto();
}

void TfrmCadPFis::HabilitaNomesValidados() {
    const QColor fundo = TemDireitoNomesValidados ? QColor(Qt::white) : QColor(200, 200, 200);
    const QColor letra(Qt::black);
    // Qt picks a palette colour by the state of the widget, so a disabled edit would ignore
    // colours set for the active group alone.
    const QPalette::ColorGroup grupos[] = {QPalette::Active, QPalette::Inactive,
                                           QPalette::Disabled};
    for (kdv::controls::TvrDBEdit* nome : {dfNomeRF, dfNomeMaeCDL}) {
        nome->setEnabled(TemDireitoNomesValidados);
        // Run after every reading of a person: a palette set again unchanged still makes Qt
        // resolve it and notify the edit, so the colours are read first.
        const QPalette& atual = nome->palette();
        // Starts from whether the edit has a palette of its own. An inherited one that happens to
        // match is still replaced by an explicit one.
        bool iguais = nome->testAttribute(Qt::WA_SetPalette);
        for (const QPalette::ColorGroup grupo : grupos)
            iguais = iguais && atual.color(grupo, QPalette::Base) == fundo &&
                     (!TemDireitoNomesValidados || atual.color(grupo, QPalette::Text) == letra);
        if (iguais)
            continue;
        QPalette cores = atual;
        for (const QPalette::ColorGroup grupo : grupos) {
            cores.setColor(grupo, QPalette::Base, fundo);
            if (TemDireitoNomesValidados)
                cores.setColor(grupo, QPalette::Text, letra);
        }
        nome->setPalette(cores);
    }
    dfDtConsultaRF->setEnabled(false);
    dfDtConsultaCDL->setEnabled(false);
}

// The names the operator confirmed: the status row's dates, the revenue's history (its latest
// row) and the bureau's. Every value is bound; an error reaches the save, which rolls back.
void TfrmCadPFis::GravaConsultasValidadas() {
    const int codigo = codigoPessoa();
    if (codigo <= 0)
        return;
    qConsulta->checkBrowseMode();
    // A single moment for all the statements, so the dates in the status row and in both histories
    // agree.
    const QDateTime t = QDateTime::currentDateTime();
    const QString nome = texto(*QueryPri, "dsNome");
    const QString mae = texto(*qPF, "dsMae");
    const QString nomeRF = texto(*qConsulta, "NOMERF");
    const QString maeCDL = texto(*qConsulta, "NOMEMAECDL");
    // A confirmed name counts only if the person's own name is filled too; the bureau follows the
    // same rule with the mother's name.
    const bool receita = !nomeRF.trimmed().isEmpty() && !nome.trimmed().isEmpty();
    const bool bureau = !maeCDL.trimmed().isEmpty() && !mae.trimmed().isEmpty();
    const QVariant cdOp = QueryPri->fieldByName(QStringLiteral("CdOp")).value();
    kdv::db::Connection& b = banco();
    // One set of values serves all the statements. A null trf or tcdl clears that date in the
    // status row when its name is missing.
    const kdv::db::Params p{{QStringLiteral("cd"), codigo},
                            {QStringLiteral("t"), t},
                            {QStringLiteral("trf"), receita ? QVariant(t) : QVariant()},
                            {QStringLiteral("tcdl"), bureau ? QVariant(t) : QVariant()},
                            {QStringLiteral("cdop"), cdOp},
                            {QStringLiteral("nome"), nome},
                            {QStringLiteral("nomerf"), nomeRF},
                            {QStringLiteral("mae"), mae},
                            {QStringLiteral("maecdl"), maeCDL}};
    // First column of the first row. Without rows the result is null, which the bureau's part
    // relies on to tell that there is no history.
    const auto um = [&b, &p](const QString& sql) {
        return b.execute(sql, p).resultSets.value(0).rows.value(0).value(0);
    };

    if (um(QStringLiteral("SELECT COUNT(*) FROM CADASTROSTATUSPESQ WHERE CDPFJ = :cd")).toInt() ==
        0)
        b.execute(
            QStringLiteral("INSERT INTO CADASTROSTATUSPESQ (CDPFJ, NRCGCCPF, DTULTPESQRECFED, "
                           "DTULTPESQCDL, DTULTPESQCRIM) SELECT CDPFJ, NRCGCCPF, :trf, :tcdl, "
                           "NULL FROM CADASTROPFJ WHERE CDPFJ = :cd"),
            p);
    else
        b.execute(QStringLiteral("UPDATE CADASTROSTATUSPESQ SET DTULTPESQRECFED = :trf, "
                                 "DTULTPESQCDL = :tcdl WHERE CDPFJ = :cd"),
                  p);

    // With a name, a missing history gets a new row and an existing one has its latest row
    // updated. Without a name, an existing history is deleted and a missing one needs nothing.
    if (receita && HistoricoRFAusente)
        b.execute(
            QStringLiteral("INSERT INTO HISTCONSULTACPFRECFED (CDPESQ, CDOP, DTCONSULTA, "
                           "CDPFJ, CDSIT, CDTPRESTR, DSNOME, DSNOMERF, FLSITRF, DTINCL, "
                           "DTALTER, VLQTDETENTATIVA, DSOBS) VALUES (NULL, :cdop, :t, :cd, 2, "
                           "24, :nome, :nomerf, 0, :t, NULL, 0, NULL)"),
            p);
    else if (receita)
        b.execute(
            QStringLiteral("UPDATE HISTCONSULTACPFRECFED SET DSNOMERF = :nomerf, DTALTER = :t "
                           "WHERE cdHistConsultaRF = (SELECT MAX(cdHistConsultaRF) FROM "
                           "HISTCONSULTACPFRECFED WHERE CDPFJ = :cd)"),
            p);
    else if (!HistoricoRFAusente)
        b.execute(QStringLiteral("DELETE FROM HISTCONSULTACPFRECFED WHERE CDPFJ = :cd"), p);

    // The latest consultation by date; of two with the same date, the higher key wins.
    const QVariant ultimaCDL =
        um(QStringLiteral("SELECT TOP 1 cdHistConsultaCDL FROM HistConsultaCDL WHERE cdPfj = :cd "
                          "ORDER BY dtConsulta DESC, cdHistConsultaCDL DESC"));
    if (bureau && ultimaCDL.isNull())
        b.execute(QStringLiteral("INSERT INTO HistConsultaCDL (cdPesq, cdOp, dtConsulta, cdPfj, "
                                 "flSit, dsNomeMae, dsNomeMaeCDL, dtIncl, dtAlter) VALUES (NULL, "
                                 ":cdop, :t, :cd, 3, :mae, :maecdl, :t, NULL)"),
                  p);
    else if (bureau)
        b.execute(QStringLiteral("UPDATE HISTCONSULTACDL SET DSNOMEMAECDL = :maecdl, "
                                 "DTCONSULTA = :t WHERE cdHistConsultaCDL = :ultima"),
                  kdv::db::Params(p).set(QStringLiteral("ultima"), ultimaCDL));
    else if (!HistoricoCDLAusente)
        b.execute(QStringLiteral("DELETE FROM HISTCONSULTACDL WHERE CDPFJ = :cd"), p);
}
